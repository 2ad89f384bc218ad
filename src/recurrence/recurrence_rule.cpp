/*
 * Converts a rule between its struct and the packed bytes kept in appointment records, and between
 * those bytes and hex text. The byte form is the common ground: the hex and holiday functions go
 * through encodeRule and decodeRule, so a change of offset must be made in both. Bytes from 6 on
 * have two readings, as the fields a to reserved or as a packed holiday.
 */
#include "recurrence/recurrence_rule.h"

#include <algorithm>

#include "platform/bytes.h"

namespace q4 {

// Fields are read one by one because the layout has no padding: the 16-bit count starts at odd
// offset 1. The caller must supply 17 readable bytes; neither length nor values are checked.
RecurrenceRule decodeRule(const std::uint8_t* p) {
  RecurrenceRule r;
  r.calendarLetter = static_cast<char>(getU8(p + 0));
  r.remainingCount = getI16(p + 1);
  r.holidayHandling = getI16(p + 3);
  r.recurrenceKind = getU8(p + 5);
  r.a = getI16(p + 6);
  r.b = getI16(p + 8);
  r.c = getI16(p + 10);
  r.macroStart = getI32(p + 12);
  r.reserved = getU8(p + 16);
  return r;
}

void encodeRule(const RecurrenceRule& r, std::uint8_t* p) {
  putU8(p + 0, static_cast<std::uint8_t>(r.calendarLetter));
  putI16(p + 1, r.remainingCount);
  putI16(p + 3, r.holidayHandling);
  putU8(p + 5, r.recurrenceKind);
  putI16(p + 6, r.a);
  putI16(p + 8, r.b);
  putI16(p + 10, r.c);
  putI32(p + 12, r.macroStart);
  putU8(p + 16, r.reserved);
}

RuleBytes encodeRule(const RecurrenceRule& rule) {
  RuleBytes bytes{};
  encodeRule(rule, bytes.data());
  return bytes;
}

RuleHolidayBytes ruleHolidayBytes(const RecurrenceRule& rule) {
  RuleBytes bytes = encodeRule(rule);
  RuleHolidayBytes holiday{};
  std::copy(bytes.begin() + 6, bytes.end(), holiday.begin());
  return holiday;
}

// The shift lies in bytes 7 and 8, across the second byte of a and the first of b, so it can only
// be read from the encoded form. RuleWalk::holiday gets the same value as the decoded holiday's
// firstYear.
std::int16_t ruleHolidayShift(const RecurrenceRule& rule) {
  RuleBytes bytes = encodeRule(rule);
  return getI16(bytes.data() + 7);
}

// The shift must be written after the copy, which would overwrite it. a, b, c, macroStart and
// reserved are all replaced; recurrenceKind is left for the caller to set.
void setRuleHoliday(RecurrenceRule& rule, const RuleHolidayBytes& holiday, std::int16_t shift) {
  RuleBytes bytes = encodeRule(rule);
  std::copy(holiday.begin(), holiday.end(), bytes.begin() + 6);
  putI16(bytes.data() + 7, shift);
  rule = decodeRule(bytes.data());
}

std::string ruleToHex(const RecurrenceRule& rule) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::uint8_t b : encodeRule(rule)) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// Takes digits of either case, and one bad digit or a wrong length rejects the whole text. "2F"
// gives 2 * 16 + 15 = 47, the byte ruleToHex writes as "2F". Field values are not checked.
std::optional<RecurrenceRule> ruleFromHex(std::string_view hex) {
  if (hex.size() != 2 * RecurrenceRule::kSize) return std::nullopt;
  auto nibble = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  RuleBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return decodeRule(bytes.data());
}

}  // namespace q4
