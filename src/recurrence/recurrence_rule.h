// The resubmission rule ("Wiedervorlage") that every appointment record carries: its 17-byte
// stored form, its ten kinds and the accessors for the kind-10 holiday copy. The rule is a plain
// value; the arithmetic on it lives in next_occurrence.h, the wording in describe_rule.h.
//
// Stored layout (little-endian, signed unless noted):
//   0  1  calendarLetter   type letter of the main calendar when the rule was set
//   1  2  remainingCount   resubmissions still to come; -1 unlimited, 0 used up
//   3  2  holidayHandling  0 nothing, -1 working day before, 1 working day after
//   5  1  recurrenceKind   0 none, 1..10
//   6  2  A, 8 2 B, 10 2 C parameters per kind
//  12  4  macroStart       DayNumber, start date of the text macros (kinds 1..9)
//  16  1  reserved
// Kind 10 keeps an 11-byte HolidayRule in bytes 6..16 instead, with the holiday's firstYear
// (bytes 7 and 8) replaced by the shift in days. Every stored byte belongs to exactly one field
// below, so decoding and encoding give back the same 17 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace q4 {

enum RecurrenceKind : std::uint8_t {
  kRuleNone = 0,
  kRuleDays = 1,            // every n days
  kRuleWorkingDays = 2,     // every n working days
  kRuleMonthDay = 3,        // every n months on day d
  kRuleMonthWorkingDay = 4, // every n months on the d-th working day
  kRuleMonthWeek = 5,       // every n months, week w, weekday x
  kRuleMonthWeekday = 6,    // every n months, the d-th weekday x
  kRuleYearly = 7,          // every n years on a day and month
  kRuleWeekly = 8,          // every n weeks on weekday x
  kRuleDateWeekday = 9,     // when day d of a month falls on weekday x
  kRuleHoliday = 10,        // s days from a holiday
};

struct RecurrenceRule {
  static constexpr std::size_t kSize = 17;

  char calendarLetter = 0;
  std::int16_t remainingCount = 0;
  std::int16_t holidayHandling = 0;
  std::uint8_t recurrenceKind = kRuleNone;
  std::int16_t a = 0;
  std::int16_t b = 0;
  std::int16_t c = 0;
  std::int32_t macroStart = 0;
  std::uint8_t reserved = 0;

  bool operator==(const RecurrenceRule&) const = default;
};

using RuleBytes = std::array<std::uint8_t, RecurrenceRule::kSize>;
// The bytes of a HolidayRule as kept inside a kind-10 rule (rule bytes 6..16).
using RuleHolidayBytes = std::array<std::uint8_t, 11>;

RecurrenceRule decodeRule(const std::uint8_t* bytes);
void encodeRule(const RecurrenceRule& rule, std::uint8_t* bytes);
RuleBytes encodeRule(const RecurrenceRule& rule);

// A rule is live when it still produces resubmissions: a kind, and a count that is not used up.
inline bool isRuleLive(const RecurrenceRule& rule) {
  return rule.recurrenceKind != kRuleNone && rule.remainingCount != 0;
}

// Kind 10: the holiday copy (rule bytes 6..16, with the shift where the holiday's firstYear
// would be), the shift itself, and storing a holiday with its shift.
RuleHolidayBytes ruleHolidayBytes(const RecurrenceRule& rule);
std::int16_t ruleHolidayShift(const RecurrenceRule& rule);
void setRuleHoliday(RecurrenceRule& rule, const RuleHolidayBytes& holiday, std::int16_t shift);

// The 34 hex digits of the stored bytes, and back (either letter case; nothing else allowed).
std::string ruleToHex(const RecurrenceRule& rule);
std::optional<RecurrenceRule> ruleFromHex(std::string_view hex);

}  // namespace q4
