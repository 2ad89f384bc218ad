/*
 * Tests the search for the next date of a recurrence rule, strictly after a given start. Tables of
 * cases run through nextOccurrence with a Gregorian calendar whose days off the tests can set; the
 * rule's calendar and the main calendar that decides on working days are passed separately. An
 * answer of 0 means there is no next date, be it for an unusable rule or because the calendar
 * ends. The last tests leave the Gregorian system for other week lengths, the missing year zero
 * and pseudo-random parameters.
 */
#include "recurrence/next_occurrence.h"

#include <gtest/gtest.h>

#include "calendar/holiday_rule.h"
#include "rule_test_calendars.h"

namespace q4 {
namespace {

using testing::DaysOffCalendar;
using testing::greg;

// Sets just the kind, its three parameters and the holiday handling; testRule's own defaults fill
// the remaining fields.
RecurrenceRule makeRule(int kind, int a, int b = 0, int c = 0, int handling = 0) {
  return testing::testRule(kind, a, b, c, handling);
}

// Weekdays count from 0 for Monday.
constexpr int kMon = 0, kWed = 2, kFri = 4;

// One row of a table; what is printed when the row fails, since the day numbers alone would say
// little.
struct Case {
  const char* what;
  RecurrenceRule rule;
  DayNumber from;
  DayNumber expected;
};

class NextOccurrenceTest : public ::testing::Test {
 protected:
  NextOccurrenceTest() {
    // Good Friday, 30 March 2018, remains a working day, and the tables rely on it: three working
    // days from 29 March are 30 March, 3 April and 4 April.
    main.offDays.insert(greg(2, 4, 2018));  // Easter Monday 2018, after a Sunday 1 April
  }
  DaysOffCalendar main;
};

// The start decides whether its own month or year can still answer. Counted from the end, the last
// day of the start month is taken if it lies ahead, but day 15 from 10 January goes on to
// February. A yearly rule with interval 1 takes 24.12. of the start year, with interval 2 that of
// the year after.
TEST_F(NextOccurrenceTest, KindsFromTheirTypicalStart) {
  // In the week-of-month rows only full weeks count. February 2024 begins on a Thursday, so week 1
  // starts on Monday the 5th and its Wednesday is the 7th; it ends on a Thursday, so the last full
  // week starts on the 19th, not the 26th. Counting weekdays instead of weeks gives the 26th. For
  // the two-week rule, 4 March plus 14 days is Monday 18 March, and Wednesday is the 20th.
  const Case cases[] = {
      // 1 March 2024 is a Friday: Saturday and Sunday both move back onto it.
      {"days, working day before", makeRule(1, 1, 0, 0, -1), greg(1, 3, 2024), greg(4, 3, 2024)},
      {"days, working day after", makeRule(1, 1, 0, 0, 1), greg(1, 3, 2024), greg(4, 3, 2024)},
      {"days, exact", makeRule(1, 1), greg(1, 3, 2024), greg(2, 3, 2024)},
      {"every 10 days", makeRule(1, 10), greg(25, 2, 2024), greg(6, 3, 2024)},
      {"working days from Friday", makeRule(2, 1), greg(1, 3, 2024), greg(4, 3, 2024)},
      {"3 working days over a holiday", makeRule(2, 3), greg(29, 3, 2018), greg(4, 4, 2018)},
      {"day 31 into February", makeRule(3, 1, 31), greg(31, 1, 2023), greg(28, 2, 2023)},
      {"last day, same month", makeRule(3, 1, -1), greg(15, 1, 2023), greg(31, 1, 2023)},
      {"last day, from the last day", makeRule(3, 1, -1), greg(31, 1, 2023), greg(28, 2, 2023)},
      {"third day from the end", makeRule(3, 2, -3), greg(30, 1, 2024), greg(29, 3, 2024)},
      // 1 October 2023 is a Sunday: moved back it lands on the start, so a month later is tried.
      {"day 1 moved back onto the start", makeRule(3, 1, 1, 0, -1), greg(29, 9, 2023), greg(1, 11, 2023)},
      {"day 15 always moves on n months", makeRule(3, 1, 15), greg(10, 1, 2024), greg(15, 2, 2024)},
      {"first working day over Sunday and holiday", makeRule(4, 1, 1), greg(15, 3, 2018),
       greg(3, 4, 2018)},
      {"third working day", makeRule(4, 2, 3), greg(15, 1, 2018), greg(5, 3, 2018)},
      {"last working day", makeRule(4, 1, -1), greg(15, 2, 2018), greg(30, 3, 2018)},
      {"week 2, Monday", makeRule(5, 1, 2, kMon), greg(15, 1, 2024), greg(12, 2, 2024)},
      {"week 1, Wednesday", makeRule(5, 1, 1, kWed), greg(15, 1, 2024), greg(7, 2, 2024)},
      {"last full week, Monday", makeRule(5, 1, -1, kMon), greg(15, 1, 2024), greg(19, 2, 2024)},
      {"last week ending on the month's end", makeRule(5, 1, -1, kMon), greg(15, 2, 2024),
       greg(25, 3, 2024)},
      {"fifth Monday of four gives the fourth", makeRule(6, 1, 5, kMon), greg(15, 1, 2024),
       greg(26, 2, 2024)},
      {"last Monday", makeRule(6, 1, -1, kMon), greg(15, 1, 2024), greg(26, 2, 2024)},
      {"second to last Monday", makeRule(6, 1, -2, kMon), greg(15, 1, 2024), greg(19, 2, 2024)},
      {"first Friday", makeRule(6, 1, 1, kFri), greg(15, 1, 2024), greg(2, 2, 2024)},
      {"29 February into a common year", makeRule(7, 29, 2, 1), greg(1, 3, 2024), greg(28, 2, 2025)},
      {"29 February from 28 February of a common year", makeRule(7, 29, 2, 1), greg(28, 2, 2023),
       greg(29, 2, 2024)},
      {"24.12. later this year", makeRule(7, 24, 12, 1), greg(1, 1, 2023), greg(24, 12, 2023)},
      {"24.12. every second year", makeRule(7, 24, 12, 2), greg(1, 1, 2023), greg(24, 12, 2024)},
      {"24.12. from itself", makeRule(7, 24, 12, 1), greg(24, 12, 2023), greg(24, 12, 2024)},
      {"Wednesday in two weeks from Monday", makeRule(8, 2, kWed), greg(4, 3, 2024), greg(20, 3, 2024)},
      {"same weekday next week", makeRule(8, 1, kMon), greg(4, 3, 2024), greg(11, 3, 2024)},
      {"Friday 13th, never the own month", makeRule(9, 13, kFri), greg(13, 10, 2023), greg(13, 9, 2024)},
      {"Friday 13th from the month's start", makeRule(9, 13, kFri), greg(1, 10, 2023), greg(13, 9, 2024)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nextOccurrence(c.from, c.rule, main, &main), c.expected) << c.what;
}

TEST_F(NextOccurrenceTest, HolidayKindKeepsItsShiftAndMovesToTheNextYear) {
  HolidayRule easterMonday;
  easterMonday.dayOff = 1;
  easterMonday.kind = 'O';
  easterMonday.value = 1;
  easterMonday.lastYear = 2000;  // ignored: only the holiday's date counts
  // The shift is added to the holiday, so 1 April gives 4 April. Starting on the holiday itself
  // therefore still finds this year's date.
  RecurrenceRule rule = testing::holidayKindRule(easterMonday, 3);
  // Easter Monday 2024 is 1 April, 2025 is 21 April.
  EXPECT_EQ(nextOccurrence(greg(1, 4, 2024), rule, main, &main), greg(4, 4, 2024));
  // The start is the occurrence itself, so the answer comes from the next year: 21 April plus 3
  // days.
  EXPECT_EQ(nextOccurrence(greg(4, 4, 2024), rule, main, &main), greg(24, 4, 2025));
  EXPECT_EQ(nextOccurrence(greg(1, 1, 2024), rule, main, &main), greg(4, 4, 2024));
  rule = testing::holidayKindRule(easterMonday, -2);  // the Saturday before, moved to Friday
  rule.holidayHandling = -1;
  // Two days before 1 April is Saturday 30 March; the handling then moves it back to Friday.
  EXPECT_EQ(nextOccurrence(greg(1, 1, 2024), rule, main, &main), greg(29, 3, 2024));
}

TEST_F(NextOccurrenceTest, WithoutMainCalendarEveryDayIsAWorkingDay) {
  // 1 March 2024 is a Friday. The null pointer makes Saturday the 2nd a working day, where the
  // same rules with main give Monday the 4th.
  EXPECT_EQ(nextOccurrence(greg(1, 3, 2024), makeRule(2, 1), main, nullptr), greg(2, 3, 2024));
  EXPECT_EQ(nextOccurrence(greg(1, 3, 2024), makeRule(1, 1, 0, 0, -1), main, nullptr), greg(2, 3, 2024));
}

TEST_F(NextOccurrenceTest, HolidayHandlingStopsAtTheMainCalendarsEnd) {
  // 31 December 2399 is a Friday; nothing lies after it to move to.
  main.offDays.insert(gregorian::kMaxDayNumber);
  // The day found is off and should move later, but no later day exists: the answer is that day
  // itself and not 0.
  EXPECT_EQ(nextOccurrence(gregorian::kMaxDayNumber - 1, makeRule(1, 1, 0, 0, 1), main, &main),
            gregorian::kMaxDayNumber);
}

TEST_F(NextOccurrenceTest, AnswersZeroAtEveryEnd) {
  const DayNumber last = gregorian::kMaxDayNumber;  // 31 December 2399
  // These rows need different reasons to stop. Five working days do not fit into the last two
  // days, day 36 exists in no month and so the search itself must give up, and an interval of 0
  // never advances. In the first interval row the start is a Saturday, which the handling could
  // move to Monday, yet the answer must stay 0.
  const Case cases[] = {
      {"kind 0", makeRule(0, 1), greg(1, 3, 2024), 0},
      {"unknown kind", makeRule(11, 1), greg(1, 3, 2024), 0},
      {"start before the range", makeRule(1, 1), gregorian::kMinDayNumber - 1, 0},
      {"days past the end", makeRule(1, 1), last, 0},
      {"working days past the end", makeRule(2, 5), last - 2, 0},
      {"month past the end", makeRule(3, 1, 1), greg(15, 12, 2399), 0},
      {"working-day month past the end", makeRule(4, 1, 1), greg(15, 12, 2399), 0},
      {"week of a month past the end", makeRule(5, 1, 1, kMon), greg(15, 12, 2399), 0},
      {"weekday of a month past the end", makeRule(6, 1, 1, kMon), greg(15, 12, 2399), 0},
      {"year past the end", makeRule(7, 1, 1, 1), greg(15, 12, 2399), 0},
      {"weeks past the end", makeRule(8, 1, kMon), last - 3, 0},
      {"day 36 never exists", makeRule(9, 36, kFri), greg(1, 1, 2390), 0},
      {"interval 0", makeRule(1, 0, 0, 0, 1), greg(2, 3, 2024), 0},
      {"yearly interval 0", makeRule(7, 24, 12, 0), greg(1, 1, 2023), 0},
      {"weekday outside the week", makeRule(8, 1, 7), greg(1, 3, 2024), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nextOccurrence(c.from, c.rule, main, &main), c.expected) << c.what;
}

TEST(NextOccurrenceSystemsTest, WeeksHaveTheCalendarsLength) {
  auto french = createCalendarSystem('F');
  DayNumber start = french->toDayNumber(1, 1, 1);
  // A French week has ten days: one week on is 10 days, and two weeks plus weekday 3 are 20 + 3 =
  // 23.
  EXPECT_EQ(nextOccurrence(start, makeRule(8, 1, 0), *french, nullptr), start + 10);
  EXPECT_EQ(nextOccurrence(start, makeRule(8, 2, 3), *french, nullptr), start + 23);
}

TEST(NextOccurrenceSystemsTest, JulianYearsSkipYearZero) {
  auto julian = createCalendarSystem('J');
  // By 1 June the 1 March of year -1 has passed, so the next one belongs to year 1.
  DayNumber from = julian->toDayNumber(1, 6, -1);
  EXPECT_EQ(nextOccurrence(from, makeRule(7, 1, 3, 1), *julian, nullptr), julian->toDayNumber(1, 3, 1));
}

// Rules with any parameters, as a damaged file may hold them, in every system: each answer comes
// and is 0 or a day of the calendar.
TEST(NextOccurrenceSystemsTest, AnyParametersEndInEverySystem) {
  // The fixed seed makes a failure repeatable. The product wraps around in unsigned arithmetic,
  // which is well defined, and the shift drops the low bits, which vary least in such a generator.
  // Both limits are included in the result.
  std::uint32_t seed = 12345;
  auto random = [&seed](int low, int high) {
    seed = seed * 1103515245u + 12345u;
    return low + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(high - low + 1));
  };
  for (char letter : std::string("GEJMNHF")) {
    DaysOffCalendar cal(letter);
    for (int round = 0; round < 300; ++round) {
      RecurrenceRule r = testing::testRule(random(0, 11), random(-40, 40), random(-40, 40), random(-12, 12),
                                           random(-1, 1), -1, letter);
      // Every third round uses the whole 16-bit range for the first parameter, to provoke very
      // large and negative intervals.
      if (round % 3 == 0) r.a = static_cast<std::int16_t>(random(-32768, 32767));
      // A holiday rule carries a packed holiday in its parameters, so it is rebuilt with a random
      // holiday and shift instead of keeping plain numbers.
      if (r.recurrenceKind == kRuleHoliday) {
        HolidayRule h = testing::holidayRule("AODWSFHMN"[random(0, 8)], random(-400, 400));
        r = testing::holidayKindRule(h, random(-99, 99), letter);
      }
      // The start may lie up to five days outside the calendar at either end.
      DayNumber from = random(cal.minDayNumber() - 5, cal.maxDayNumber() + 5);
      DayNumber next = nextOccurrence(from, r, cal, &cal);
      EXPECT_TRUE(next == 0 || cal.isDayNumberValid(next)) << letter << " kind " << int(r.recurrenceKind);
    }
  }
}

}  // namespace
}  // namespace q4
