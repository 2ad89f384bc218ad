#include "calendar/dates.h"

#include <cstdio>

#include "calendar/dates_internal.h"
#include "platform/clock.h"

namespace q4 {

namespace {

// The Easter tables of the Gregorian computus: one column per calendar day from 21 March to
// 19 April. The golden-number row is stored in the order that holds for 1900..2199.
constexpr int kEpactRow[30] = {23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,
                               8,  7,  6,  5,  4,  3,  2,  1,  0,  29, 28, 27, 25, 24, 23};
constexpr int kGoldenRow[30] = {0,  14, 3, 0,  11, 0,  19, 8, 0, 16, 5, 0,  13, 2, 0,
                                10, 0,  18, 7, 0,  15, 4,  0, 12, 1, 0, 9, 0,  17, 6};
constexpr int kStoredGoldenOneColumn = 24;

// The epact under which golden number 1 stands in a century.
int centuryEpact(int year) {
  if (year <= 1699) return 1;
  if (year <= 1899) return 0;
  if (year <= 2199) return 29;
  if (year <= 2299) return 28;
  if (year <= 2399) return 27;
  return 28;
}

// The column (0 = 21 March) of the paschal full moon of a golden number in a century, by the
// rotated golden-number row: rotating toward the first column until golden number 1 stands
// under the century's epact is an offset into the stored row.
int paschalFullMoonColumn(int golden, int year) {
  int epact = centuryEpact(year);
  int target = 0;
  while (kEpactRow[target] != epact) ++target;
  int shift = date_rules::floorMod(kStoredGoldenOneColumn - target, 30);
  for (int column = 0; column < 30; ++column)
    if (kGoldenRow[(column + shift) % 30] == golden) return column;
  return 0;  // not reached for golden numbers 1..19
}

// Paschal full moon of the Julian computus by golden number, as days after 21 March.
constexpr int kJulianFullMoonColumn[20] = {0,  15, 4,  23, 12, 1,  20, 9,  28, 17, 6,
                                           25, 14, 3,  22, 11, 0,  19, 8,  27};

bool isJulianLeap(int year) { return year > 0 ? year % 4 == 0 : (-year) % 4 == 1; }

// Day of the year and its inverse, shared by both reckonings (L = 1 in a leap year).
int dayOfYearWith(bool leap, int day, int month) {
  if (month >= 3) return ((month + 1) * 306) / 10 + day - 63 + (leap ? 1 : 0);
  return ((month + 13) * 306) / 10 + day - 428;
}

CalendarDate fromDayOfYearWith(bool leap, int n, int year) {
  int a = n - (leap ? 1 : 0);
  int month, day;
  if (a >= 60) {
    int t = a + 63;
    int e = (t * 10) / 306;
    month = e - 1;
    day = t - (e * 306) / 10;
  } else {
    int t = n + 428;
    int e = (t * 10) / 306;
    month = e - 13;
    day = t - (e * 306) / 10;
  }
  if (day == 0) {
    day = 31;
    --month;
  }
  return {static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
          static_cast<std::int16_t>(year)};
}

int daysInMonthWith(bool leap, int month) {
  if (month == 2) return leap ? 29 : 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

// Adapters so that the shared rules can run on the two free reckonings.
struct GregorianReckoning {
  DayNumber toDayNumber(int d, int m, int y) const { return gregorian::toDayNumber(d, m, y); }
  int weekday(int d, int m, int y) const { return gregorian::weekday(d, m, y); }
  int daysInMonth(int m, int y) const { return gregorian::daysInMonth(m, y); }
  int monthsInYear(int y) const { return gregorian::monthsInYear(y); }
  int dayOfYear(int d, int m, int y) const { return gregorian::dayOfYear(d, m, y); }
  bool isYearValid(int y) const { return gregorian::isYearValid(y); }
  bool isDayNumberValid(DayNumber n) const { return gregorian::isDayNumberValid(n); }
  std::optional<int> addYears(int n, int y) const { return gregorian::addYears(n, y); }
};

struct JulianReckoning {
  DayNumber toDayNumber(int d, int m, int y) const { return julian::toDayNumber(d, m, y); }
  int weekday(int d, int m, int y) const { return julian::weekday(d, m, y); }
  int daysInMonth(int m, int y) const { return julian::daysInMonth(m, y); }
  int monthsInYear(int y) const { return julian::monthsInYear(y); }
  int dayOfYear(int d, int m, int y) const { return julian::dayOfYear(d, m, y); }
  bool isYearValid(int y) const { return julian::isYearValid(y); }
  bool isDayNumberValid(DayNumber n) const { return julian::isDayNumberValid(n); }
  std::optional<int> addYears(int n, int y) const { return julian::addYears(n, y); }
};

std::string rightAligned(int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%*d", width, value);
  return buffer;
}

}  // namespace

int julianPeriodYear(int year) { return year >= 1 ? year + 4713 : year + 4714; }

int historicalYear(int julianPeriodYear) {
  return julianPeriodYear >= 4714 ? julianPeriodYear - 4713 : julianPeriodYear - 4714;
}

// Before the Gregorian range the Julian year of a day is historicalYear(k + 1) with
// k = (dayNumber * 100) div 36525, so its year of the Julian period is k + 1. The product is
// taken in 64 bits so that any DayNumber (even a corrupt one read from a file) gives a defined
// answer.
int julianPeriodYearOf(DayNumber dayNumber) {
  if (dayNumber >= kFirstGregorianDayNumber && dayNumber <= kLastWesternDayNumber)
    return julianPeriodYear(gregorian::fromDayNumber(dayNumber).year);
  return static_cast<int>(std::int64_t{dayNumber} * 100 / 36525) + 1;
}

int indiction(int julianPeriodYear) { return date_rules::floorMod(julianPeriodYear - 4710, 15); }

DateTextParts formatDateParts(int day, int month, int year) {
  return {rightAligned(day, 2), rightAligned(month, 2), rightAligned(year, 5)};
}

std::string formatDateText(int day, int month, int year) {
  DateTextParts parts = formatDateParts(day, month, year);
  return parts.day + "." + parts.month + "." + parts.year;
}

std::string formatDate(DayNumber dayNumber) {
  CalendarDate date = gregorian::fromDayNumber(dayNumber);
  return formatDateText(date.day, date.month, date.year);
}

DayNumber today(Clock& clock) { return clock.today(); }

DayNumber today() {
  SystemClock clock;
  return today(clock);
}

namespace gregorian {

using Reckoning = GregorianReckoning;

DayNumber toDayNumber(int day, int month, int year) {
  // Tantzen's method: March-based years so that the leap day ends the year.
  int m, y;
  if (month > 2) {
    m = month - 3;
    y = year;
  } else {
    m = month + 9;
    y = year - 1;
  }
  int c = y / 100;
  int r = y % 100;
  return (146097 * c) / 4 + (1461 * r) / 4 + (153 * m + 2) / 5 + day + 1721119;
}

CalendarDate fromDayNumber(DayNumber dayNumber) {
  std::int64_t j64 = 4 * (std::int64_t{dayNumber} - 1721119) - 1;
  int c = static_cast<int>(j64 / 146097);
  int d = static_cast<int>(j64 % 146097) / 4;
  int j = 4 * d + 3;
  int y = j / 1461;
  d = ((j % 1461) + 4) / 4;
  int m = (5 * d - 3) / 153;
  int day = ((5 * d - 3) % 153 + 5) / 5;
  int year = 100 * c + y;
  int month;
  if (m < 10) {
    month = m + 3;
  } else {
    month = m - 9;
    ++year;
  }
  return {static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
          static_cast<std::int16_t>(year)};
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int daysInMonth(int month, int year) { return daysInMonthWith(isLeapYear(year), month); }
int monthsInYear(int) { return 12; }
int dayOfYear(int day, int month, int year) { return dayOfYearWith(isLeapYear(year), day, month); }
CalendarDate fromDayOfYear(int n, int year) { return fromDayOfYearWith(isLeapYear(year), n, year); }
int weekday(int day, int month, int year) { return toDayNumber(day, month, year) % 7; }

int weekNumber(int day, int month, int year) {
  return date_rules::isoWeekNumber(Reckoning{}, day, month, year, year - 1);
}

int goldenNumber(int year) {
  int g = (year + 1) % 19;
  return g == 0 ? 19 : g;
}

int easterDayOfYear(int year) {
  int golden = goldenNumber(year);
  int column = paschalFullMoonColumn(golden, year);
  if (column == 29) column = 28;                     // 19 April becomes 18 April
  else if (column == 28 && golden > 11) column = 27;  // 18 April becomes 17 April
  int fullMoon = dayOfYear(21, 3, year) + column;
  CalendarDate date = fromDayOfYear(fullMoon, year);
  return fullMoon + date_rules::daysToSundayAfter(weekday(date.day, date.month, year));
}

int firstAdventDayOfYear(int year) {
  return date_rules::firstAdventDayOfYear(Reckoning{}, year);
}

bool isYearValid(int year) { return year >= kMinYear && year <= kMaxYear; }

bool isDateValid(int day, int month, int year) {
  return date_rules::isDateValid(Reckoning{}, day, month, year);
}

bool isDayNumberValid(DayNumber dayNumber) {
  return dayNumber >= kMinDayNumber && dayNumber <= kMaxDayNumber;
}

std::optional<int> addYears(int n, int year) {
  int a = year + n;
  if (!isYearValid(a)) return std::nullopt;
  return a;
}

bool nextDay(CalendarDate& date) { return date_rules::nextDay(Reckoning{}, date); }
bool previousDay(CalendarDate& date) { return date_rules::previousDay(Reckoning{}, date); }
bool nextMonth(int& month, int& year) {
  return date_rules::nextMonth(Reckoning{}, month, year);
}
bool previousMonth(int& month, int& year) {
  return date_rules::previousMonth(Reckoning{}, month, year);
}

}  // namespace gregorian

namespace julian {

using Reckoning = JulianReckoning;

DayNumber toDayNumber(int day, int month, int year) {
  int k = julianPeriodYear(year) + 2;
  return 365 * k + k / 4 + dayOfYear(day, month, year) - 1096;
}

CalendarDate fromDayNumber(DayNumber dayNumber) {
  // Whole years of the Julian period before the day.
  int k = static_cast<int>(std::int64_t{dayNumber} * 100 / 36525);
  int year = historicalYear(k + 1);
  int n = dayNumber - 365 * k - (k + 3) / 4 + 1;
  return fromDayOfYear(n, year);
}

bool isLeapYear(int year) { return isJulianLeap(year); }
int daysInMonth(int month, int year) { return daysInMonthWith(isJulianLeap(year), month); }
int monthsInYear(int) { return 12; }
int dayOfYear(int day, int month, int year) { return dayOfYearWith(isJulianLeap(year), day, month); }
CalendarDate fromDayOfYear(int n, int year) { return fromDayOfYearWith(isJulianLeap(year), n, year); }
int weekday(int day, int month, int year) { return toDayNumber(day, month, year) % 7; }

int weekNumber(int day, int month, int year) {
  int previous = year == 1 ? -1 : year - 1;
  return date_rules::isoWeekNumber(Reckoning{}, day, month, year, previous);
}

int goldenNumber(int year) {
  int g = julianPeriodYear(year) % 19;
  return g == 0 ? 19 : g;
}

int easterDayOfYear(int year) {
  int fullMoon = dayOfYear(21, 3, year) + kJulianFullMoonColumn[goldenNumber(year)];
  CalendarDate date = fromDayOfYear(fullMoon, year);
  return fullMoon + date_rules::daysToSundayAfter(weekday(date.day, date.month, year));
}

int firstAdventDayOfYear(int year) {
  return date_rules::firstAdventDayOfYear(Reckoning{}, year);
}

bool isYearValid(int year) { return year >= kMinYear && year <= kMaxYear && year != 0; }

bool isDateValid(int day, int month, int year) {
  return date_rules::isDateValid(Reckoning{}, day, month, year);
}

bool isDayNumberValid(DayNumber dayNumber) {
  return dayNumber >= kMinDayNumber && dayNumber <= kMaxDayNumber;
}

std::optional<int> addYears(int n, int year) {
  int a = year + n;
  // There is no year 0: crossing it (or landing on it) costs one more year.
  if (year > 0 && a <= 0) --a;
  else if (year < 0 && a >= 0) ++a;
  if (!isYearValid(a)) return std::nullopt;
  return a;
}

bool nextDay(CalendarDate& date) { return date_rules::nextDay(Reckoning{}, date); }
bool previousDay(CalendarDate& date) { return date_rules::previousDay(Reckoning{}, date); }
bool nextMonth(int& month, int& year) { return date_rules::nextMonth(Reckoning{}, month, year); }
bool previousMonth(int& month, int& year) {
  return date_rules::previousMonth(Reckoning{}, month, year);
}

}  // namespace julian

}  // namespace q4
