// The 17 stored bytes of a resubmission rule as the exchange formats build them: Gregorian
// calendar letter, the remaining count, the holiday handling, the kind and its parameters A, B
// and C at offsets 6, 8 and 10; macro start and reserved byte 0.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bytes.h"

namespace q4 {

using StoredRule = std::array<std::uint8_t, 17>;

inline StoredRule storedRule(int kind, int a, int b, int c, int holiday = 0, int count = -1) {
  StoredRule r{};
  r[0] = 'G';
  putI16(&r[1], static_cast<std::int16_t>(count));
  putI16(&r[3], static_cast<std::int16_t>(holiday));
  r[5] = static_cast<std::uint8_t>(kind);
  putI16(&r[6], static_cast<std::int16_t>(a));
  putI16(&r[8], static_cast<std::int16_t>(b));
  putI16(&r[10], static_cast<std::int16_t>(c));
  return r;
}

}  // namespace q4
