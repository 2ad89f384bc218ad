// Rules shared by every reckoning, written once over any type that offers the date operations
// (toDayNumber, weekday, daysInMonth, monthsInYear, dayOfYear, isYearValid, isDayNumberValid,
// addYears): the date check, the ISO week, the Sunday after a day, the first Sunday of Advent and the four stepping
// operations. Used by the free Western functions and by the CalendarSystem family alike.
#pragma once

#include <optional>

#include "calendar/dates.h"

namespace q4::date_rules {

// Division rounding toward minus infinity, for formulas that may meet negative values.
inline int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
inline int floorMod(int a, int b) { return a - floorDiv(a, b) * b; }

// A date is valid when its year, month and day exist and its DayNumber lies in the reckoning's
// range: the first and last years of some reckonings are cut by that range (the Julian one ends
// on 15 December 2399, the Hebrew one begins within the year 3762).
template <class R>
bool isDateValid(const R& r, int day, int month, int year) {
  return r.isYearValid(year) && month >= 1 && month <= r.monthsInYear(year) && day >= 1 &&
         day <= r.daysInMonth(month, year) && r.isDayNumberValid(r.toDayNumber(day, month, year));
}

// ISO 8601 week (Monday first, week 1 holds the first Thursday) of a reckoning with a seven-day
// week whose weekday 0 is Monday. previousYear is the year before `year` in that reckoning.
template <class R>
int isoWeekNumber(const R& r, int day, int month, int year, int previousYear) {
  auto mondayOfWeekOne = [&](int y) {
    int e = 1;
    while (r.weekday(e, 1, y) != 3) ++e;  // first Thursday: within the first seven days
    return r.toDayNumber(1, 1, y) + (e - 3) - 1;
  };
  auto lastDay = [&](int y, int& d, int& m) {
    m = r.monthsInYear(y);
    d = r.daysInMonth(m, y);
  };
  DayNumber monday = r.toDayNumber(day, month, year) - r.weekday(day, month, year);
  DayNumber weekOne = mondayOfWeekOne(year);
  if (monday < weekOne) {
    // The last day of the year before always lies at or after that year's week 1.
    int d, m;
    lastDay(previousYear, d, m);
    DayNumber prevMonday = r.toDayNumber(d, m, previousYear) - r.weekday(d, m, previousYear);
    int w = (prevMonday - mondayOfWeekOne(previousYear)) / 7 + 1;
    if (w == 53 && r.weekday(d, m, previousYear) <= 2) return 1;
    return w;
  }
  int w = (monday - weekOne) / 7 + 1;
  if (w == 53) {
    int d, m;
    lastDay(year, d, m);
    if (r.weekday(d, m, year) <= 2) return 1;
  }
  return w;
}

// Days from a day with the given weekday (0 = Monday) to the first Sunday strictly after it.
inline int daysToSundayAfter(int weekday) { return 6 - weekday == 0 ? 7 : 6 - weekday; }

// First Sunday of Advent: the first Sunday from 27 November on (27 November .. 3 December).
template <class R>
int firstAdventDayOfYear(const R& r, int year) {
  int day = 27, month = 11;
  int w = r.weekday(day, month, year);
  int steps = (6 - w + 7) % 7;
  return r.dayOfYear(day, month, year) + steps;
}

template <class R>
bool nextMonth(const R& r, int& month, int& year) {
  if (month + 1 <= r.monthsInYear(year)) {
    ++month;
    return true;
  }
  std::optional<int> y = r.addYears(1, year);
  if (!y) return false;
  year = *y;
  month = 1;
  return true;
}

template <class R>
bool previousMonth(const R& r, int& month, int& year) {
  if (month - 1 >= 1) {
    --month;
    return true;
  }
  std::optional<int> y = r.addYears(-1, year);
  if (!y) return false;
  year = *y;
  month = r.monthsInYear(year);
  return true;
}

template <class R>
bool nextDay(const R& r, CalendarDate& date) {
  if (date.day < r.daysInMonth(date.month, date.year)) {
    ++date.day;
    return true;
  }
  int month = date.month, year = date.year;
  if (!nextMonth(r, month, year)) return false;
  date = {1, static_cast<std::int16_t>(month), static_cast<std::int16_t>(year)};
  return true;
}

template <class R>
bool previousDay(const R& r, CalendarDate& date) {
  if (date.day >= 2) {
    --date.day;
    return true;
  }
  int month = date.month, year = date.year;
  if (!previousMonth(r, month, year)) return false;
  date = {static_cast<std::int16_t>(r.daysInMonth(month, year)), static_cast<std::int16_t>(month),
          static_cast<std::int16_t>(year)};
  return true;
}

}  // namespace q4::date_rules
