/*
 * Pins down the German sentence that describes a recurrence rule, compared byte by byte in
 * Latin-1. Each text is built from a phrase for the rule's kind, the holiday handling in
 * parentheses, the remaining count and the calendar letter. The calendar passed in supplies
 * weekday and holiday names and turns day numbers into dates; with a null pointer the description
 * falls back to plain numbers. The clock matters too, because dates of yearly holidays depend on
 * the current year.
 */
#include "recurrence/describe_rule.h"

#include <gtest/gtest.h>

#include "rule_test_calendars.h"

namespace q4 {
namespace {

using testing::greg;
using testing::holidayRule;

// Shorthand whose defaults give the common tail: handling 0 reads "(exakt)", count -1 reads
// "unbegrenzt" and the letter is G.
RecurrenceRule rule(int kind, int a, int b = 0, int c = 0, int handling = 0, int count = -1, char letter = 'G') {
  return testing::testRule(kind, a, b, c, handling, count, letter);
}
using testing::holidayKindRule;

struct Case {
  RecurrenceRule rule;
  const char* text;
};

class DescribeRuleTest : public ::testing::Test {
 protected:
  FixedClock clock{greg(15, 6, 2024)};  // a leap year
  std::unique_ptr<CalendarDefinition> german = testing::germanDefinition(clock);
};

TEST_F(DescribeRuleTest, EveryKindWithAGermanCalendar) {
  // The parameters change their meaning with the kind. Kind 7 takes day, month and interval in
  // years, so 24, 12, 1 is every year on 24. 12., while kind 5 takes months, week and weekday.
  // Weekdays count from 0 for Monday, and a negative position counts from the end: -2 becomes
  // "2.letzten". A count of 0 is still printed, as "0 Mal".
  const Case cases[] = {
      {rule(1, 1), "Jeden 1. Tag (exakt)   unbegrenzt G"},
      {rule(2, 3, 0, 0, 1, 10), "Jeden 3. Werktag (Werktag danach)  10 Mal G"},
      {rule(3, 1, -1), "Jeden 1. Monat am 1.letzten (exakt)   unbegrenzt G"},
      {rule(4, 2, 3), "Jeden 2. Monat am 3. Werktag (exakt)   unbegrenzt G"},
      {rule(4, 1, -2, 0, -1, 0), "Jeden 1. Monat am 2.letzten Werktag (Werktag davor)  0 Mal G"},
      {rule(5, 1, 2, 0), "Jeden 1. Monat, 2. Woche Mo. (exakt)   unbegrenzt G"},
      {rule(5, 3, -1, 6), "Jeden 3. Monat, 1.letzten Woche So. (exakt)   unbegrenzt G"},
      {rule(6, 1, 1, 4), "Jeden 1. Monat am 1. Fr. (exakt)   unbegrenzt G"},
      {rule(7, 24, 12, 1), "Jedes 1. Jahr am 24. 12. (exakt)   unbegrenzt G"},
      {rule(8, 2, 0), "Alle 2 Wochen Montag. (exakt)   unbegrenzt G"},
      {rule(9, 13, 4), "Wenn Freitag auf den 13. f\xe4llt (exakt)   unbegrenzt G"},
      {holidayKindRule(holidayRule('O', 1), 3), "3 Tag(e) nach Ostermontag (exakt)   unbegrenzt G"},
      {holidayKindRule(holidayRule('O', -2), -1), "1 Tag(e) vor Karfreitag (exakt)   unbegrenzt G"},
      {holidayKindRule(holidayRule('D', 1), 0), "Neujahr (exakt)   unbegrenzt G"},
  };
  for (const Case& c : cases) EXPECT_EQ(describeRule(c.rule, german.get()), c.text);
}

TEST_F(DescribeRuleTest, KindZeroHasNoTail) {
  // Handling 1 and count 3 are set here to show that kind 0 drops them, with or without a
  // calendar.
  EXPECT_EQ(describeRule(rule(0, 5, 0, 0, 1, 3), german.get()), "keine Wiedervorlage");
  EXPECT_EQ(describeRule(rule(0, 0), nullptr), "keine Wiedervorlage");
}

TEST_F(DescribeRuleTest, WithoutTheRulesCalendarTheTagFormsAreUsed) {
  // The fallback differs by kind: kind 5 prints weekday 0 as "Tag1", counted from one, kind 6
  // leaves the name blank, and kinds 8 and 9 print the number without its sign, so -3 reads "Tag
  // 3".
  const Case cases[] = {
      {rule(5, 1, 2, 0, 0, -1, 'H'), "Jeden 1. Monat, 2. Woche Tag1 (exakt)   unbegrenzt H"},
      {rule(6, 1, 1, 4, 0, -1, 'H'), "Jeden 1. Monat am 1.  (exakt)   unbegrenzt H"},
      {rule(8, 2, -3, 0, 0, -1, 'H'), "Alle 2 Wochen Tag 3 (exakt)   unbegrenzt H"},
      {rule(9, 13, 4, 0, 0, -1, 'H'), "Wenn Tag 4 auf den 13. f\xe4llt (exakt)   unbegrenzt H"},
  };
  for (const Case& c : cases) EXPECT_EQ(describeRule(c.rule, nullptr), c.text);
}

TEST_F(DescribeRuleTest, HolidayNotInTheListIsDescribedFromItsRule) {
  struct HolidayCase {
    HolidayRule holiday;
    int shift;
    char letter;
    bool withCalendar;
    const char* text;
  };
  // With a calendar but no matching entry the holiday's name stays empty and its derivation
  // follows in parentheses, hence the leading or doubled blank. Day 130 of a common year is 10 May
  // (120 days to the end of April), and weekday 6 is Sunday; without the calendar both remain
  // numbers.
  const HolidayCase cases[] = {
      {holidayRule('A', -11), 0, 'G', true, " (11 Tag(e) vor 1. Advent)"},
      {holidayRule('O', 39), 2, 'G', true, "2 Tag(e) nach  (39 Tag(e) nach Ostersonntag)"},
      {holidayRule('O', 0), 0, 'G', false, "Ostersonntag"},
      {holidayRule('S', 0), 0, 'G', true, "Schalttag"},
      {holidayRule('S', 366), 0, 'F', false, "366. Schalttag"},
      // Day 60 of a common year: the current year 2024 is a leap year, so 2025 counts.
      {holidayRule('D', 60), 0, 'G', true, "1.3."},
      {holidayRule('D', 60), 0, 'G', false, "60. Tag"},
      {holidayRule('D', 359), 0, 'M', false, "chr. 359. Tag"},
      {holidayRule('W', 130, 1, 0, 0, 6), 0, 'G', true, "am 1. Sonntag ab dem 10.5."},
      {holidayRule('W', 130, 1, 0, 0, 6), 0, 'G', false, "am 1. Tag 6 ab dem 130. Tag des Jahres"},
      {holidayRule('H', 15), 0, 'H', false, "15. Tag"},
  };
  for (const HolidayCase& c : cases) {
    RecurrenceRule r = holidayKindRule(c.holiday, c.shift, c.letter);
    std::string tail = std::string(" (exakt)   unbegrenzt ") + c.letter;
    EXPECT_EQ(describeRule(r, c.withCalendar ? german.get() : nullptr), c.text + tail) << c.text;
  }
}

TEST_F(DescribeRuleTest, ChristianDatesOfOtherCalendarsAreGregorian) {
  auto islamic = testing::germanDefinition(clock, 'M');
  // Day 358 of a common year is 24 December. The D rule is marked "chr." because it counts in the
  // Gregorian year, while the M rule below gives a plain date.
  RecurrenceRule r = holidayKindRule(holidayRule('D', 358), 0, 'M');
  EXPECT_EQ(describeRule(r, islamic.get()), "chr. 24.12. (exakt)   unbegrenzt M");
  r = holidayKindRule(holidayRule('M', 1), 0, 'M');
  EXPECT_EQ(describeRule(r, islamic.get()), "1.1. (exakt)   unbegrenzt M");
}

TEST_F(DescribeRuleTest, UnknownHolidayHandlingLeavesTheParenthesesEmpty) {
  // Handling 5 is outside -1, 0 and 1; the rest of the sentence, including the count of 7, must be
  // unaffected.
  EXPECT_EQ(describeRule(rule(1, 2, 0, 0, 5, 7), german.get()), "Jeden 2. Tag ()  7 Mal G");
}

}  // namespace
}  // namespace q4
