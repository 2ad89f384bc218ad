// Evaluation of a holiday rule in each calendar system; see holiday_rule.h. Kept apart from
// the record layout so that the converter links the layout alone.
#include "calendar/calendar_system.h"
#include "calendar/holiday_rule.h"

namespace q4 {

namespace {

bool inYearRange(const CalendarSystem& system, int dayOfYear, int year) {
  return dayOfYear >= 1 && dayOfYear <= system.daysInYear(year);
}

// From day `start` of the year forward to the first day with the rule's weekday; its day of
// the year if that is still in the year, else 0. A weekday the week does not have never comes.
int firstWeekdayFrom(const CalendarSystem& system, int start, int weekday, int year) {
  if (weekday >= system.weekdaysPerWeek() || !inYearRange(system, start, year)) return 0;
  CalendarDate date = system.fromDayOfYear(start, year);
  while (system.weekday(date.day, date.month, date.year) != weekday) {
    if (!system.nextDay(date)) return 0;
  }
  if (date.year != year) return 0;
  return system.dayOfYear(date.day, date.month, date.year);
}

// A Western date given as its day in a common year, moved past 29 February in leap years.
int westernDayOfYear(const CalendarSystem& western, int value, int westernYear) {
  return value + ((western.isLeapYear(westernYear) && value >= 60) ? 1 : 0);
}

int evaluateWestern(const CalendarSystem& system, const HolidayRule& rule, int year) {
  switch (rule.kind) {
    case 'D': return westernDayOfYear(system, rule.value, year);
    case 'W':
      return firstWeekdayFrom(system, westernDayOfYear(system, rule.value, year), rule.weekday,
                              year);
    case 'O': return system.easterDayOfYear(year) + rule.value;
    case 'A': return system.firstAdventDayOfYear(year) + rule.value;
    case 'S': return system.isLeapYear(year) ? 60 : 0;
    default: return 0;
  }
}

// Easter- or Advent-relative feasts in a system whose year does not match the Western one:
// the feast of the native years before, of and after `year` moved by the distance; the
// latest candidate that lands in `year` wins.
int relativeToFeast(const CalendarSystem& system, const HolidayRule& rule, int year) {
  int result = 0;
  for (int y = year - 1; y <= year + 1; ++y) {
    if (!system.isYearValid(y)) continue;
    const int feast = rule.kind == 'A' ? system.firstAdventDayOfYear(y) : system.easterDayOfYear(y);
    if (feast == 0) continue;
    const CalendarDate date = system.fromDayOfYear(feast, y);
    const DayNumber target = system.dayNumberOf(date) + rule.value;
    if (!system.isDayNumberValid(target)) continue;
    const CalendarDate native = system.fromDayNumber(target);
    if (native.year == year) result = system.dayOfYear(native.day, native.month, native.year);
  }
  return result;
}

// A Christian date (kind 'D') in a non-Western system: taken in the Western year in which the
// native year begins, else in the Western year after it.
int christianDate(const CalendarSystem& system, const HolidayRule& rule, int year) {
  if (rule.value < 1 || rule.value > 365) return 0;
  const DayNumber start = system.toDayNumber(1, 1, year);
  const CalendarSystem& western = system.westernSystemFor(start);
  int westernYear = western.fromDayNumber(start).year;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt == 1) {
      std::optional<int> next = western.addYears(1, westernYear);
      if (!next) return 0;
      westernYear = *next;
    }
    const int v = westernDayOfYear(western, rule.value, westernYear);
    const DayNumber candidate = western.dayNumberOf(western.fromDayOfYear(v, westernYear));
    if (!system.isDayNumberValid(candidate)) continue;
    const CalendarDate native = system.fromDayNumber(candidate);
    if (native.year == year) return system.dayOfYear(native.day, native.month, native.year);
  }
  return 0;
}

int evaluateHebrew(const CalendarSystem& system, const HolidayRule& rule, int year) {
  switch (rule.kind) {
    case 'A':
    case 'O': return relativeToFeast(system, rule, year);
    case 'D': return christianDate(system, rule, year);
    case 'H': {
      // The value is a day of a regular common year: shift it over a short Kislev, a long
      // Heshvan and the leap month.
      int d = rule.value;
      if (system.daysInMonth(3, year) == 29 && d > 89) d -= 1;
      if (system.daysInMonth(2, year) == 30 && d > 59) d += 1;
      if (system.isLeapYear(year) && rule.value > 148) d += 30;
      return d;
    }
    case 'S':
      if (!system.isLeapYear(year)) return 0;
      return system.dayOfYear(system.daysInMonth(5, year), 5, year) + rule.value;
    case 'W': return firstWeekdayFrom(system, rule.value, rule.weekday, year);
    default: return 0;
  }
}

int evaluateIslamic(const CalendarSystem& system, const HolidayRule& rule, int year) {
  if (rule.kind == system.typeLetter()) return rule.value;
  switch (rule.kind) {
    case 'A':
    case 'O': return relativeToFeast(system, rule, year);
    case 'D': return christianDate(system, rule, year);
    case 'S': return system.isLeapYear(year) ? 355 : 0;
    case 'W': return firstWeekdayFrom(system, rule.value, rule.weekday, year);
    default: return 0;
  }
}

int evaluateFrench(const CalendarSystem& system, const HolidayRule& rule, int year) {
  switch (rule.kind) {
    case 'A': return system.firstAdventDayOfYear(year) + rule.value;
    case 'O': return system.easterDayOfYear(year) + rule.value;
    case 'D': return christianDate(system, rule, year);
    case 'F': return rule.value;
    case 'S': return system.isLeapYear(year) ? 366 : 0;
    case 'W': return firstWeekdayFrom(system, rule.value, rule.weekday, year);
    default: return 0;
  }
}

}  // namespace

int evaluateHolidayRule(const CalendarSystem& system, const HolidayRule& rule, int year) {
  if (!rule.appliesIn(year)) return 0;
  switch (system.family()) {
    case CalendarFamily::western: return evaluateWestern(system, rule, year);
    case CalendarFamily::islamic: return evaluateIslamic(system, rule, year);
    case CalendarFamily::hebrew: return evaluateHebrew(system, rule, year);
    case CalendarFamily::french: return evaluateFrench(system, rule, year);
  }
  return 0;
}

}  // namespace q4
