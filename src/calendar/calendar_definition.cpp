// Construction and state of a calendar definition; see calendar_definition.h. The day-off
// test and the working-day counts are in holiday_days.cpp.
#include "calendar/calendar_definition.h"

#include "calendar/moon_phases.h"
#include "platform/clock.h"

namespace q4 {

CalendarDefinition::CalendarDefinition(std::unique_ptr<CalendarSystem> system,
                                       const DefinitionHeader& header)
    : ForwardingCalendarSystem(std::move(system)), header_(header) {
  // The parameter was moved into the base class, so the date is taken from inner(); the definition
  // starts on the day the wrapped system stands at.
  setCurrentDayNumber(inner().currentDayNumber());
}

CalendarDefinition::~CalendarDefinition() = default;

MoonPhases CalendarDefinition::moonPhases(int month, int year) const {
  return moonPhasesOf(*this, month, year);
}

// The rule is evaluated against the definition itself rather than the plain system inside it.
int CalendarDefinition::holidayDayOfYear(const HolidayRule& rule, int year) const {
  return evaluateHolidayRule(*this, rule, year);
}

// Changes the header only. The modified mark is left to the caller, and without it
// removeCalendarWithSave would drop the new weekend unsaved. The holiday table can stay, as it
// holds holidays and not weekend days.
void CalendarDefinition::setWeekend(int firstDay, bool firstEnabled, int secondDay,
                                    bool secondEnabled) {
  header_.firstWeekendDay = static_cast<std::uint8_t>(firstDay);
  header_.firstWeekendEnabled = firstEnabled ? 1 : 0;
  header_.secondWeekendDay = static_cast<std::uint8_t>(secondDay);
  header_.secondWeekendEnabled = secondEnabled ? 1 : 0;
}

// A disabled weekend day keeps its number in the header but doesn't count here.
bool CalendarDefinition::isEnabledWeekendDay(int weekday) const {
  return (weekday == header_.firstWeekendDay && header_.firstWeekendEnabled != 0) ||
         (weekday == header_.secondWeekendDay && header_.secondWeekendEnabled != 0);
}

void CalendarDefinition::setHolidays(std::vector<Holiday> holidays) {
  holidays_ = std::move(holidays);
  header_.holidayCount = static_cast<std::int16_t>(holidays_.size());
  // The table holds indices into holidays_; kept after a replacement, they would point at other
  // holidays or past the end.
  invalidateHolidayTable();
}

// Unlike newDefinition, this sets neither names nor holidays nor the loaded and modified marks;
// the header is taken as given.
std::unique_ptr<CalendarDefinition> makeDefinition(const DefinitionHeader& header, Clock& clock) {
  std::unique_ptr<CalendarSystem> system = createCalendarSystem(header.typeLetter, clock);
  if (!system) return nullptr;
  return std::make_unique<CalendarDefinition>(std::move(system), header);
}

std::unique_ptr<CalendarDefinition> newDefinition(const FilePath& fileName, char typeLetter,
                                                  Clock& clock) {
  std::unique_ptr<CalendarSystem> system = createCalendarSystem(typeLetter, clock);
  if (!system) return nullptr;
  // Both counts are read before the system is moved into the definition, because the name loops
  // below still need them.
  const int weekdays = system->weekdaysPerWeek();
  const int months = system->monthCount();
  auto definition = std::make_unique<CalendarDefinition>(
      std::move(system), makeDefinitionHeader(typeLetter, weekdays, months));
  std::vector<std::string> weekdayNames;
  for (int i = 1; i <= weekdays; ++i) weekdayNames.push_back(std::to_string(i));
  std::vector<std::string> monthNames;
  for (int i = 1; i <= months; ++i) monthNames.push_back(std::to_string(i));
  definition->setWeekdayNames(std::move(weekdayNames));
  definition->setMonthNames(std::move(monthNames));
  definition->setHolidays({Holiday{HolidayRule{}, "unbenutzt"}});
  definition->setFileName(fileName);
  // Nothing has been written to the file yet, so the definition counts as changed and is saved
  // before it is removed from the list.
  definition->setModified(true);
  definition->setLoaded(true);
  return definition;
}

}  // namespace q4
