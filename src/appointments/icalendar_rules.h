// The translation between resubmission rules (the 17 stored bytes) and iCalendar RRULEs. Only
// what says the same dates both ways is translated exactly: every n days, monthly on a day or
// on the d-th weekday, yearly on a day, weekly on a weekday, a day of the month on a weekday,
// all without holiday handling and in the Gregorian reckoning, and with the appointment's own
// date on the rule's pattern. Working days, weeks of a month and holidays have no RRULE form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "appointments/exchange_rule.h"

namespace q4 {

// The RRULE value (without "RRULE:") of a rule for an appointment on `start`, with COUNT for a
// limited rule (the appointment itself is the first instance); none when the rule says no
// dates (kind 0, used up) or cannot be said exactly.
std::optional<std::string> rruleOfRule(const StoredRule& rule, std::int32_t start);

enum class RuleMapping { exact, approximate, none };

struct MappedRule {
  RuleMapping mapping = RuleMapping::none;
  StoredRule rule{};  // calendar letter 'G', holiday handling 0, macro start 0
};

// The rule of an RRULE value for an event on `start` (a Gregorian DayNumber). COUNT and UNTIL
// give the remaining count (UNTIL by counting the instances); without them it is unlimited.
// `approximate` when the rule kind gives nearly the same dates (for instance monthly on the
// 31st, where the rule takes the last day of shorter months and the RRULE skips them).
MappedRule ruleOfRrule(const std::string& rrule, std::int32_t start);

}  // namespace q4
