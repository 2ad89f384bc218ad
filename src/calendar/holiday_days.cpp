// The per-year holiday table, the day-off test (with the substitute days of the 'E' system),
// the working-day counts and the holiday lines of a month; see calendar_definition.h.
#include <cstdio>

#include "calendar/calendar_definition.h"

namespace q4 {

void CalendarDefinition::buildHolidayTable(int year) const {
  if (tableYear_ == year) return;
  HolidaySlots empty;
  empty.fill(-1);
  table_.assign(kHolidayTableDays, empty);
  for (std::size_t i = 0; i < holidays_.size(); ++i) {
    const int d = holidayDayOfYear(holidays_[i].rule, year);
    if (d < 1 || d > kHolidayTableDays) continue;
    for (std::int16_t& slot : table_[static_cast<std::size_t>(d - 1)]) {
      if (slot == -1) {
        slot = static_cast<std::int16_t>(i);
        break;
      }
    }
  }
  tableYear_ = year;
}

HolidaySlots CalendarDefinition::holidaysOnDay(int dayOfYear, int year) const {
  HolidaySlots slots;
  slots.fill(-1);
  if (dayOfYear < 1 || dayOfYear > kHolidayTableDays) return slots;
  buildHolidayTable(year);
  return table_[static_cast<std::size_t>(dayOfYear - 1)];
}

bool CalendarDefinition::holdsDayOffHoliday(int dayOfYear, int year) const {
  for (std::int16_t index : holidaysOnDay(dayOfYear, year)) {
    if (index >= 0 && holidays_[static_cast<std::size_t>(index)].rule.dayOff != 0) return true;
  }
  return false;
}

bool CalendarDefinition::isRegularDayOff(int dayOfYear, int day, int month, int year) const {
  if (isEnabledWeekendDay(weekday(day, month, year))) return true;
  return holdsDayOffHoliday(dayOfYear, year);
}

bool CalendarDefinition::isDayOff(int yearDay, int day, int month, int year) const {
  if (isRegularDayOff(yearDay, day, month, year)) return true;
  if (typeLetter() != 'E') return false;
  // Substitute days: walk back over the run of days off before this working day; a weekend
  // day in it that holds a day-off holiday makes this day off too.
  CalendarDate date{static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
                    static_cast<std::int16_t>(year)};
  bool substitute = false;
  while (previousDay(date)) {
    const int doy = dayOfYear(date.day, date.month, date.year);
    const bool off = isRegularDayOff(doy, date.day, date.month, date.year);
    if (isEnabledWeekendDay(weekday(date.day, date.month, date.year)) &&
        holdsDayOffHoliday(doy, date.year)) {
      substitute = true;
    }
    if (!off) break;
  }
  return substitute;
}

bool CalendarDefinition::isDayOffDate(DayNumber dayNumber) const {
  if (!isDayNumberValid(dayNumber)) return false;
  const CalendarDate d = fromDayNumber(dayNumber);
  return isDayOff(dayOfYear(d.day, d.month, d.year), d.day, d.month, d.year);
}

DayNumber CalendarDefinition::holidayDate(const HolidayRule& rule, int year) const {
  if (year == 0 || !isYearValid(year)) year = currentDate().year;
  const int d = holidayDayOfYear(rule, year);
  if (d == 0) return 0;
  // Counted from the first day of the year, so a distance that leaves the year still names
  // the right day.
  return toDayNumber(1, 1, year) + d - 1;
}

int CalendarDefinition::workingDayOfMonth(int day, int month, int year) const {
  const int start = dayOfYear(1, month, year);
  int count = 0;
  bool lastOff = false;
  for (int i = 1; i <= day; ++i) {
    lastOff = isDayOff(start + i - 1, i, month, year);
    if (!lastOff) ++count;
  }
  return lastOff ? 0 : count;
}

int CalendarDefinition::workingDayOfYear(int day, int month, int year) const {
  // The number of working days from the first day of the year up to the date: for a day off
  // this is the count up to the last working day before it (0 if there is none in the year).
  const int last = dayOfYear(day, month, year);
  CalendarDate date{1, 1, static_cast<std::int16_t>(year)};
  int count = 0;
  for (int doy = 1; doy <= last; ++doy) {
    if (!isDayOff(doy, date.day, date.month, date.year)) ++count;
    if (doy < last && !nextDay(date)) break;
  }
  return count;
}

int CalendarDefinition::workingDaysOfWholeYear(int year) const {
  const CalendarDate last = fromDayOfYear(daysInYear(year), year);
  return workingDayOfYear(last.day, last.month, last.year);
}

std::int32_t CalendarDefinition::workingDaysBetween(DayNumber a, DayNumber b) const {
  if (a > b) std::swap(a, b);
  const CalendarDate da = fromDayNumber(a);
  const CalendarDate db = fromDayNumber(b);
  const int wa = workingDayOfYear(da.day, da.month, da.year);
  const int wb = workingDayOfYear(db.day, db.month, db.year);
  if (da.year == db.year) return wb - wa;
  std::int32_t total = workingDaysOfWholeYear(da.year) - wa;
  std::optional<int> y = addYears(1, da.year);
  while (y && *y != db.year) {
    total += workingDaysOfWholeYear(*y);
    y = addYears(1, *y);
  }
  return total + wb;
}

bool CalendarDefinition::holidayLinesOfMonth(int month, int year,
                                             std::vector<std::string>& lines) const {
  const int start = dayOfYear(1, month, year);
  const int days = daysInMonth(month, year);
  for (int day = 1; day <= days; ++day) {
    for (std::int16_t index : holidaysOnDay(start + day - 1, year)) {
      if (index < 0) continue;
      char prefix[32];
      std::snprintf(prefix, sizeof prefix, "%2d.%2d.: ", day, month);
      lines.push_back(prefix + holidays_[static_cast<std::size_t>(index)].name);
    }
  }
  return true;
}

}  // namespace q4
