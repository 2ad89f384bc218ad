// The fifteen built-in word lists of the German hyphenation rules, in their stored form:
// uppercase Windows-1252 entries separated by single blanks, closed by a blank and the end
// marker 0xFF. Entries are grouped by first character in ascending code order (a search stops
// at the first entry whose first character is greater than the text's), and within a group the
// order decides which entry wins, so the lists must keep exactly this order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace q4::word_lists {

constexpr char kEndMarker = '\xFF';

// A list in its stored form, with the result of the early stop worked out in advance: for a
// text character c, a search from the list's start can only succeed at the entries in
// [searchFrom[c], searchTo[c]), because every entry before searchFrom[c] has another first
// character and the search stops at searchTo[c] (the first entry whose first character is
// greater than c, or the end marker).
struct WordList {
  std::string_view entries;
  std::array<std::uint16_t, 256> searchFrom;
  std::array<std::uint16_t, 256> searchTo;
};

extern const WordList noPrefixWords;
extern const WordList repeatablePrefixes;
extern const WordList wordStems;
extern const WordList breakAfter5;
extern const WordList breakAfter4;
extern const WordList breakAfter3;
extern const WordList breakAfter2;
extern const WordList diphthongs;
extern const WordList splitVowelPairs;
extern const WordList onsetClusters;
extern const WordList codaClusters;
extern const WordList syllableEnds;
extern const WordList secondParts;
extern const WordList firstParts;
extern const WordList noOnsetAt;

}  // namespace q4::word_lists
