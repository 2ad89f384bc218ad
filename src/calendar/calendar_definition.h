// A calendar definition ("Kalendarium"): a calendar system together with its weekday and month
// names, its two weekend days and its holidays, the per-year table of holidays by day, the file
// it comes from and whether it was changed since. It is itself the CalendarSystem of its type,
// so everything that reckons dates can be handed a definition.
//
// The day-off test and the working-day counts live here because they need the weekend and the
// holidays: a day is off when it is an enabled weekend day or holds a holiday with `dayOff`
// set; in the 'E' system the first working day after a run of days off that contains a
// weekend day with a day-off holiday is a substitute day off as well.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_definition_format.h"
#include "calendar/calendar_system.h"
#include "calendar/holiday_rule.h"
#include "platform/file_path.h"

namespace q4 {

constexpr int kHolidayTableDays = 386;  // covers the longest Hebrew year
constexpr int kHolidaySlots = 4;        // holidays kept per day; a fifth is neither shown nor off
using HolidaySlots = std::array<std::int16_t, kHolidaySlots>;  // indices, -1 = empty

class CalendarDefinition : public ForwardingCalendarSystem {
 public:
  // The definition around a plain system of its type (createCalendarSystem); header counts,
  // signature and weekend come from `header`.
  CalendarDefinition(std::unique_ptr<CalendarSystem> system, const DefinitionHeader& header);
  ~CalendarDefinition() override;

  // ---- The slots a definition fills in. ----
  bool isDayOff(int dayOfYear, int day, int month, int year) const override;
  MoonPhases moonPhases(int month, int year) const override;
  int holidayDayOfYear(const HolidayRule& rule, int year) const override;

  // ---- File, header and state. ----
  const FilePath& fileName() const { return fileName_; }
  void setFileName(FilePath name) { fileName_ = std::move(name); }
  bool isModified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }
  const DefinitionHeader& header() const { return header_; }

  int firstWeekendDay() const { return header_.firstWeekendDay; }
  bool firstWeekendEnabled() const { return header_.firstWeekendEnabled != 0; }
  int secondWeekendDay() const { return header_.secondWeekendDay; }
  bool secondWeekendEnabled() const { return header_.secondWeekendEnabled != 0; }
  void setWeekend(int firstDay, bool firstEnabled, int secondDay, bool secondEnabled);
  // True when the weekday is one of the two weekend days and that day is enabled.
  bool isEnabledWeekendDay(int weekday) const;

  // ---- Holidays. ----
  const std::vector<Holiday>& holidays() const { return holidays_; }
  // Replaces the list (the holiday dialog's write-back); the per-year table is rebuilt on the
  // next question.
  void setHolidays(std::vector<Holiday> holidays);
  void invalidateHolidayTable() { tableYear_.reset(); }

  // The holiday indices of a day (table entry dayOfYear, 1..386) of `year`.
  HolidaySlots holidaysOnDay(int dayOfYear, int year) const;
  // The DayNumber of the holiday in `year` (year 0 or invalid: the year of the current date);
  // 0 when the rule does not fall in that year.
  DayNumber holidayDate(const HolidayRule& rule, int year) const;
  // isDayOff of a DayNumber; false outside the system's range.
  bool isDayOffDate(DayNumber dayNumber) const;

  // ---- Working days. ----
  // Working days among days 1..day of the month; 0 when that day itself is a day off.
  int workingDayOfMonth(int day, int month, int year) const;
  // Working days from the first day of the year up to and including the date.
  int workingDayOfYear(int day, int month, int year) const;
  // Working days after the earlier and up to the later date (symmetric).
  std::int32_t workingDaysBetween(DayNumber a, DayNumber b) const;
  // Appends ' 6. 1.: <name>' lines, one per holiday of the month in day and slot order.
  bool holidayLinesOfMonth(int month, int year, std::vector<std::string>& lines) const;

  // The plain rule of day-off weekend days and day-off holidays (no substitute days).
  bool isRegularDayOff(int dayOfYear, int day, int month, int year) const;

 private:
  void buildHolidayTable(int year) const;
  bool holdsDayOffHoliday(int dayOfYear, int year) const;
  int workingDaysOfWholeYear(int year) const;

  DefinitionHeader header_;
  FilePath fileName_;
  bool modified_ = false;
  std::vector<Holiday> holidays_;
  mutable std::vector<HolidaySlots> table_;
  mutable std::optional<int> tableYear_;
};

// A new definition (`newDefinition`): 7 weekdays named "1".."7" (10 for 'F'), months "1".."12"
// (13 for 'H'), the last two weekdays as enabled weekend, one holiday "unbenutzt" with an
// all-zero rule, the current date today (1.1.1 for 'F'), modified and loaded. None for an
// unknown type letter.
std::unique_ptr<CalendarDefinition> newDefinition(const FilePath& fileName, char typeLetter,
                                                  Clock& clock);

// A definition of a type with the header's counts but no names or holidays yet (the loader
// fills them in); none for an unknown type letter.
std::unique_ptr<CalendarDefinition> makeDefinition(const DefinitionHeader& header, Clock& clock);

}  // namespace q4
