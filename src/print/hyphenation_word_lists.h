// The fifteen built-in word lists of the German hyphenation rules, in their stored form:
// uppercase Windows-1252 entries separated by single blanks, closed by a blank and the end
// marker 0xFF. Entries are grouped by first character in ascending code order (a search stops
// at the first entry whose first character is greater than the text's), and within a group the
// order decides which entry wins, so the lists must keep exactly this order.
#pragma once

#include <string_view>

namespace q4::word_lists {

constexpr char kEndMarker = '\xFF';

extern const std::string_view noPrefixWords;
extern const std::string_view repeatablePrefixes;
extern const std::string_view wordStems;
extern const std::string_view breakAfter5;
extern const std::string_view breakAfter4;
extern const std::string_view breakAfter3;
extern const std::string_view breakAfter2;
extern const std::string_view diphthongs;
extern const std::string_view splitVowelPairs;
extern const std::string_view onsetClusters;
extern const std::string_view codaClusters;
extern const std::string_view syllableEnds;
extern const std::string_view secondParts;
extern const std::string_view firstParts;
extern const std::string_view noOnsetAt;

}  // namespace q4::word_lists
