// Day arithmetic of the two Western reckonings (Gregorian and Julian) and the date helpers the
// whole program shares. Every date is kept as a DayNumber (a Julian Day Number) and is turned
// into day, month and year only for display, input and the calendar rules.
//
// Conventions of every function here:
// - "div" and "mod" of the rules truncate toward zero, as C++ does; all intermediate values fit
//   in 32 bits for the valid ranges (and somewhat beyond).
// - Conversions do not check their input: callers check isDateValid / isDayNumberValid first;
//   invalid input gives meaningless (but defined) values.
// - Weekdays are 0..6, 0 = Monday; for Western dates the weekday is DayNumber mod 7.
// - Julian years have no year 0: year -1 is 1 BC, and the year after -1 is 1.
// - Stepping functions (nextDay ...) answer false and leave their arguments unchanged when the
//   step would leave the valid years.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace q4 {

class Clock;

// The Julian Day Number of a day: 2451545 is 1 January 2000 (Gregorian).
using DayNumber = std::int32_t;

// Day, month and year, always read in one reckoning. Month 1 is the first month of that
// reckoning's year, day 1 its first day.
struct CalendarDate {
  std::int16_t day = 0;
  std::int16_t month = 0;
  std::int16_t year = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The first Gregorian day (1 January 1582): other calendar systems reckon their Western dates
// in the Julian calendar before it and in the Gregorian calendar from it on.
constexpr DayNumber kFirstGregorianDayNumber = 2298874;
constexpr DayNumber kLastWesternDayNumber = 2597641;  // 31 December 2399 (Gregorian)

// Year of the Julian period: 1 AD is 4714, 1 BC (year -1) is 4713.
int julianPeriodYear(int year);
// The inverse: the historical (Julian) year of a year of the Julian period.
int historicalYear(int julianPeriodYear);
// The year of the Julian period of a day, as julianPeriodYear of its year in the Western
// reckoning of that date: the Julian calendar before 1 January 1582 (Gregorian), the Gregorian
// one from then on; 6713 for 1 January 2000, 7112 for the last valid day. Outside the Gregorian
// range it is (dayNumber * 100) div 36525 + 1, the Julian reckoning's own count. A Julian
// calendar system counts its own years throughout: CalendarSystem::julianPeriodYearOf.
int julianPeriodYearOf(DayNumber dayNumber);
// The indiction of a year of the Julian period: (julianPeriodYear - 4710) mod 15, 0..14.
int indiction(int julianPeriodYear);

// The three right-aligned pieces of the standard date text: day in 2, month in 2, year in 5
// characters, padded with blanks (for texts that put other words between them).
struct DateTextParts {
  std::string day;
  std::string month;
  std::string year;
};
DateTextParts formatDateParts(int day, int month, int year);
// The standard date text of a day, month and year: ' 1. 2. 1995', '24.12. 2000', ' 1. 1.-4700'.
std::string formatDateText(int day, int month, int year);
// The standard date text of a DayNumber in the Gregorian reckoning (calendar systems format in
// their own reckoning with CalendarSystem::formatDate).
std::string formatDate(DayNumber dayNumber);

// Today's DayNumber: the computer's date (always a Gregorian date) through the clock. Without
// a clock argument the system clock is used (which honours Q4_TODAY).
DayNumber today(Clock& clock);
DayNumber today();

// The Gregorian reckoning, valid for the years 1582..2399 (DayNumbers 2298874..2597641). It is
// also the reckoning every other subsystem uses for its own date arithmetic.
namespace gregorian {

constexpr int kMinYear = 1582;
constexpr int kMaxYear = 2399;
constexpr DayNumber kMinDayNumber = 2298874;
constexpr DayNumber kMaxDayNumber = 2597641;

DayNumber toDayNumber(int day, int month, int year);
CalendarDate fromDayNumber(DayNumber dayNumber);
bool isLeapYear(int year);
int daysInMonth(int month, int year);
int monthsInYear(int year);
int dayOfYear(int day, int month, int year);
CalendarDate fromDayOfYear(int dayOfYear, int year);  // year is carried into the result
int weekday(int day, int month, int year);
int weekNumber(int day, int month, int year);  // ISO 8601, 1..53
int goldenNumber(int year);
int easterDayOfYear(int year);
int firstAdventDayOfYear(int year);
bool isYearValid(int year);
bool isDateValid(int day, int month, int year);
bool isDayNumberValid(DayNumber dayNumber);
std::optional<int> addYears(int n, int year);
bool nextDay(CalendarDate& date);
bool previousDay(CalendarDate& date);
bool nextMonth(int& month, int& year);
bool previousMonth(int& month, int& year);

}  // namespace gregorian

// The Julian reckoning, valid for the years -4700..2399 without year 0 (DayNumbers
// 4749..2597641; the last one is 15 December 2399 Julian, so 16.12.2399 is no valid date).
namespace julian {

constexpr int kMinYear = -4700;
constexpr int kMaxYear = 2399;
constexpr DayNumber kMinDayNumber = 4749;
constexpr DayNumber kMaxDayNumber = 2597641;

DayNumber toDayNumber(int day, int month, int year);
CalendarDate fromDayNumber(DayNumber dayNumber);
bool isLeapYear(int year);
int daysInMonth(int month, int year);
int monthsInYear(int year);
int dayOfYear(int day, int month, int year);
CalendarDate fromDayOfYear(int dayOfYear, int year);
int weekday(int day, int month, int year);
int weekNumber(int day, int month, int year);
int goldenNumber(int year);
int easterDayOfYear(int year);
int firstAdventDayOfYear(int year);
bool isYearValid(int year);
bool isDateValid(int day, int month, int year);
bool isDayNumberValid(DayNumber dayNumber);
std::optional<int> addYears(int n, int year);  // skips year 0
bool nextDay(CalendarDate& date);
bool previousDay(CalendarDate& date);
bool nextMonth(int& month, int& year);
bool previousMonth(int& month, int& year);

}  // namespace julian

}  // namespace q4
