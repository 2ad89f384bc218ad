// The holiday rule record and its evaluation per calendar system; see holiday_rule.h.
#include "calendar/holiday_rule.h"

#include "platform/bytes.h"

namespace q4 {

// The caller must supply all 11 bytes. Fields are fetched one at a time by offset because the
// 16-bit years start at the odd offsets 1 and 3, where the struct's aligned members cannot lie.
HolidayRule decodeHolidayRule(const std::uint8_t* bytes) {
  HolidayRule rule;
  rule.dayOff = getU8(bytes + 0);
  rule.firstYear = getI16(bytes + 1);
  rule.lastYear = getI16(bytes + 3);
  rule.kind = static_cast<char>(getU8(bytes + 5));
  rule.value = getI16(bytes + 6);
  rule.reserved = {bytes[8], bytes[9]};
  rule.weekday = getU8(bytes + 10);
  return rule;
}

void encodeHolidayRule(const HolidayRule& rule, std::uint8_t* bytes) {
  putU8(bytes + 0, rule.dayOff);
  putI16(bytes + 1, rule.firstYear);
  putI16(bytes + 3, rule.lastYear);
  putU8(bytes + 5, static_cast<std::uint8_t>(rule.kind));
  putI16(bytes + 6, rule.value);
  // Copied unchanged so that a decoded rule encodes to the same bytes again.
  bytes[8] = rule.reserved[0];
  bytes[9] = rule.reserved[1];
  putU8(bytes + 10, rule.weekday);
}

// Shares the pointer overload, so the layout is written in one place.
std::array<std::uint8_t, kHolidayRuleSize> encodeHolidayRule(const HolidayRule& rule) {
  std::array<std::uint8_t, kHolidayRuleSize> bytes{};
  encodeHolidayRule(rule, bytes.data());
  return bytes;
}

}  // namespace q4
