// Every valid day of every calendar system, walked from the first to the last: the date of a
// DayNumber converts back to it, is a valid date, and the next day is the next date; the days
// beyond both ends are no valid dates.
#include <gtest/gtest.h>

#include "calendar/calendar_system.h"
#include "platform/clock.h"

namespace q4 {
namespace {

class EveryDay : public ::testing::TestWithParam<char> {};

TEST_P(EveryDay, ConvertsBackAndFollowsOnByOneDate) {
  FixedClock clock(2451545);
  auto system = createCalendarSystem(GetParam(), clock);
  ASSERT_NE(system, nullptr);
  const CalendarSystem& s = *system;
  const int perWeek = s.weekdaysPerWeek();
  const int maxWeek = s.isWestern() || s.family() == CalendarFamily::islamic ? 53 : 60;

  CalendarDate date = s.fromDayNumber(s.minDayNumber());
  int previousWeekday = -1;
  for (DayNumber n = s.minDayNumber(); n <= s.maxDayNumber(); ++n) {
    CalendarDate converted = s.fromDayNumber(n);
    ASSERT_EQ(converted, date) << "walked date differs at " << n;
    ASSERT_TRUE(s.isDateValid(date)) << n;
    ASSERT_EQ(s.dayNumberOf(date), n);
    int dayOfYear = s.dayOfYear(date.day, date.month, date.year);
    ASSERT_EQ(s.fromDayOfYear(dayOfYear, date.year), date) << n;
    int weekday = s.weekday(date.day, date.month, date.year);
    ASSERT_GE(weekday, 0);
    ASSERT_LT(weekday, perWeek);
    if (previousWeekday >= 0 && date.day != 1 && perWeek == 10) {
      ASSERT_EQ(weekday, (previousWeekday + 1) % perWeek) << n;
    } else if (perWeek == 7) {
      ASSERT_EQ(weekday, n % 7) << n;
    }
    previousWeekday = weekday;
    if (date.day == 1 || date.day == 15) {  // the week needs a few conversions: sample it
      int week = s.weekNumber(date.day, date.month, date.year);
      ASSERT_GE(week, 1) << n;
      ASSERT_LE(week, maxWeek) << n;
    }
    if (n < s.maxDayNumber()) {
      ASSERT_TRUE(s.nextDay(date)) << n;
    }
  }
  // The walk back from the last day meets the first one again.
  CalendarDate back = s.fromDayNumber(s.maxDayNumber());
  for (DayNumber n = s.maxDayNumber(); n > s.minDayNumber(); --n) {
    ASSERT_TRUE(s.previousDay(back)) << n;
  }
  EXPECT_EQ(back, s.fromDayNumber(s.minDayNumber()));
  // The days just outside the range are no dates, even where their year is a valid one.
  EXPECT_FALSE(s.isDateValid(s.fromDayNumber(s.minDayNumber() - 1)));
  EXPECT_FALSE(s.isDateValid(s.fromDayNumber(s.maxDayNumber() + 1)));
  EXPECT_TRUE(s.isYearValid(s.fromDayNumber(s.minDayNumber()).year));
  EXPECT_TRUE(s.isYearValid(s.fromDayNumber(s.maxDayNumber()).year));
  EXPECT_EQ(s.fromDayNumber(s.minDayNumber()).year, s.minYear());
  EXPECT_EQ(s.fromDayNumber(s.maxDayNumber()).year, s.maxYear());
}

INSTANTIATE_TEST_SUITE_P(AllSystems, EveryDay, ::testing::Values('G', 'E', 'J', 'M', 'N', 'H', 'F'),
                         [](const ::testing::TestParamInfo<char>& letter) {
                           return std::string(1, letter.param);
                         });

}  // namespace
}  // namespace q4
