#include "print/line_breaking.h"

#include <algorithm>
#include <cstring>

#include "print/hyphenation.h"

namespace q4 {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The text as a NUL-terminated string would read: NUL from the end of the view on.
char charAt(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

}  // namespace

bool atEndOfText(std::string_view text, std::size_t cursor) { return charAt(text, cursor) == '\0'; }

TakenLine takeLine(WidthMeasure measure, std::string_view text, std::size_t& cursor, int width, bool hyphenate,
                   std::span<char> line) {
  TakenLine result;
  const std::size_t start = cursor;

  if (charAt(text, start) == kCr) {
    // A run of empty lines gives one empty line.
    std::size_t i = start;
    while (charAt(text, i) == kCr || charAt(text, i) == kLf) ++i;
    cursor = i;
    result.endOfParagraph = true;
    return result;
  }
  if (charAt(text, start) == '\0' || line.empty()) return result;

  auto copyLine = [&](std::size_t count) {
    std::memcpy(line.data(), text.data() + start, count);
    result.length = count;
  };

  // The scan looks at the character after the n measured ones, so the last character before a
  // NUL, a CR or a blank is taken even when it overhangs the column.
  const std::size_t capacity = line.size();
  std::size_t n = 0;
  std::size_t lastBlank = 0;  // 0: no blank met
  char ch;
  for (;;) {
    ++n;
    ch = charAt(text, start + n);
    if (ch == ' ') {
      lastBlank = n;
      ++result.gapCount;
    }
    if (ch == '\0' || ch == kCr) break;
    if (n >= capacity || measure(text.substr(start, n)) > width) break;
  }

  if (ch == '\0') {
    copyLine(n);
    cursor = start + n;
    return result;
  }
  if (ch == ' ') {
    copyLine(n);
    cursor = start + n + 1;
    return result;
  }
  if (ch == kCr) {
    copyLine(n);
    cursor = start + n + 1;
    if (charAt(text, cursor) == kLf) ++cursor;
    result.endOfParagraph = true;
    return result;
  }

  // A word does not fit. It begins after the last blank and runs to the next blank or the end
  // of the text, across a CR if need be.
  const std::size_t wordStart = lastBlank == 0 ? 0 : lastBlank + 1;
  if (hyphenate) {
    // The search for the end starts after the word's first character: when no blank was met
    // the first character may itself be a blank (after a double blank), and it belongs to the
    // word.
    std::size_t wordEnd = start + wordStart + 1;
    while (charAt(text, wordEnd) != '\0' && charAt(text, wordEnd) != ' ') ++wordEnd;
    const std::string_view word =
        text.substr(start + wordStart, std::min(wordEnd - (start + wordStart), kMaxWordLength));
    const BreakList breaks = hyphenateWord(word);
    const int w0 = breaks.count == 0 || lastBlank == 0 ? 0 : measure(text.substr(start, lastBlank + 1));
    const int h = breaks.count == 0 ? 0 : measure("-");
    for (std::size_t k = breaks.count; k-- > 0;) {
      const std::size_t p = breaks.positions[k];
      // With a measure that grows with the text, every break that fits lies inside the scanned
      // characters; the first test only keeps an odd measure from taking a CR into the line
      // or writing past the buffer.
      if (wordStart + p > n || w0 + h + measure(word.substr(0, p - 1)) > width) continue;
      copyLine(wordStart + p - 1);
      cursor = start + wordStart + p - 1;
      const char next = charAt(text, cursor);
      char& last = line[result.length - 1];
      if ((next == 'k' || next == 'K') && (last == 'c' || last == 'C')) last = last == 'c' ? 'k' : 'K';
      line[result.length++] = '-';
      return result;
    }
  }

  if (lastBlank == 0) {
    // A word wider than the column is cut where it stops fitting, but at least one character
    // goes, or a caller repeating the call would never reach the end.
    std::size_t count = std::max<std::size_t>(n - 1, 1);
    copyLine(count);
    cursor = start + count;
  } else {
    copyLine(lastBlank);
    cursor = start + lastBlank + 1;
  }
  return result;
}

}  // namespace q4
