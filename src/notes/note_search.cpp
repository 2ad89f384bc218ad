/*
 * Plain substring search over a note's bytes. An exact search goes to the library's find;
 * otherwise each start is tried with both sides passed through upperAnsi.
 */
#include "notes/note_search.h"

#include "notes/note_texts.h"
#include "platform/codepage.h"

namespace q4 {

std::size_t findInNote(std::string_view text, std::size_t from, std::string_view needle, bool caseSensitive) {
  // Testing `from` first keeps the unsigned subtraction from wrapping.
  if (needle.empty() || from > text.size() || needle.size() > text.size() - from) return std::string_view::npos;
  if (caseSensitive) return text.find(needle, from);
  // Last possible start, inclusive: 10 bytes and a needle of 3 give 7.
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
