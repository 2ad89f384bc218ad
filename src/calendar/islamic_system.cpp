#include "calendar/islamic_system.h"

#include "calendar/dates_internal.h"
#include "calendar/gregorian_system.h"
#include "calendar/julian_system.h"

namespace q4 {

namespace {

using date_rules::floorDiv;
using date_rules::floorMod;

constexpr DayNumber kAstronomicalEpoch = 1948439;  // 1 Muharram 1 ('M'), a Thursday
constexpr DayNumber kCivilEpoch = 1948440;          // 1 Muharram 1 ('N')
constexpr DayNumber kCivilBase = 1943123;           // the 'N' formula counts from 14 years before
constexpr int kMaxYear = 1833;

// Days in the first `years` years of the cycle formula, floor(years * 10631 / 30), in 64 bits
// so that no DayNumber overflows (valid ones would fit 32).
std::int64_t cycleDays(std::int64_t years) {
  std::int64_t product = years * 10631;
  return product / 30 - (product % 30 < 0 ? 1 : 0);
}

// 1 Muharram of year y in 'M': 354 days a year plus the leap days before y, counted for the set
// {2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29} by floor((3 + 11y) / 30).
DayNumber astronomicalYearStart(int year) {
  return static_cast<DayNumber>(kAstronomicalEpoch + 354 * (std::int64_t{year} - 1) +
                                floorDiv(3 + 11 * year, 30));
}

// The day before year y of 'N' begins, by the cycle formula (set with year 15).
DayNumber civilDayBefore(int year) {
  return static_cast<DayNumber>(cycleDays(year + 14) + kCivilBase + 1);
}

}  // namespace

IslamicSystem::IslamicSystem() : IslamicSystem('M') {}

IslamicSystem::IslamicSystem(char typeLetter)
    : CalendarSystem(typeLetter, 7, 12, 6),
      gregorian_(std::make_unique<GregorianSystem>()),
      julian_(std::make_unique<JulianSystem>()) {}

IslamicSystem::~IslamicSystem() = default;

DayNumber IslamicSystem::toDayNumber(int day, int month, int year) const {
  return astronomicalYearStart(year) + dayOfYear(day, month, year) - 1;
}

CalendarDate IslamicSystem::fromDayNumber(DayNumber dayNumber) const {
  // The estimate is exact or one year off; the loops settle it.
  int year = static_cast<int>((30 * (std::int64_t{dayNumber} - kAstronomicalEpoch) + 10646) / 10631);
  while (astronomicalYearStart(year + 1) <= dayNumber) ++year;
  while (astronomicalYearStart(year) > dayNumber) --year;
  return fromDayOfYear(dayNumber - astronomicalYearStart(year) + 1, year);
}

int IslamicSystem::minYear() const { return 1; }
int IslamicSystem::maxYear() const { return kMaxYear; }
DayNumber IslamicSystem::minDayNumber() const { return kAstronomicalEpoch; }
DayNumber IslamicSystem::maxDayNumber() const { return kLastWesternDayNumber; }

int IslamicSystem::daysInMonth(int month, int year) const {
  if (month == 12 && isLeapYear(year)) return 30;
  return month % 2 == 1 ? 30 : 29;
}

bool IslamicSystem::isLeapYear(int year) const {
  switch (floorMod(year, 30)) {
    case 2: case 5: case 7: case 10: case 13: case 16: case 18: case 21: case 24: case 26: case 29:
      return true;
    default:
      return false;
  }
}

int IslamicSystem::dayOfYear(int day, int month, int) const { return day + (month * 59) / 2 - 29; }

CalendarDate IslamicSystem::fromDayOfYear(int dayOfYear, int year) const {
  int month = ((dayOfYear + 58) * 2) / 59 - 1;
  if (month == 13) return {30, 12, static_cast<std::int16_t>(year)};
  int day = dayOfYear - (month * 59) / 2 + 29;
  return {static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
          static_cast<std::int16_t>(year)};
}

int IslamicSystem::weekNumber(int day, int month, int year) const {
  return date_rules::isoWeekNumber(*this, day, month, year, year - 1);
}

int IslamicSystem::easterDayOfYear(int year) const { return westernFeastDayOfYear(year, false); }
int IslamicSystem::firstAdventDayOfYear(int year) const {
  return westernFeastDayOfYear(year, true);
}

const CalendarSystem& IslamicSystem::westernSystemFor(DayNumber dayNumber) const {
  return dayNumber < kFirstGregorianDayNumber ? *julian_ : *gregorian_;
}

DayNumber CivilIslamicSystem::toDayNumber(int day, int month, int year) const {
  return civilDayBefore(year) + dayOfYear(day, month, year);
}

CalendarDate CivilIslamicSystem::fromDayNumber(DayNumber dayNumber) const {
  std::int64_t t = std::int64_t{dayNumber} - 1 - kCivilBase;
  std::int64_t cycles = t * 30 / 10631 - (t * 30 % 10631 < 0 ? 1 : 0);
  int year = static_cast<int>(cycles) - 14;
  auto n = static_cast<int>(t - cycleDays(year + 14));
  if (n < 1) {
    --year;
    n = static_cast<int>(t - cycleDays(year + 14));
  }
  return fromDayOfYear(n, year);
}

DayNumber CivilIslamicSystem::minDayNumber() const { return kCivilEpoch; }

bool CivilIslamicSystem::isLeapYear(int year) const {
  switch (floorMod(year, 30)) {
    case 2: case 5: case 7: case 10: case 13: case 15: case 18: case 21: case 24: case 26: case 29:
      return true;
    default:
      return false;
  }
}

}  // namespace q4
