#include "calendar/hebrew_system.h"

#include <cmath>
#include <stdexcept>

#include "calendar/dates_internal.h"
#include "calendar/gregorian_system.h"
#include "calendar/julian_system.h"

namespace q4 {

namespace {

constexpr int kYearOffset = 3761;   // Hebrew year h begins in the autumn of Western year h - 3761
constexpr int kMinYear = 3762;
constexpr DayNumber kMinDayNumber = 1721791;

// The Western years of the Passover rule are counted astronomically (0 is 1 BC); the Julian
// reckoning has no year 0. Only the weeks just before the first valid day need year 0 or less.
int julianYearOf(int westernYear) { return westernYear <= 0 ? westernYear - 1 : westernYear; }
int westernYearOf(int julianYear) { return julianYear < 0 ? julianYear + 1 : julianYear; }

int julianYearLength(int westernYear) { return julian::isLeapYear(julianYearOf(westernYear)) ? 366 : 365; }

DayNumber julianDayNumber(int dayOfYear, int westernYear) {
  return julian::toDayNumber(1, 1, julianYearOf(westernYear)) + dayOfYear - 1;
}

int computePassover(int y) {
  // Gauss: a is the place in the 19-year cycle, b in the 4-year leap cycle; the fraction m
  // of Q decides the postponements.
  int a = date_rules::floorMod(12 * y + 12, 19);
  int b = date_rules::floorMod(y, 4);
  double q = 20.0955877 + 1.5542418 * a + 0.25 * b - 0.003177794 * y;
  double whole = std::floor(q);
  int bigM = static_cast<int>(whole);
  double m = q - whole;
  int c = date_rules::floorMod(bigM + 3 * y + 5 * b + 1, 7);
  int d = bigM;
  if (c == 2 || c == 4 || c == 6) d = bigM + 1;
  else if (c == 1 && a > 6 && m >= 0.63287037) d = bigM + 2;
  else if (c == 0 && a > 11 && m >= 0.89772376) d = bigM + 1;
  // March d, or April d - 31: either way day 59 + d of the Julian year (60 + d in a leap year).
  return 59 + d + (julian::isLeapYear(julianYearOf(y)) ? 1 : 0);
}

// One-entry caches: the month grid and conversions ask the same year many times in a row.
struct PassoverCache {
  int year = 0;
  int dayOfYear = 0;
  bool valid = false;
};
struct LengthCache {
  int year = 0;
  int length = 0;
  bool valid = false;
};
thread_local PassoverCache passoverCache;
thread_local LengthCache lengthCache;

// Day of the Julian year before 1 Tishri of Hebrew year h (which may exceed the length of the
// Western year h - 3761: then 1 Tishri falls in the next one).
int dayBeforeNewYear(int year) { return HebrewSystem::passoverDayOfYear(year - kYearOffset) + 162; }

bool isHebrewLeapYear(int year) {
  switch (date_rules::floorMod(year, 19)) {
    case 0: case 3: case 6: case 8: case 11: case 14: case 17:
      return true;
    default:
      return false;
  }
}

}  // namespace

HebrewSystem::HebrewSystem()
    : CalendarSystem('H', 7, 13, 6),
      gregorian_(std::make_unique<GregorianSystem>()),
      julian_(std::make_unique<JulianSystem>()) {}

HebrewSystem::~HebrewSystem() = default;

int HebrewSystem::passoverDayOfYear(int westernYear) {
  if (!passoverCache.valid || passoverCache.year != westernYear) {
    passoverCache = {westernYear, computePassover(westernYear), true};
  }
  return passoverCache.dayOfYear;
}

int HebrewSystem::yearLength(int year) {
  if (!lengthCache.valid || lengthCache.year != year) {
    int y = year - kYearOffset;
    int first = passoverDayOfYear(y);
    int second = passoverDayOfYear(y + 1);
    lengthCache = {year, julianYearLength(y) - first + second, true};
  }
  return lengthCache.length;
}

int HebrewSystem::yearKind(int year) { return yearLength(year) % 10; }

int HebrewSystem::monthPosition(int month, int year) {
  if (isHebrewLeapYear(year) || month <= 6) return month - 1;
  return month;  // a common year has no Adar II
}

DayNumber HebrewSystem::toDayNumber(int day, int month, int year) const {
  int y = year - kYearOffset;
  int n = dayBeforeNewYear(year) + dayOfYear(day, month, year);
  int length = julianYearLength(y);
  if (n > length) {
    n -= length;
    ++y;
  }
  return julianDayNumber(n, y);
}

CalendarDate HebrewSystem::fromDayNumber(DayNumber dayNumber) const {
  int y = westernYearOf(julian::fromDayNumber(dayNumber).year);
  // 1 Tishri of Hebrew year y + 3760 lies in the autumn of Western year y - 1.
  DayNumber before = julianDayNumber(passoverDayOfYear(y - 1), y - 1) + 162;
  int n = dayNumber - before;
  int year = y + kYearOffset - 1;
  int length = yearLength(year);
  if (n > length) {
    n -= length;
    ++year;
  }
  return fromDayOfYear(n, year);
}

int HebrewSystem::minYear() const { return kMinYear; }
// The year of the last valid day (31 December 2399, Gregorian), so that every valid day is a
// date of a valid year.
int HebrewSystem::maxYear() const { return 6160; }
DayNumber HebrewSystem::minDayNumber() const { return kMinDayNumber; }
DayNumber HebrewSystem::maxDayNumber() const { return kLastWesternDayNumber; }

int HebrewSystem::daysInMonth(int month, int year) const {
  int position = monthPosition(month, year);
  if (position == 5 && isLeapYear(year)) return 30;  // Adar I
  if (position == 2 && yearKind(year) == 3) return 29;  // Kislev of a deficient year
  if (position == 1 && yearKind(year) == 5) return 30;  // Heshvan of a complete year
  switch (position) {
    case 0: case 2: case 4: case 7: case 9: case 11:
      return 30;
    default:
      return 29;
  }
}

bool HebrewSystem::isLeapYear(int year) const { return isHebrewLeapYear(year); }
int HebrewSystem::monthsInYear(int year) const { return isHebrewLeapYear(year) ? 13 : 12; }

int HebrewSystem::goldenNumber(int) const {
  throw std::logic_error("the Hebrew calendar has no golden number");
}

int HebrewSystem::dayOfYear(int day, int month, int year) const {
  int n = day;
  for (int m = 1; m < month && m <= 13; ++m) n += daysInMonth(m, year);
  return n;
}

CalendarDate HebrewSystem::fromDayOfYear(int dayOfYear, int year) const {
  int month = 1;
  int months = monthsInYear(year);
  while (month < months && dayOfYear > daysInMonth(month, year)) {
    dayOfYear -= daysInMonth(month, year);
    ++month;
  }
  return {static_cast<std::int16_t>(dayOfYear), static_cast<std::int16_t>(month),
          static_cast<std::int16_t>(year)};
}

int HebrewSystem::weekNumber(int day, int month, int year) const {
  return countedWeekNumber(day, month, year, year - 1);
}

int HebrewSystem::easterDayOfYear(int year) const { return westernFeastDayOfYear(year, false); }
int HebrewSystem::firstAdventDayOfYear(int year) const { return westernFeastDayOfYear(year, true); }

const CalendarSystem& HebrewSystem::westernSystemFor(DayNumber dayNumber) const {
  return dayNumber < kFirstGregorianDayNumber ? *julian_ : *gregorian_;
}

int HebrewSystem::monthNameIndex(int month, int year) const { return monthPosition(month, year); }

}  // namespace q4
