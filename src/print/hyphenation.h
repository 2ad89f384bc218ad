// German hyphenation of a single word in the traditional orthography ('st' stays together,
// 'ck' is divided as 'k-k' by the line breaker). Syllable boundaries come from fixed rules and
// the built-in word lists; the word is analysed letter run by letter run on an uppercased copy.
//
// Contract: hyphenateWord never allocates. It looks at the first kMaxWordLength characters of the
// word (Windows-1252 bytes) and answers at most kMaxBreaks positions, ascending. A position p
// means a break before the word's p-th character (counted from 1), so the first part is
// characters 1 .. p-1. Every part of a divided letter run has at least two letters, and runs of
// fewer than four letters are never divided.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace q4 {

constexpr std::size_t kMaxWordLength = 255;

// A count and up to 40 one-byte positions, the fixed-size result of hyphenateWord.
struct BreakList {
  static constexpr std::size_t kMaxBreaks = 40;

  std::uint8_t count = 0;
  std::array<std::uint8_t, kMaxBreaks> positions{};

  std::span<const std::uint8_t> view() const { return {positions.data(), count}; }
};

BreakList hyphenateWord(std::string_view word);

}  // namespace q4
