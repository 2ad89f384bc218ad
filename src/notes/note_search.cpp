#include "notes/note_search.h"

#include "notes/note_texts.h"

namespace q4 {

char upperAnsi(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
  // à..þ without ÷ (0xF7), and the three small letters of 0x9A..0x9E and ÿ.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return c;
  }
}

std::size_t findInNote(std::string_view text, std::size_t from, std::string_view needle, bool caseSensitive) {
  if (needle.empty() || from > text.size() || needle.size() > text.size() - from) return std::string_view::npos;
  if (caseSensitive) return text.find(needle, from);
  const std::size_t last = text.size() - needle.size();
  for (std::size_t i = from; i <= last; ++i) {
    std::size_t k = 0;
    while (k < needle.size() && upperAnsi(text[i + k]) == upperAnsi(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

std::string notFoundText(std::string_view searchText) {
  return "\"" + std::string(searchText.substr(0, 60)) + kTextNotFoundSuffix;
}

}  // namespace q4
