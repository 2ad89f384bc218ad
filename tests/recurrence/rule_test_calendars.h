// Rules and calendars for the recurrence tests, built in code: rules from their parameters, a
// Gregorian system whose days off are Saturday, Sunday and chosen dates (standing in for a
// loaded main calendar), and a German definition with names and holidays.
#pragma once

#include <algorithm>
#include <memory>
#include <set>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_system.h"
#include "calendar/dates.h"
#include "calendar_fixtures.h"
#include "platform/clock.h"
#include "recurrence/recurrence_rule.h"

namespace q4::testing {

class DaysOffCalendar : public ForwardingCalendarSystem {
 public:
  explicit DaysOffCalendar(char letter = 'G') : ForwardingCalendarSystem(createCalendarSystem(letter)) {}
  bool isDayOff(int, int day, int month, int year) const override {
    DayNumber dn = toDayNumber(day, month, year);
    if (weekendOff && weekday(day, month, year) >= 5) return true;
    return offDays.count(dn) != 0;
  }
  bool weekendOff = true;
  std::set<DayNumber> offDays;
};

inline DayNumber greg(int day, int month, int year) { return gregorian::toDayNumber(day, month, year); }

inline RecurrenceRule testRule(int kind, int a, int b = 0, int c = 0, int handling = 0, int count = -1,
                               char letter = 'G') {
  RecurrenceRule r;
  r.calendarLetter = letter;
  r.remainingCount = static_cast<std::int16_t>(count);
  r.holidayHandling = static_cast<std::int16_t>(handling);
  r.recurrenceKind = static_cast<std::uint8_t>(kind);
  r.a = static_cast<std::int16_t>(a);
  r.b = static_cast<std::int16_t>(b);
  r.c = static_cast<std::int16_t>(c);
  return r;
}

// A kind-10 rule for a holiday with its shift.
inline RecurrenceRule holidayKindRule(const HolidayRule& h, int shift, char letter = 'G') {
  RecurrenceRule r = testRule(10, 0, 0, 0, 0, -1, letter);
  auto bytes = encodeHolidayRule(h);
  RuleHolidayBytes copy;
  std::copy(bytes.begin(), bytes.end(), copy.begin());
  setRuleHoliday(r, copy, static_cast<std::int16_t>(shift));
  return r;
}

// A German Gregorian definition: names, Saturday and Sunday off, a few holidays, current date
// as the clock says.
inline std::unique_ptr<CalendarDefinition> germanDefinition(Clock& clock, char letter = 'G') {
  auto def = newDefinition(FilePath::fromNative("/DATA/V_KAL.VR3"), letter, clock);
  setGermanNames(*def);
  def->setHolidays({{holidayRule('D', 1), "Neujahr"},
                    {holidayRule('O', -2), "Karfreitag"},
                    {holidayRule('O', 1), "Ostermontag"},
                    {holidayRule('D', 359), "1. Weihnachtstag"},
                    {holidayRule('W', 128, 0, 0, 0, 6), "Muttertag"}});
  def->setModified(false);
  return def;
}

}  // namespace q4::testing
