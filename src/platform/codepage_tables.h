// The raw character tables behind codepage.h.
#pragma once
#include <cstdint>

namespace q4::codepage_tables {
extern const std::uint8_t kAnsiToOem[256];
extern const std::uint8_t kOemToAnsi[256];
extern const std::uint16_t kAnsiToUnicode[256];
extern const std::uint16_t kOemToUnicode[256];
}  // namespace q4::codepage_tables
