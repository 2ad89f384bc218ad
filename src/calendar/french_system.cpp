/*
 * Converts between day numbers and dates of a calendar whose months all start at multiples of 30
 * days. Both directions rest on one table of year starts: toDayNumber adds the day of the year to
 * the entry for its year, and fromDayNumber searches the table for the year and leaves the split
 * into month and day to fromDayOfYear. The leap rule sets the length of month 12 and carries the
 * year starts past the table's ends, so rule and table must agree.
 */
#include "calendar/french_system.h"

#include <stdexcept>

#include "calendar/dates_internal.h"
#include "calendar/gregorian_system.h"

namespace q4 {

namespace {

constexpr int kYears = 17;

// The DayNumber of the day before 1 Vendemiaire of the years 1..17.
constexpr DayNumber kDayBeforeYear[kYears] = {
    2375839, 2376204, 2376569, 2376935, 2377300, 2377665, 2378030, 2378396, 2378761,
    2379126, 2379491, 2379857, 2380222, 2380587, 2380952, 2381318, 2381683};

// Easter Sunday and the first Sunday of Advent as days of the years 1..17.
constexpr int kEaster[kYears] = {191, 211, 196, 187, 207, 199, 184, 203, 195,
                                 208, 200, 191, 204, 196, 188, 207, 192};
constexpr int kAdvent[kYears] = {72, 71, 70, 68, 67, 73, 72, 70, 69,
                                 68, 67, 65, 71, 70, 69, 67, 66};

// floorMod keeps the four-year pattern going below year 1: year -1 gives 3 and is leap, year 0 is
// not.
bool isFrenchLeap(int year) { return date_rules::floorMod(year, 4) == 3; }

// Beyond the table the years go on with the same leap rule, so that invalid input still gives
// a defined answer (and the week of the year before year I can be asked).
DayNumber dayBeforeYear(int year) {
  if (year >= 1 && year <= kYears) return kDayBeforeYear[year - 1];
  DayNumber before = year < 1 ? kDayBeforeYear[0] : kDayBeforeYear[kYears - 1];
  // Takes off the lengths of the years 0 down to the one asked: year 0 starts 365 days before year
  // 1, year -1 another 366.
  for (int y = 0; y >= year; --y) before -= isFrenchLeap(y) ? 366 : 365;
  for (int y = kYears; y < year; ++y) before += isFrenchLeap(y) ? 366 : 365;
  return before;
}

}  // namespace

FrenchSystem::FrenchSystem()
    : CalendarSystem('F', 10, 12, 4), gregorian_(std::make_unique<GregorianSystem>()) {}

FrenchSystem::~FrenchSystem() = default;

void FrenchSystem::setToday(Clock&) { setCurrentDayNumber(toDayNumber(1, 1, 1)); }

DayNumber FrenchSystem::toDayNumber(int day, int month, int year) const {
  return dayBeforeYear(year) + (month - 1) * 30 + day;
}

CalendarDate FrenchSystem::fromDayNumber(DayNumber dayNumber) const {
  // An entry equal to dayNumber is still the last day of the year before, hence the strict
  // comparison: 2376204 stays in year 1 as day 365, which becomes day 35 of month 12.
  int year = 1;
  while (year < kYears && kDayBeforeYear[year] < dayNumber) ++year;
  return fromDayOfYear(dayNumber - kDayBeforeYear[year - 1], year);
}

int FrenchSystem::minYear() const { return 1; }
int FrenchSystem::maxYear() const { return kYears; }
DayNumber FrenchSystem::minDayNumber() const { return kDayBeforeYear[0] + 1; }
// Year 17 is a common year, so 365 days complete it.
DayNumber FrenchSystem::maxDayNumber() const { return kDayBeforeYear[kYears - 1] + 365; }

int FrenchSystem::daysInMonth(int month, int year) const {
  if (month != 12) return 30;
  return isFrenchLeap(year) ? 36 : 35;
}

bool FrenchSystem::isLeapYear(int year) const { return isFrenchLeap(year); }

// Month and year don't matter, as 30 days are three whole weeks; day 31 gives 0 again.
int FrenchSystem::weekday(int day, int, int) const { return date_rules::floorMod(day - 1, 10); }

int FrenchSystem::goldenNumber(int) const {
  throw std::logic_error("the French republican calendar has no golden number");
}

int FrenchSystem::dayOfYear(int day, int month, int) const { return (month - 1) * 30 + day; }

CalendarDate FrenchSystem::fromDayOfYear(int dayOfYear, int year) const {
  auto y = static_cast<std::int16_t>(year);
  // Without this case day 361 would land in a month 13; here it becomes day 31 of month 12.
  if (dayOfYear > 360) return {static_cast<std::int16_t>(dayOfYear - 330), 12, y};
  return {static_cast<std::int16_t>((dayOfYear - 1) % 30 + 1),
          static_cast<std::int16_t>((dayOfYear - 1) / 30 + 1), y};
}

int FrenchSystem::weekNumber(int day, int month, int year) const {
  return countedWeekNumber(day, month, year, year - 1);
}

int FrenchSystem::easterDayOfYear(int year) const {
  // Days of the year count from 1, so 0 can't be mistaken for a feast.
  return year >= 1 && year <= kYears ? kEaster[year - 1] : 0;
}
int FrenchSystem::firstAdventDayOfYear(int year) const {
  return year >= 1 && year <= kYears ? kAdvent[year - 1] : 0;
}

const CalendarSystem& FrenchSystem::westernSystemFor(DayNumber) const { return *gregorian_; }

}  // namespace q4
