/*
 * Checks how a recurrence rule finds its calendar by letter in the loaded list, and how its
 * occurrences are listed from there. A loaded definition is handed out itself; a known letter
 * without one yields a temporary system, and an unknown letter an empty result, which ends in an
 * empty list of occurrences.
 */
#include "recurrence/calendar_for_rule.h"

#include <gtest/gtest.h>

#include "rule_test_calendars.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::greg;

TEST(CalendarForRuleTest, TheLastLoadedDefinitionOfTheLetterElseATemporarySystem) {
  FixedClock clock{greg(1, 6, 2023)};
  CalendarList calendars;
  CalendarDefinition& first = calendars.addCalendar(testing::germanDefinition(clock));
  CalendarDefinition& second = calendars.addCalendar(testing::germanDefinition(clock));
  second.setFileName("/DATA/ZWEI.VR3"_path);
  calendars.addCalendar(testing::germanDefinition(clock, 'J'));

  // Two definitions share the letter G: the one added later wins, and the J definition added after
  // both is passed over.
  RuleCalendar g = calendarForRule(testing::testRule(1, 1, 0, 0, 0, -1, 'G'), calendars);
  EXPECT_EQ(g.definition(), &second);
  EXPECT_NE(g.definition(), &first);
  EXPECT_FALSE(g.isTemporary());

  RuleCalendar h = calendarForRule(testing::testRule(1, 1, 0, 0, 0, -1, 'H'), calendars);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h.isTemporary());
  EXPECT_EQ(h.definition(), nullptr);
  EXPECT_EQ(h->typeLetter(), 'H');

  EXPECT_FALSE(calendarForRule(testing::testRule(1, 1, 0, 0, 0, -1, 'X'), calendars));
}

TEST(CalendarForRuleTest, OccurrencesEndWhereTheRuleEnds) {
  CalendarList calendars;
  RecurrenceRule daily = testing::testRule(1, 1);
  // The start day itself is not listed, so three days before the calendar's end just three of the
  // ten requested days remain.
  EXPECT_EQ(occurrencesOf(daily, gregorian::kMaxDayNumber - 3, 10, calendars),
            (std::vector<DayNumber>{gregorian::kMaxDayNumber - 2, gregorian::kMaxDayNumber - 1,
                                    gregorian::kMaxDayNumber}));
  EXPECT_EQ(occurrencesOf(daily, greg(1, 3, 2024), 2, calendars),
            (std::vector<DayNumber>{greg(2, 3, 2024), greg(3, 3, 2024)}));
  EXPECT_TRUE(occurrencesOf(testing::testRule(1, 1, 0, 0, 0, -1, 'X'), greg(1, 3, 2024), 2, calendars).empty());
}

}  // namespace
}  // namespace q4
