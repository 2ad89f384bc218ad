/*
 * Pins down how a recurrence rule is stored: 17 bytes with the wider numbers in little-endian
 * order, or the same bytes as 34 hex digits. Rules are built field by field, encoded, compared
 * byte for byte and decoded again, so a moved field or a changed width shows up. For a holiday
 * rule, the holiday's own bytes take the place of the ordinary parameters.
 */
#include "recurrence/recurrence_rule.h"

#include <gtest/gtest.h>

namespace q4 {
namespace {

TEST(RecurrenceRuleTest, FieldsSitAtTheirOffsets) {
  RecurrenceRule r;
  r.calendarLetter = 'G';
  r.remainingCount = -1;
  r.holidayHandling = 1;
  r.recurrenceKind = kRuleMonthWeek;
  r.a = 0x0102;
  r.b = -2;
  r.c = 0x0304;
  r.macroStart = 2451545;  // 0x00256859
  r.reserved = 0x7F;
  RuleBytes expected = {'G',  0xFF, 0xFF, 0x01, 0x00, 0x05, 0x02, 0x01, 0xFE,
                        0xFF, 0x04, 0x03, 0x59, 0x68, 0x25, 0x00, 0x7F};
  EXPECT_EQ(encodeRule(r), expected);
  EXPECT_EQ(decodeRule(expected.data()), r);
  EXPECT_EQ(ruleToHex(r), "47FFFF0100050201FEFF0403596825007F");
}

TEST(RecurrenceRuleTest, EveryByteSurvivesARoundTrip) {
  RuleBytes bytes;
  // The last run goes from 239 to 239 + 16 = 255, so the highest byte value is reached without
  // wrapping.
  for (int start : {0, 100, 239}) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(start + i);
    EXPECT_EQ(encodeRule(decodeRule(bytes.data())), bytes);
  }
}

TEST(RecurrenceRuleTest, HolidayCopyKeepsTheShiftInPlaceOfFirstYear) {
  // Easter Monday as a day off: dayOff 1, firstYear 1990, lastYear 0, 'O', value 1, weekday 0.
  RuleHolidayBytes easterMonday = {1, 0xC6, 0x07, 0, 0, 'O', 1, 0, 0, 0, 0};
  RecurrenceRule r;
  r.recurrenceKind = kRuleHoliday;
  // The shift -3 is 0xFFFD and is stored as FD FF over the year bytes C6 07. The copy begins at
  // rule byte 6, so holiday byte 5, the 'O', lands at rule byte 11.
  setRuleHoliday(r, easterMonday, -3);
  EXPECT_EQ(ruleHolidayShift(r), -3);
  RuleHolidayBytes stored = ruleHolidayBytes(r);
  EXPECT_EQ(stored[0], 1);
  EXPECT_EQ(stored[1], 0xFD);
  EXPECT_EQ(stored[2], 0xFF);
  EXPECT_EQ(stored[5], 'O');
  EXPECT_EQ(stored[6], 1);
  RuleBytes bytes = encodeRule(r);
  EXPECT_EQ(bytes[6], 1);
  EXPECT_EQ(bytes[11], 'O');
}

TEST(RecurrenceRuleTest, HexNeedsExactlyThirtyFourHexDigits) {
  // Lower case digits pass; 33 digits, 35 digits and a G among 34 are refused.
  EXPECT_TRUE(ruleFromHex("47ffff0100050201feff0403596825007f").has_value());
  EXPECT_FALSE(ruleFromHex("47FFFF0100050201FEFF0403596825007").has_value());
  EXPECT_FALSE(ruleFromHex("47FFFF0100050201FEFF0403596825007FF0").has_value());
  EXPECT_FALSE(ruleFromHex("47FFFF0100050201FEFF04035968250G7F").has_value());
}

TEST(RecurrenceRuleTest, LiveMeansAKindAndACountLeft) {
  RecurrenceRule r;
  r.recurrenceKind = kRuleDays;
  r.remainingCount = -1;
  EXPECT_TRUE(isRuleLive(r));
  r.remainingCount = 0;
  EXPECT_FALSE(isRuleLive(r));
  r.remainingCount = 3;
  r.recurrenceKind = kRuleNone;
  EXPECT_FALSE(isRuleLive(r));
}

}  // namespace
}  // namespace q4
