// The seven calendar systems: their known dates, lengths, weeks, feasts, navigation and
// creation by type letter.
#include "calendar/calendar_system.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "calendar/hebrew_system.h"
#include "platform/clock.h"

namespace q4 {
namespace {

// The int16_t casts are needed because brace initialisation of the date fields rejects a narrowing
// conversion from a plain int. The values must therefore fit in 16 bits; the years used here run
// from -4700 to 6160.
CalendarDate date(int d, int m, int y) {
  return {static_cast<std::int16_t>(d), static_cast<std::int16_t>(m), static_cast<std::int16_t>(y)};
}

// Gives the tests one fixed clock and a factory, so the systems made in a test agree about today
// and the expected day numbers do not depend on when the test runs.
class CalendarSystems : public ::testing::Test {
 protected:
  // A non-void function cannot use ASSERT_*, which returns without a value. A failed creation is
  // therefore only recorded and the null pointer still goes back, so a caller that wants to
  // survive it must check before dereferencing.
  std::unique_ptr<CalendarSystem> make(char letter) {
    auto system = createCalendarSystem(letter, clock);
    EXPECT_NE(system, nullptr) << letter;
    return system;
  }
  // Day 2451545 is 1 January 2000 in the Gregorian reckoning. The expected current dates of the
  // other systems derive from this number.
  FixedClock clock{2451545};
};

// The ranges can be checked against each other. For 'F', 2382048 - 2375840 + 1 = 6209 days, which
// is 17 years of 365 days plus 4 leap days. The other systems share the upper end 2597641, the
// Gregorian 31.12.2399, whatever year they call it.
TEST_F(CalendarSystems, CreationByTypeLetter) {
  struct Case {
    char letter;
    int weekdays, months, maxWeeks, minYear, maxYear;
    DayNumber minDay, maxDay;
    const char* dialogText;
  } cases[] = {
      {'G', 7, 12, 6, 1582, 2399, 2298874, 2597641, "&gregorianisch"},
      {'E', 7, 12, 6, 1582, 2399, 2298874, 2597641, "&englisch"},
      {'F', 10, 12, 4, 1, 17, 2375840, 2382048, "&franz\xF6sisch"},
      {'H', 7, 13, 6, 3762, 6160, 1721791, 2597641, "&hebr\xE4isch"},
      {'J', 7, 12, 6, -4700, 2399, 4749, 2597641, "&julianisch"},
      {'M', 7, 12, 6, 1, 1833, 1948439, 2597641, "&moslemisch (astronomisch"},
      {'N', 7, 12, 6, 1, 1833, 1948440, 2597641, "moslemisch (&nicht astronomisch)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    auto s = make(c.letter);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->typeLetter(), c.letter);
    EXPECT_EQ(s->weekdaysPerWeek(), c.weekdays);
    EXPECT_EQ(s->monthCount(), c.months);
    EXPECT_EQ(s->maxWeeksPerMonth(), c.maxWeeks);
    EXPECT_EQ(s->minYear(), c.minYear);
    EXPECT_EQ(s->maxYear(), c.maxYear);
    EXPECT_EQ(s->minDayNumber(), c.minDay);
    EXPECT_EQ(s->maxDayNumber(), c.maxDay);
    // STREQ compares the characters; EXPECT_EQ on two const char* would compare addresses.
    EXPECT_STREQ(calendarTypeDialogText(c.letter), c.dialogText);
    EXPECT_TRUE(s->isLoaded());
    // Today is read as a Gregorian date; the French republican system starts at 1.1.1.
    EXPECT_EQ(s->currentDayNumber(), c.letter == 'F' ? 2375840 : 2451545);
  }
  // An unknown letter gives a null system but an empty text, not a null one: STREQ would fail for
  // a null pointer against "".
  EXPECT_EQ(createCalendarSystem('X', clock), nullptr);
  EXPECT_STREQ(calendarTypeDialogText('X'), "");
}

// Each row is converted in both directions, so an error in one conversion cannot hide behind the
// same error in the other. Example for 'N': 15 years of 354 days plus 6 leap days are 5316 days,
// and 1948440 + 5316 = 1953756, the row for 1.1.16. Example for 'H': 2451545 is day 113 of 5760;
// three months of 30 days leave 23 in month 4.
TEST_F(CalendarSystems, KnownDatesOfEverySystem) {
  struct Case {
    char letter;
    DayNumber dayNumber;
    CalendarDate date;
  } cases[] = {
      {'G', 2451545, date(1, 1, 2000)},     {'E', 2451545, date(1, 1, 2000)},
      {'J', 2451545, date(19, 12, 1999)},   {'J', 1721424, date(1, 1, 1)},
      {'M', 1948439, date(1, 1, 1)},        {'N', 1948440, date(1, 1, 1)},
      {'M', 2451545, date(25, 9, 1420)},    {'N', 2451545, date(24, 9, 1420)},
      {'N', 1953755, date(30, 12, 15)},     {'N', 1953756, date(1, 1, 16)},
      {'H', 2451433, date(1, 1, 5760)},     // Rosh Hashanah 5760: 11 September 1999
      {'H', 2451545, date(23, 4, 5760)},    {'H', 2451655, date(15, 8, 5760)},  // Passover 2000
      {'F', 2375840, date(1, 1, 1)},        // 22 September 1792
      {'F', 2376935, date(36, 12, 3)},      {'F', 2382048, date(35, 12, 17)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.letter << " " << c.dayNumber);
    auto s = make(c.letter);
    EXPECT_EQ(s->fromDayNumber(c.dayNumber), c.date);
    EXPECT_EQ(s->dayNumberOf(c.date), c.dayNumber);
    EXPECT_TRUE(s->isDateValid(c.date));
  }
  // Ties the Hebrew and French rows to civil dates through the Gregorian functions, independent of
  // the systems under test.
  EXPECT_EQ(gregorian::toDayNumber(11, 9, 1999), 2451433);
  EXPECT_EQ(gregorian::toDayNumber(20, 4, 2000), 2451655);
  EXPECT_EQ(gregorian::toDayNumber(22, 9, 1792), 2375840);
}

// The first and last years of several systems are cut by their DayNumber range: a date there
// is valid only within the range.
TEST_F(CalendarSystems, DatesAreValidOnlyWithinTheDayRange) {
  // The Julian rows follow from the 16 days between the reckonings in 2399: Julian 15 December is
  // Gregorian 31 December, the last day of the range. 'M' and 'N' end at 3.1.1833 and 2.1.1833
  // because they name the same last day one apart.
  struct Case {
    char letter;
    CalendarDate date;
    bool valid;
  } cases[] = {
      {'J', date(15, 12, 2399), true},  {'J', date(16, 12, 2399), false},
      {'J', date(31, 12, 2399), false}, {'J', date(1, 1, -4700), true},
      {'H', date(1, 5, 3762), true},    {'H', date(29, 4, 3762), false},
      {'H', date(1, 1, 3762), false},   {'M', date(1, 1, 1), true},
      {'M', date(3, 1, 1833), true},    {'M', date(4, 1, 1833), false},
      {'N', date(1, 1, 1), true},       {'N', date(2, 1, 1833), true},
      {'N', date(3, 1, 1833), false},   {'G', date(31, 12, 2399), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.letter << " " << c.date.day << "." << c.date.month << "."
                                      << c.date.year);
    auto s = make(c.letter);
    // The year is valid in each row, so a rejected date fails because of the day range and not
    // because of its year.
    EXPECT_TRUE(s->isYearValid(c.date.year));
    EXPECT_EQ(s->isDateValid(c.date), c.valid);
    // dayNumberOf has to give a usable number for dates just outside the range too. Date and day
    // number must then be judged alike.
    EXPECT_EQ(s->isDayNumberValid(s->dayNumberOf(c.date)), c.valid);
  }
  // The free Julian functions have to cut the last year at the same day as the 'J' system.
  EXPECT_TRUE(julian::isDateValid(15, 12, 2399));
  EXPECT_FALSE(julian::isDateValid(16, 12, 2399));
}

// Months alternate between 30 and 29 days, and month 12 grows from 29 to 30 in a leap year. That
// makes 6 * 30 + 6 * 29 = 354 days, or 355.
TEST_F(CalendarSystems, IslamicLeapYearsAndMonths) {
  auto m = make('M');
  auto n = make('N');
  EXPECT_TRUE(n->isLeapYear(15));
  EXPECT_FALSE(n->isLeapYear(16));
  EXPECT_FALSE(m->isLeapYear(15));
  EXPECT_TRUE(m->isLeapYear(16));
  EXPECT_EQ(n->daysInMonth(1, 1), 30);
  EXPECT_EQ(n->daysInMonth(2, 1), 29);
  EXPECT_EQ(n->daysInMonth(12, 1), 29);
  EXPECT_EQ(n->daysInMonth(12, 2), 30);
  EXPECT_EQ(n->daysInYear(2), 355);
  EXPECT_EQ(n->daysInYear(1), 354);
  EXPECT_EQ(n->fromDayOfYear(355, 2), date(30, 12, 2));
  EXPECT_EQ(n->fromDayOfYear(31, 2), date(1, 2, 2));
  EXPECT_EQ(n->dayOfYear(29, 12, 1), 354);
  // 'M' reckons by its own leap set: 30.12.16 is a date (the year has 355 days), 30.12.15 not;
  // year 16 begins one day earlier than the cycle formula of 'N' would put it.
  EXPECT_TRUE(m->isDateValid(30, 12, 16));
  EXPECT_FALSE(m->isDateValid(30, 12, 15));
  // The distance between two new years proves the length of the year through toDayNumber, apart
  // from what isLeapYear claims.
  EXPECT_EQ(m->toDayNumber(1, 1, 17) - m->toDayNumber(1, 1, 16), 355);
  EXPECT_EQ(m->toDayNumber(1, 1, 16) - m->toDayNumber(1, 1, 15), 354);
  EXPECT_EQ(m->fromDayNumber(m->toDayNumber(30, 12, 16)), date(30, 12, 16));
  // Both differences come from the leap sets. 'M' starts one day before 'N'. Year 15 has 354 days
  // in 'M' and 355 in 'N', so year 16 starts two days earlier; year 16 has 355 against 354, which
  // brings year 17 back to one day.
  EXPECT_EQ(m->toDayNumber(1, 1, 17), n->toDayNumber(1, 1, 17) - 1);
  EXPECT_EQ(m->toDayNumber(1, 1, 16), n->toDayNumber(1, 1, 16) - 2);
  // The year number goes into the formula as it stands, without conversion to a Western year: 1420
  // % 19 + 1 = 15 in both.
  EXPECT_EQ(m->goldenNumber(1420), gregorian::goldenNumber(1420));
}

// Month numbers shift with the kind of year. Adar II is month 7 of a leap year, so in a common
// year Nisan moves from 8 to 7 and Elul from 13 to 12. Code that stores a month number has to keep
// the year with it.
TEST_F(CalendarSystems, HebrewYearsAndMonths) {
  auto h = make('H');
  EXPECT_EQ(HebrewSystem::yearLength(5760), 385);  // complete leap year
  EXPECT_EQ(HebrewSystem::yearLength(5761), 353);  // deficient common year
  EXPECT_EQ(HebrewSystem::yearLength(5760), 385);  // the one-entry cache follows the question
  // In the two years whose lengths are checked above, the kind is the last digit of the length:
  // 385 days give 5 and 353 give 3.
  EXPECT_EQ(HebrewSystem::yearKind(5760), 5);
  EXPECT_EQ(HebrewSystem::yearKind(5761), 3);
  EXPECT_EQ(HebrewSystem::yearKind(5762), 4);
  // The argument is a Western year and the result counts days of the Julian year. Passover 2000
  // fell on 20 April Gregorian, which is 7 April Julian.
  EXPECT_EQ(HebrewSystem::passoverDayOfYear(2000), julian::dayOfYear(7, 4, 2000));
  EXPECT_EQ(HebrewSystem::passoverDayOfYear(1999), julian::dayOfYear(19, 3, 1999));

  EXPECT_TRUE(h->isLeapYear(5760));
  EXPECT_FALSE(h->isLeapYear(5761));
  EXPECT_EQ(h->monthsInYear(5760), 13);
  EXPECT_EQ(h->monthsInYear(5761), 12);
  EXPECT_EQ(h->daysInYear(5760), 385);
  EXPECT_EQ(h->daysInYear(5761), 353);
  EXPECT_EQ(h->daysInMonth(2, 5760), 30);  // Heshvan of a complete year
  EXPECT_EQ(h->daysInMonth(3, 5761), 29);  // Kislev of a deficient year
  EXPECT_EQ(h->daysInMonth(6, 5760), 30);  // Adar I
  EXPECT_EQ(h->daysInMonth(7, 5760), 29);  // Adar II
  EXPECT_EQ(h->daysInMonth(6, 5761), 29);  // Adar
  EXPECT_EQ(h->daysInMonth(7, 5761), 30);  // Nisan

  // The 13 names are those of a leap year. A common year has to pass over "Adar II", the seventh
  // name, so its month 7 reads the eighth name and its month 12 the thirteenth.
  h->setMonthNames({"Tischri", "Cheschwan", "Kislew", "Tewet", "Schewat", "Adar", "Adar II",
                    "Nisan", "Ijar", "Siwan", "Tammus", "Aw", "Elul"});
  EXPECT_EQ(h->monthName(6, 5761), "Adar");
  EXPECT_EQ(h->monthName(7, 5761), "Nisan");
  EXPECT_EQ(h->monthName(12, 5761), "Elul");
  EXPECT_EQ(h->monthName(7, 5760), "Adar II");
  EXPECT_EQ(h->monthName(13, 5760), "Elul");
  EXPECT_EQ(h->fromDayOfYear(385, 5760), date(29, 13, 5760));
  EXPECT_EQ(h->fromDayOfYear(31, 5760), date(1, 2, 5760));
  // Months 1 to 6 of the deficient year 5761 add up to 176 days, so 1 Nisan is day 177.
  EXPECT_EQ(h->dayOfYear(1, 7, 5761), 30 + 29 + 29 + 29 + 30 + 29 + 1);

  auto g = make('G');
  g->setMonthNames({"Januar", "Februar"});
  EXPECT_EQ(g->monthName(2, 2000), "Februar");
  // A month without a name in a short list gives empty text and no access past the end.
  EXPECT_EQ(g->monthName(3, 2000), "");
}

// Gauss's Passover rule lays out the same years as the reckoning by the molad (the mean new
// moon of Tishri with its postponements), computed here independently for every valid year.
TEST_F(CalendarSystems, HebrewNewYearsAgreeWithTheMoladReckoning) {
  // 19 years hold 235 months, so this counts the months before year y: 0 for year 1, 71229 for
  // year 5760.
  auto monthsElapsed = [](long y) { return (235 * y - 234) / 19; };
  // A day has 25920 parts and a mean month 29 days and 13753 parts. The product stays near 1.05
  // thousand million for the last year, which fits a 32-bit long. The final test moves a new year
  // off the weekdays on which it may not fall.
  auto elapsedDays = [&](long y) {
    long m = monthsElapsed(y);
    long parts = 12084 + 13753 * m;
    long days = 29 * m + parts / 25920;
    return (3 * (days + 1)) % 7 < 3 ? days + 1 : days;
  };
  // The delay prevents impossible year lengths. A year of 356 days starts two days later and keeps
  // 354; after a year of 382 days the start moves by one, making that year 383. Example: 5760 has
  // 2103435 elapsed days and no delay, and 347998 + 2103435 = 2451433, 11 September 1999.
  auto newYear = [&](long y) {
    long delay = elapsedDays(y + 1) - elapsedDays(y) == 356 ? 2
                 : elapsedDays(y) - elapsedDays(y - 1) == 382 ? 1
                                                              : 0;
    return 347998 + elapsedDays(y) + delay;  // 347998: the DayNumber the elapsed days count from
  };
  auto h = make('H');
  // The loop begins with 1.1.3762, which lies before the first valid day; toDayNumber still has to
  // compute it. ASSERT ends the run at the first disagreeing year, since an error would probably
  // repeat in hundreds of others.
  for (int year = h->minYear(); year <= h->maxYear(); ++year)
    ASSERT_EQ(h->toDayNumber(1, 1, year), newYear(year)) << year;
}

// Each month has 30 days, and the 5 or 6 extra days are appended to month 12, giving it 35 or 36.
// With ten-day weeks each month starts on weekday 0, so the 10th is weekday 9 and the 11th is 0
// again.
TEST_F(CalendarSystems, FrenchRepublicanYears) {
  auto f = make('F');
  EXPECT_TRUE(f->isLeapYear(3));
  EXPECT_FALSE(f->isLeapYear(4));
  EXPECT_EQ(f->daysInMonth(12, 3), 36);
  EXPECT_EQ(f->daysInMonth(12, 4), 35);
  EXPECT_EQ(f->daysInMonth(5, 4), 30);
  EXPECT_EQ(f->fromDayOfYear(366, 3), date(36, 12, 3));
  EXPECT_EQ(f->fromDayOfYear(360, 3), date(30, 12, 3));
  EXPECT_EQ(f->fromDayOfYear(31, 3), date(1, 2, 3));
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(f->weekday(11, month, 5), 0);
    EXPECT_EQ(f->weekday(10, month, 5), 9);
  }
  // The tables of Easter and Advent are the Gregorian feasts converted.
  for (int year = 1; year <= 17; ++year) {
    // A republican year starts in September of 1791 + year, so its Advent falls in that Western
    // year and its Easter in the next. For year 1 these are Advent 1792 and Easter 1793.
    DayNumber first = f->toDayNumber(1, 1, year);
    DayNumber easter = gregorian::toDayNumber(1, 1, 1792 + year) - 1 +
                       gregorian::easterDayOfYear(1792 + year);
    DayNumber advent = gregorian::toDayNumber(1, 1, 1791 + year) - 1 +
                       gregorian::firstAdventDayOfYear(1791 + year);
    // Days of the year count from 1: the - 1 above turns the Gregorian count into an offset, and
    // the + 1 here turns the offset back into a count.
    EXPECT_EQ(f->easterDayOfYear(year), easter - first + 1) << year;
    EXPECT_EQ(f->firstAdventDayOfYear(year), advent - first + 1) << year;
  }
}

// hasGoldenNumber is the question to ask first; calling goldenNumber on a system that answers
// false throws instead of returning a made-up value.
TEST_F(CalendarSystems, GoldenNumberIsAProgrammingErrorWhereItHasNoMeaning) {
  for (char letter : {'H', 'F'}) {
    auto s = make(letter);
    EXPECT_FALSE(s->hasGoldenNumber());
    EXPECT_THROW(s->goldenNumber(s->minYear()), std::logic_error);
  }
  auto j = make('J');
  EXPECT_TRUE(j->hasGoldenNumber());
  EXPECT_EQ(j->goldenNumber(2000), 6);
}

TEST_F(CalendarSystems, WeekNumbersOfTheCountedWeeks) {
  auto h = make('H');
  // 5760 begins on a Saturday: its first Monday is 3 Tishri.
  EXPECT_EQ(h->weekNumber(3, 1, 5760), 1);
  // Tishri 9 is the Sunday that closes the week of 3 Tishri, so the number changes on the 10th, a
  // Monday.
  EXPECT_EQ(h->weekNumber(9, 1, 5760), 1);
  EXPECT_EQ(h->weekNumber(10, 1, 5760), 2);
  // The two days before belong to the last week of 5759 (a common year).
  EXPECT_EQ(h->weekNumber(1, 1, 5760), h->weekNumber(29, 12, 5759));
  EXPECT_EQ(h->weekNumber(2, 1, 5760), h->weekNumber(29, 12, 5759));

  // Three ten-day weeks fill a month, so month 2 opens week 4. The 36 weeks of the year's first
  // 360 days leave the extra days 361 to 366 to week 37.
  auto f = make('F');
  EXPECT_EQ(f->weekNumber(1, 1, 2), 1);
  EXPECT_EQ(f->weekNumber(10, 1, 2), 1);
  EXPECT_EQ(f->weekNumber(11, 1, 2), 2);
  EXPECT_EQ(f->weekNumber(1, 2, 2), 4);
  EXPECT_EQ(f->weekNumber(36, 12, 3), 37);

  // The Islamic systems use ISO weeks of their own year.
  auto n = make('N');
  // Bounds alone are checked here, not exact week numbers.
  EXPECT_GE(n->weekNumber(1, 1, 1421), 1);
  EXPECT_LE(n->weekNumber(29, 12, 1421), 53);
}

// The result is a day of the system's own year, and 0 means that the year holds no such feast. A
// lunar year of 354 or 355 days can slip between two feasts, so callers must handle 0.
TEST_F(CalendarSystems, EasterAndAdventOfTheNonWesternSystems) {
  auto n = make('N');
  auto m = make('M');
  auto h = make('H');
  // 1420 (17 April 1999 .. 5 April 2000) lies between Easter 1999 and Easter 2000.
  EXPECT_EQ(n->easterDayOfYear(1420), 0);
  EXPECT_EQ(n->firstAdventDayOfYear(1420), n->dayOfYear(19, 8, 1420));  // 28 November 1999
  EXPECT_EQ(n->fromDayNumber(gregorian::toDayNumber(28, 11, 1999)), date(19, 8, 1420));
  // Year 1432 of 'N' runs from 8 December 2010 to 26 November 2011, and the next First Advent is
  // 27 November 2011, one day too late.
  EXPECT_EQ(n->firstAdventDayOfYear(1432), 0);
  // 1421 begins on 5 April 2000 and holds Easter 2000 (23 April).
  EXPECT_EQ(m->fromDayNumber(gregorian::toDayNumber(5, 4, 2000)), date(1, 1, 1421));
  // Easter on 23 April, with 5 April as day 1, is day 23 - 5 + 1 = 19.
  EXPECT_EQ(m->easterDayOfYear(1421), 19);
  // Hebrew 5760: Advent 28 November 1999, Easter 23 April 2000.
  EXPECT_EQ(h->firstAdventDayOfYear(5760), gregorian::toDayNumber(28, 11, 1999) - 2451433 + 1);
  EXPECT_EQ(h->easterDayOfYear(5760), gregorian::toDayNumber(23, 4, 2000) - 2451433 + 1);
  // Before 1582 the Christian feasts are Julian: Hebrew 5300 holds Easter 1540 (28 March).
  DayNumber start5300 = h->toDayNumber(1, 1, 5300);
  EXPECT_EQ(h->easterDayOfYear(5300), julian::toDayNumber(28, 3, 1540) - start5300 + 1);
  // Addresses are compared: days on the same side of the change must yield one and the same
  // object. The change comes at 2298874, 1 January 1582 in the Gregorian reckoning, and not in
  // October of that year.
  EXPECT_EQ(&h->westernSystemFor(start5300), &h->westernSystemFor(2298873));
  EXPECT_NE(&h->westernSystemFor(2298873), &h->westernSystemFor(2298874));
  EXPECT_EQ(h->westernSystemFor(2298873).typeLetter(), 'J');
  EXPECT_EQ(h->westernSystemFor(2298874).typeLetter(), 'G');
}

TEST_F(CalendarSystems, JulianYearsSkipZero) {
  auto j = make('J');
  EXPECT_FALSE(j->isYearValid(0));
  // The first argument is the number of years to add and the second the year to start from. One
  // step forward from -1 gives 1, since no year 0 lies between.
  EXPECT_EQ(j->addYears(1, -1), 1);
  EXPECT_EQ(j->addYears(-1, 1), -1);
  int month = 12, year = -1;
  // nextMonth changes its arguments in place and reports whether the step was possible.
  ASSERT_TRUE(j->nextMonth(month, year));
  EXPECT_EQ(year, 1);
  EXPECT_EQ(j->easterDayOfYear(1582), julian::dayOfYear(15, 4, 1582));
  EXPECT_EQ(j->daysInYear(-1), 366);
}

// Month and year steps treat a missing day differently: a month step cuts the day to the month's
// length, while a year step from 29 February rolls on to 1 March. The original day is not
// remembered, so after 31 January became 28 February, going back gives 28 January.
TEST_F(CalendarSystems, NavigationOfTheCurrentDate) {
  auto g = make('G');
  g->setCurrent(31, 1, 2000);
  ASSERT_TRUE(g->addMonthToCurrent(true));
  EXPECT_EQ(g->currentDate(), date(29, 2, 2000));  // cut to the month's length
  ASSERT_TRUE(g->addYearsToCurrent(1));
  EXPECT_EQ(g->currentDate(), date(1, 3, 2001));  // 29.2. in a common year is 1.3.
  ASSERT_TRUE(g->addDaysToCurrent(-1));
  EXPECT_EQ(g->currentDate(), date(28, 2, 2001));
  ASSERT_TRUE(g->addMonthToCurrent(false));
  EXPECT_EQ(g->currentDate(), date(28, 1, 2001));

  g->setCurrent(31, 12, 2399);
  // A step that would leave the range returns false and must leave the current date as it was,
  // which the comparison after the three attempts confirms.
  EXPECT_FALSE(g->addDaysToCurrent(1));
  EXPECT_FALSE(g->addMonthToCurrent(true));
  EXPECT_FALSE(g->addYearsToCurrent(1));
  EXPECT_EQ(g->currentDate(), date(31, 12, 2399));

  // The last Julian year is valid, but only up to 15 December 2399: the current date stays
  // inside the range.
  auto j = make('J');
  j->setCurrent(20, 11, 2399);
  // The target would be 20 December 2399. Its year and month are valid, but it lies after the
  // 15th, so the step is refused and not cut back to the last valid day.
  EXPECT_FALSE(j->addMonthToCurrent(true));
  EXPECT_EQ(j->currentDate(), date(20, 11, 2399));
  j->setCurrent(1, 1, 2);
  // Two single steps lead from year 2 to 1 and then to -1.
  ASSERT_TRUE(j->addYearsToCurrent(-1));
  ASSERT_TRUE(j->addYearsToCurrent(-1));
  EXPECT_EQ(j->currentDate(), date(1, 1, -1));

  // Elul of a Hebrew leap year (month 13) becomes Elul (month 12) of a common year.
  auto h = make('H');
  h->setCurrent(10, 13, 5760);
  ASSERT_TRUE(h->addYearsToCurrent(1));
  EXPECT_EQ(h->currentDate(), date(10, 12, 5761));

  auto f = make('F');
  // The clock's day lies outside the republican range, so the system stands on its first day,
  // 1.1.1, and cannot go back.
  EXPECT_FALSE(f->addDaysToCurrent(-1));
  ASSERT_TRUE(f->addMonthToCurrent(true));
  EXPECT_EQ(f->currentDate(), date(1, 2, 1));
}

// Day and month are padded to two columns and the year to five, so texts of different systems line
// up.
TEST_F(CalendarSystems, StandardTextInTheSystemsOwnReckoning) {
  EXPECT_EQ(make('J')->formatDate(2451545), "19.12. 1999");
  EXPECT_EQ(make('H')->formatDate(2451545), "23. 4. 5760");
  EXPECT_EQ(make('F')->formatDate(2375840), " 1. 1.    1");
}

// Days off and moon phases are answered "no" and "empty" by a system without a definition, even
// for New Year's Day.
TEST_F(CalendarSystems, PlainSystemsHaveNoDaysOffHolidaysOrMoons) {
  auto g = make('G');
  EXPECT_FALSE(g->isDayOff(1, 1, 1, 2000));
  EXPECT_EQ(g->moonPhases(1, 2000), MoonPhases{});
}

// A definition-like wrapper keeps the arithmetic of the system it wraps.
TEST_F(CalendarSystems, ForwardingKeepsTheWrappedReckoning) {
  // Overrides one method and inherits the rest, so the checks below show that the forwarded calls
  // reach the wrapped system. The wrapper takes over the pointer that make returns.
  class Wrapped : public ForwardingCalendarSystem {
   public:
    using ForwardingCalendarSystem::ForwardingCalendarSystem;
    bool isDayOff(int, int, int, int) const override { return true; }
  };
  Wrapped w(make('H'));
  EXPECT_EQ(w.typeLetter(), 'H');
  EXPECT_EQ(w.currentDayNumber(), 2451545);
  EXPECT_EQ(w.fromDayNumber(2451545), date(23, 4, 5760));
  EXPECT_EQ(w.monthsInYear(5761), 12);
  EXPECT_EQ(w.maxYear(), 6160);
  EXPECT_TRUE(w.isDayOff(1, 1, 1, 5760));
  // The exception of the wrapped system has to pass through the wrapper unchanged.
  EXPECT_THROW(w.goldenNumber(5760), std::logic_error);
  CalendarDate d = date(29, 13, 5760);
  // Stepping has to use the wrapped year lengths: 5760 has 13 months, the last with 29 days, so
  // the next day opens 5761.
  ASSERT_TRUE(w.nextDay(d));
  EXPECT_EQ(d, date(1, 1, 5761));
  FixedClock later(2451546);
  // A new clock moves the current day of the wrapper along, from 2451545 to 2451546.
  w.setToday(later);
  EXPECT_EQ(w.currentDayNumber(), 2451546);
}

}  // namespace
}  // namespace q4
