/*
 * Forwards the CalendarSystem calls to the julian functions and adds no state, so that code such
 * as IslamicSystem, which picks it for days before kFirstGregorianDayNumber, can handle Julian
 * dates through the common interface.
 */
#include "calendar/julian_system.h"

namespace q4 {

DayNumber JulianSystem::toDayNumber(int day, int month, int year) const {
  return julian::toDayNumber(day, month, year);
}
CalendarDate JulianSystem::fromDayNumber(DayNumber dayNumber) const {
  return julian::fromDayNumber(dayNumber);
}
int JulianSystem::minYear() const { return julian::kMinYear; }
int JulianSystem::maxYear() const { return julian::kMaxYear; }
DayNumber JulianSystem::minDayNumber() const { return julian::kMinDayNumber; }
DayNumber JulianSystem::maxDayNumber() const { return julian::kMaxDayNumber; }
bool JulianSystem::isYearValid(int year) const { return julian::isYearValid(year); }
// Years are stepped through this call because the count has no year 0; on an empty result
// christianDate gives up and returns 0.
std::optional<int> JulianSystem::addYears(int n, int year) const {
  return julian::addYears(n, year);
}
int JulianSystem::daysInMonth(int month, int year) const {
  return julian::daysInMonth(month, year);
}
// Holiday rules depend on this: value 60, 1 March in a common year, becomes day 61 in a leap year.
bool JulianSystem::isLeapYear(int year) const { return julian::isLeapYear(year); }
int JulianSystem::goldenNumber(int year) const { return julian::goldenNumber(year); }
int JulianSystem::dayOfYear(int day, int month, int year) const {
  return julian::dayOfYear(day, month, year);
}
CalendarDate JulianSystem::fromDayOfYear(int dayOfYear, int year) const {
  return julian::fromDayOfYear(dayOfYear, year);
}
int JulianSystem::weekNumber(int day, int month, int year) const {
  return julian::weekNumber(day, month, year);
}
int JulianSystem::easterDayOfYear(int year) const { return julian::easterDayOfYear(year); }
int JulianSystem::firstAdventDayOfYear(int year) const {
  return julian::firstAdventDayOfYear(year);
}

}  // namespace q4
