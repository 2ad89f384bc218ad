// The Western reckonings and the shared date helpers.
#include "calendar/dates.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace q4 {
namespace {

// The unnamed namespace keeps this helper local, so the same name can be defined in another test
// source. The casts avoid a narrowing error in the braces.
CalendarDate date(int d, int m, int y) {
  return {static_cast<std::int16_t>(d), static_cast<std::int16_t>(m), static_cast<std::int16_t>(y)};
}

// Some rows are chosen in pairs. Julian 4.10.1582 and Gregorian 15.10.1582 have neighbouring
// numbers, as the reform prescribed; Julian 22.12.1581 and Gregorian 1.1.1582 are the same day.
// Julian 31.12.-1 comes directly before 1.1.1, which proves that no year 0 is counted.
TEST(Dates, KnownDayNumbersInBothReckonings) {
  struct Case {
    bool julian;
    int d, m, y;
    DayNumber dayNumber;
  } cases[] = {
      {false, 1, 1, 2000, 2451545},   {false, 15, 10, 1582, 2299161},
      {false, 1, 1, 1582, 2298874},   {false, 31, 12, 2399, 2597641},
      {true, 4, 10, 1582, 2299160},   {true, 22, 12, 1581, 2298874},
      {true, 1, 1, 1, 1721424},       {true, 31, 12, -1, 1721423},
      {true, 1, 1, -4700, 4749},      {true, 15, 12, 2399, 2597641},
      {true, 19, 12, 1999, 2451545},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.d << "." << c.m << "." << c.y << (c.julian ? " J" : " G"));
    DayNumber n = c.julian ? julian::toDayNumber(c.d, c.m, c.y) : gregorian::toDayNumber(c.d, c.m, c.y);
    EXPECT_EQ(n, c.dayNumber);
    // Converting back from the expected number, not from the computed one, keeps the two
    // directions independent.
    CalendarDate back = c.julian ? julian::fromDayNumber(c.dayNumber) : gregorian::fromDayNumber(c.dayNumber);
    EXPECT_EQ(back, date(c.d, c.m, c.y));
  }
  // Weekdays count from Monday as 0, so Saturday is 5.
  EXPECT_EQ(gregorian::weekday(1, 1, 2000), 5);  // a Saturday
}

// Without a year 0, year -1 takes the place of 0 in the four-year cycle and -5 that of -4. A plain
// year % 4 would wrongly make -4 a leap year.
TEST(Dates, LeapYearsAndDayOfYear) {
  EXPECT_FALSE(gregorian::isLeapYear(1900));
  EXPECT_TRUE(julian::isLeapYear(1900));
  EXPECT_TRUE(gregorian::isLeapYear(2000));
  // Before Christ the leap years are 1, 5, 9 ... BC.
  EXPECT_TRUE(julian::isLeapYear(-1));
  EXPECT_TRUE(julian::isLeapYear(-5));
  EXPECT_FALSE(julian::isLeapYear(-4));
  EXPECT_EQ(julian::daysInMonth(2, -1), 29);

  EXPECT_EQ(gregorian::dayOfYear(1, 3, 1999), 60);
  EXPECT_EQ(gregorian::dayOfYear(1, 3, 2000), 61);
  EXPECT_EQ(gregorian::dayOfYear(31, 12, 2000), 366);
  EXPECT_EQ(gregorian::fromDayOfYear(366, 2000), date(31, 12, 2000));
  // Day 60 is where the two kinds of year part: 29 February in a leap year, 1 March in a common
  // one.
  EXPECT_EQ(gregorian::fromDayOfYear(60, 2000), date(29, 2, 2000));
  EXPECT_EQ(gregorian::fromDayOfYear(60, 1999), date(1, 3, 1999));
  EXPECT_EQ(julian::dayOfYear(31, 12, 1900), 366);

  // Every day of a common and a leap year in both reckonings goes there and back.
  for (int year : {1999, 2000, 1900}) {
    for (int n = 1; n <= (gregorian::isLeapYear(year) ? 366 : 365); ++n) {
      CalendarDate d = gregorian::fromDayOfYear(n, year);
      // ASSERT rather than EXPECT, so one wrong month table does not report hundreds of days.
      ASSERT_TRUE(gregorian::isDateValid(d.day, d.month, d.year)) << n;
      ASSERT_EQ(gregorian::dayOfYear(d.day, d.month, d.year), n);
    }
  }
}

// An ISO week belongs to the year that holds its Thursday. Wednesday 31.12.2003 is followed by
// Thursday 1.1.2004 and so counts to week 1, while Sunday 3.1.2010 closes week 53 of 2009.
TEST(Dates, IsoWeekNumbers) {
  struct Case {
    int d, m, y, week;
  } cases[] = {
      {31, 12, 2003, 1},  // Wednesday: week 1 of 2004
      {1, 1, 2005, 53},   // Saturday: week 53 of 2004
      {29, 12, 2008, 1},  // Monday: week 1 of 2009
      {1, 1, 2000, 52},   {3, 1, 2000, 1}, {28, 12, 2004, 53}, {4, 1, 2010, 1}, {3, 1, 2010, 53},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gregorian::weekNumber(c.d, c.m, c.y), c.week) << c.d << "." << c.m << "." << c.y;
  // The year before 1 AD is 1 BC in the Julian reckoning.
  EXPECT_GE(julian::weekNumber(1, 1, 1), 52);
}

// The golden number is year % 19 + 1 and runs from 1 to 19, never 0: 1994 % 19 = 18 gives 19, and
// 2000 % 19 = 5 gives 6.
TEST(Dates, GoldenNumberEasterAndAdvent) {
  EXPECT_EQ(gregorian::goldenNumber(2000), 6);
  EXPECT_EQ(julian::goldenNumber(2000), 6);
  EXPECT_EQ(gregorian::goldenNumber(1998), 4);
  EXPECT_EQ(gregorian::goldenNumber(2017), 4);
  EXPECT_EQ(gregorian::goldenNumber(2016), 3);
  EXPECT_EQ(gregorian::goldenNumber(2012), 18);
  EXPECT_EQ(gregorian::goldenNumber(1994), 19);

  // One row type serves the three tables below. The Gregorian rows include both ends of the
  // possible span: 22 March in 1818 and 2285, and 25 April in 2038.
  struct Case {
    int year, d, m;
  } gregorianEaster[] = {
      {2000, 23, 4},  // full moon 19 April moved to 18 April
      {1954, 18, 4},  // golden number 17: full moon 18 April moved to 17 April
      {1981, 19, 4}, {1700, 11, 4}, {2024, 31, 3}, {1583, 10, 4}, {1818, 22, 3},
      {2285, 22, 3},  {2038, 25, 4}, {2008, 23, 3}, {2399, 28, 3}, {2200, 6, 4},
  };
  for (const Case& c : gregorianEaster)
    EXPECT_EQ(gregorian::easterDayOfYear(c.year), gregorian::dayOfYear(c.d, c.m, c.year)) << c.year;

  // These dates are Julian. The 17 April of the year 2000 is 30 April in the Gregorian calendar.
  Case julianEaster[] = {{1582, 15, 4}, {2000, 17, 4}, {2024, 22, 4}, {325, 18, 4}};
  for (const Case& c : julianEaster)
    EXPECT_EQ(julian::easterDayOfYear(c.year), julian::dayOfYear(c.d, c.m, c.year)) << c.year;

  // First Advent lies between 27 November and 3 December; 2011 and 2000 stand at the two ends.
  Case advent[] = {{2000, 3, 12}, {2001, 2, 12}, {2011, 27, 11}, {2006, 3, 12}};
  for (const Case& c : advent)
    EXPECT_EQ(gregorian::firstAdventDayOfYear(c.year), gregorian::dayOfYear(c.d, c.m, c.year));
}

// Easter from the epact tables agrees with the arithmetic of the Gregorian computus in every
// valid year, and Julian Easter with the arithmetic of the Julian one.
TEST(Dates, EasterAgreesWithTheArithmeticComputus) {
  // The whole calculation uses integer division. For 2000: a = 5, b = 20, c = 0, d = 5, e = 0, f =
  // 1, g = 6, so h = 119 % 30 = 29, l = 3 and m = 0. The sum 29 + 3 + 114 = 146 gives month 146 /
  // 31 = 4 and day 146 % 31 + 1 = 23, so 23 April.
  for (int y = gregorian::kMinYear; y <= gregorian::kMaxYear; ++y) {
    int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25;
    int g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
    int l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    ASSERT_EQ(gregorian::easterDayOfYear(y), gregorian::dayOfYear(day, month, y)) << y;
  }
  // Starts at year 1 because % gives negative remainders for negative years, which this formula
  // does not allow for. For 2000: d = 20 and e = 6, the sum is 140, and that yields 17 April.
  for (int y = 1; y <= julian::kMaxYear; ++y) {
    int a = y % 4, b = y % 7, c = y % 19, d = (19 * c + 15) % 30, e = (2 * a + 4 * b - d + 34) % 7;
    int month = (d + e + 114) / 31, day = (d + e + 114) % 31 + 1;
    ASSERT_EQ(julian::easterDayOfYear(y), julian::dayOfYear(day, month, y)) << y;
  }
}

// Years after Christ add 4713 and years before add 4714, which closes the gap of the absent year
// 0: -1 becomes 4713 and 1 becomes 4714. The two functions must undo each other.
TEST(Dates, JulianPeriodYears) {
  EXPECT_EQ(julianPeriodYear(1), 4714);
  EXPECT_EQ(julianPeriodYear(-1), 4713);
  EXPECT_EQ(historicalYear(4714), 1);
  EXPECT_EQ(historicalYear(4713), -1);
  EXPECT_EQ(historicalYear(julianPeriodYear(-4700)), -4700);
}

// The year of the Julian period of a day follows the Western new year of that date: Julian
// before 1582, Gregorian from then on.
TEST(Dates, JulianPeriodYearAndIndictionOfADay) {
  // The indiction is the period year modulo 15, so it runs from 0 to 14: 6713 - 447 * 15 = 8. The
  // rows 2298873 and 2298874 are neighbouring days, yet the period year changes between them,
  // although the Julian year 1581 still had ten days to go.
  struct Case {
    DayNumber dayNumber;
    int year, indiction;
  } cases[] = {
      {2451545, 6713, 8},                            // 1 January 2000 (Gregorian)
      {gregorian::toDayNumber(31, 12, 1999), 6712, 7},
      {gregorian::toDayNumber(8, 1, 2024), 6737, 2},
      {2597641, 7112, 2},                            // the last valid day
      {2298874, 6295, 10},                           // 1 January 1582, the first Gregorian day
      {2298873, 6294, 9},                            // 21 December 1581 (Julian)
      {1721424, 4714, 4},                            // 1 January 1 (Julian)
      {1721423, 4713, 3},                            // 31 December 1 BC
      {4749, 14, 14},                                // 1 January 4700 BC: before 4710, still 0..14
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dayNumber);
    EXPECT_EQ(julianPeriodYearOf(c.dayNumber), c.year);
    EXPECT_EQ(indiction(julianPeriodYearOf(c.dayNumber)), c.indiction);
  }
  // Before 1582 the count is the one of the Julian years.
  for (DayNumber n = julian::kMinDayNumber; n < kFirstGregorianDayNumber; n += 97)
    ASSERT_EQ(julianPeriodYearOf(n), julianPeriodYear(julian::fromDayNumber(n).year)) << n;
}

// The count comes first, the year second. A move that crosses the gap goes one number further: 5 -
// 10 would be -5 and becomes -6, and -5 + 10 becomes 6. Without a crossing, as from -2 by -3,
// nothing is added. A result outside the valid years is nullopt.
TEST(Dates, AddYearsSkipsYearZeroInTheJulianReckoning) {
  EXPECT_EQ(julian::addYears(1, -1), 1);
  EXPECT_EQ(julian::addYears(-1, 1), -1);
  EXPECT_EQ(julian::addYears(-10, 5), -6);
  EXPECT_EQ(julian::addYears(10, -5), 6);
  EXPECT_EQ(julian::addYears(-3, -2), -5);
  EXPECT_EQ(julian::addYears(-1, -4700), std::nullopt);
  EXPECT_FALSE(julian::isYearValid(0));
  EXPECT_EQ(gregorian::addYears(1, 2399), std::nullopt);
  EXPECT_EQ(gregorian::addYears(-1, 1582), std::nullopt);
  EXPECT_EQ(gregorian::addYears(417, 1582), 1999);
}

// The step functions change their arguments in place. On failure they must leave them untouched,
// so a caller may keep using the values after a false result.
TEST(Dates, SteppingStopsAtTheEndsOfTheValidYears) {
  int month = 12, year = 2399;
  EXPECT_FALSE(gregorian::nextMonth(month, year));
  EXPECT_EQ(month, 12);
  EXPECT_EQ(year, 2399);

  CalendarDate last = date(31, 12, 2399);
  EXPECT_FALSE(gregorian::nextDay(last));
  EXPECT_EQ(last, date(31, 12, 2399));
  CalendarDate first = date(1, 1, 1582);
  EXPECT_FALSE(gregorian::previousDay(first));
  EXPECT_EQ(first, date(1, 1, 1582));

  CalendarDate d = date(31, 12, -1);
  ASSERT_TRUE(julian::nextDay(d));
  EXPECT_EQ(d, date(1, 1, 1));
  ASSERT_TRUE(julian::previousDay(d));
  EXPECT_EQ(d, date(31, 12, -1));

  d = date(1, 3, 2000);
  ASSERT_TRUE(gregorian::previousDay(d));
  EXPECT_EQ(d, date(29, 2, 2000));
  // 1900 is a common year in the Gregorian reckoning, so 28 February is followed by 1 March.
  d = date(28, 2, 1900);
  ASSERT_TRUE(gregorian::nextDay(d));
  EXPECT_EQ(d, date(1, 3, 1900));

  month = 1;
  year = 1;
  ASSERT_TRUE(julian::previousMonth(month, year));
  EXPECT_EQ(month, 12);
  EXPECT_EQ(year, -1);
}

// The year takes five columns: normally a blank comes first, and for -4700 the minus sign uses
// that column. The separate parts keep the same padding but leave out the dots.
TEST(Dates, StandardDateText) {
  EXPECT_EQ(formatDate(2451545), " 1. 1. 2000");
  EXPECT_EQ(formatDateText(1, 2, 1995), " 1. 2. 1995");
  EXPECT_EQ(formatDateText(24, 12, 2000), "24.12. 2000");
  EXPECT_EQ(formatDateText(1, 1, -4700), " 1. 1.-4700");
  DateTextParts parts = formatDateParts(3, 10, 17);
  EXPECT_EQ(parts.day, " 3");
  EXPECT_EQ(parts.month, "10");
  EXPECT_EQ(parts.year, "   17");
}

// The date is taken from the clock passed in, not from the machine, which is what makes fixed
// expectations possible.
TEST(Dates, TodayComesFromTheClock) {
  FixedClock clock(2451545);
  EXPECT_EQ(today(clock), 2451545);
}

}  // namespace
}  // namespace q4
