/*
 * Converts texts between Windows-1252, code page 437 and UTF-8, and folds letter case. Single
 * bytes go through tables of 256 entries; the way back from UTF-8 searches the Windows table.
 * Characters outside that table become '?' or, in names, an escape byte followed by their UTF-8
 * bytes. fromUtf8 writes that escape, and ansiToOem and ansiToUtf8 recognise it through
 * escapedLength, so the three must agree on its form.
 */
#include "platform/codepage.h"

#include <cstdint>

#include "platform/codepage_tables.h"

namespace q4 {

using namespace codepage_tables;

// The cast to an unsigned byte matters: where char is signed, bytes from 0x80 up would give a
// negative index.
char ansiToOem(char c) { return static_cast<char>(kAnsiToOem[static_cast<std::uint8_t>(c)]); }
char oemToAnsi(char c) { return static_cast<char>(kOemToAnsi[static_cast<std::uint8_t>(c)]); }

namespace {

// The length of the UTF-8 sequence a kept name character makes at s[i] (after kNameEscape), or
// 0 when there is none.
std::size_t escapedLength(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  auto b = static_cast<std::uint8_t>(s[i]);
  // The lead byte decides the length. 0xC0 and 0xC1 are left out because they could only begin
  // overlong forms.
  std::size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  // Also 0 when the text ends inside the sequence, so callers may skip or copy the returned length
  // without a further check.
  if (len == 0 || i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k)
    if ((static_cast<std::uint8_t>(s[i + k]) & 0xC0) != 0x80) return 0;
  return len;
}

}  // namespace

std::string ansiToOem(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == kNameEscape) {
      if (std::size_t len = escapedLength(s, i + 1)) {
        // One '?' stands for the whole sequence: with 81 C5 81, len is 2, i moves to the last byte
        // and the loop's ++i steps past it. An escape byte with no valid sequence behind it is
        // converted through the table like any other.
        out += '?';  // the files know no such character
        i += len;
        continue;
      }
    }
    out += ansiToOem(s[i]);
  }
  return out;
}

std::string oemToAnsi(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = oemToAnsi(c);
  return out;
}

namespace {

// Writes one code point in the shortest form, six bits to each continuation byte: U+20AC becomes
// E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string toUtf8(std::string_view s, const std::uint16_t* table) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  for (char c : s) appendUtf8(out, table[static_cast<std::uint8_t>(c)]);
  return out;
}

}  // namespace

std::string ansiToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 4);
  std::size_t i = 0;
  while (i < s.size()) {
    // A run of ASCII, most of every text, is the same in UTF-8: it is taken over as a whole.
    const std::size_t start = i;
    while (i < s.size() && static_cast<std::uint8_t>(s[i]) < 0x80) ++i;
    out.append(s.substr(start, i - start));
    if (i == s.size()) break;
    // The run above stopped here, so this byte is 0x80 or higher. The escape itself is dropped and
    // only the sequence behind it is copied.
    if (s[i] == kNameEscape) {
      if (std::size_t len = escapedLength(s, i + 1)) {
        out.append(s.substr(i + 1, len));
        i += len + 1;
        continue;
      }
    }
    appendUtf8(out, kAnsiToUnicode[static_cast<std::uint8_t>(s[i])]);
    ++i;
  }
  return out;
}
std::string oemToUtf8(std::string_view s) { return toUtf8(s, kOemToUnicode); }
std::string windows1252ToUtf8(std::string_view s) { return toUtf8(s, kAnsiToUnicode); }

namespace {

std::string fromUtf8(std::string_view s, int* lost, bool keepNames) {
  std::string out;
  out.reserve(s.size());
  if (lost) *lost = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<std::uint8_t>(s[i]);
    std::uint32_t u;
    std::size_t len;
    if (b < 0x80) {
      u = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      u = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      u = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      u = b & 0x07;
      len = 4;
    } else {
      // A byte that cannot start a sequence is consumed alone. U+FFFD marks malformed input from
      // here on and keeps it out of the name escape below.
      u = 0xFFFD;
      len = 1;
    }
    if (len > 1) {
      if (i + len > s.size()) {
        u = 0xFFFD;
        // A sequence cut off by the end of the text uses up all that is left, as one bad
        // character.
        len = s.size() - i;
      } else {
        for (std::size_t k = 1; k < len; ++k) {
          auto cb = static_cast<std::uint8_t>(s[i + k]);
          if ((cb & 0xC0) != 0x80) {
            u = 0xFFFD;
            // Only the bytes before the offending one are consumed, so that byte is read again as
            // a start: C3 41 yields a bad character and then 'A'.
            len = k;
            break;
          }
          u = (u << 6) | (cb & 0x3F);
        }
      }
    }
    const std::size_t start = i;
    i += len;
    int found = -1;
    if (u < 0x80) {
      found = static_cast<int>(u);
    } else {
      // ASCII was settled above, so only the upper half of the table is searched; the first byte
      // with this code point wins.
      for (int k = 0x80; k < 256; ++k)
        if (kAnsiToUnicode[k] == u) {
          found = k;
          break;
        }
    }
    // In a name, U+0081 itself goes escaped: its byte is the escape.
    if (found >= 0 && !(keepNames && found == static_cast<std::uint8_t>(kNameEscape))) {
      out += static_cast<char>(found);
    } else if (keepNames && u != 0xFFFD && len > 1) {
      // The original bytes are copied unchanged behind the escape. U+0081 takes this path too and
      // becomes 81 C2 81, which ansiToUtf8 turns back into C2 81.
      out += kNameEscape;
      out.append(s.substr(start, len));
    } else {
      out += '?';
      if (lost) ++*lost;
    }
  }
  return out;
}

}  // namespace

std::string utf8ToAnsi(std::string_view s, int* lost) { return fromUtf8(s, lost, false); }
std::string utf8ToAnsiName(std::string_view s) { return fromUtf8(s, nullptr, true); }

// Works on byte ranges, not on the locale, so umlauts and escaped name bytes stay as they are.
std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

char upperAnsi(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  // Accented capitals lie 32 below their small letters. 0xF7 is the division sign, and 32 below it
  // stands the multiplication sign, so it is excluded; 0xDF (ß) lies outside the range and stays.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  switch (u) {
    // These four letters have capitals that are not 32 below them.
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

std::string upperAnsi(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upperAnsi(c);
  return out;
}

}  // namespace q4
