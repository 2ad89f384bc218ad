#include "print/hyphenation.h"

#include "print/hyphenation_word_lists.h"

namespace q4 {

namespace {

namespace lists = word_lists;

enum : std::uint8_t { kLetter = 1, kVowel = 2 };

struct CharTables {
  std::uint8_t kind[256]{};
  unsigned char upper[256]{};
};

constexpr CharTables makeTables() {
  CharTables t;
  for (int c = 0; c < 256; ++c) t.upper[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) t.upper[c] = static_cast<unsigned char>(c - 'a' + 'A');
  // á ä é í ö ú ü; ß has no capital.
  for (int c : {0xE1, 0xE4, 0xE9, 0xED, 0xF6, 0xFA, 0xFC}) t.upper[c] = static_cast<unsigned char>(c - 0x20);

  for (int c = 'A'; c <= 'Z'; ++c) t.kind[c] = kLetter;
  for (int c : {0xC1, 0xC4, 0xC9, 0xCD, 0xD6, 0xDA, 0xDC, 0xDF}) t.kind[c] = kLetter;
  // A E I O U Y and the accented capitals; Y counts as a vowel.
  for (int c : {0x41, 0x45, 0x49, 0x4F, 0x55, 0x59, 0xC1, 0xC4, 0xC9, 0xCD, 0xD6, 0xDA, 0xDC})
    t.kind[c] = kLetter | kVowel;
  return t;
}

constexpr CharTables kTables = makeTables();

// One analysis: the uppercased copy with 1-based positions. Index 0 stands before the word and
// the padding after it is NUL, so every look-ahead of the rules (at most one character past a
// mismatch, plus the character after a run) stays inside the buffer.
class Analysis {
 public:
  explicit Analysis(std::string_view word) {
    length_ = word.size() < kMaxWordLength ? static_cast<int>(word.size()) : static_cast<int>(kMaxWordLength);
    for (int i = 0; i < length_; ++i) text_[i + 1] = kTables.upper[static_cast<unsigned char>(word[i])];
  }

  BreakList run() {
    int p = 1;
    while (p <= length_) {
      if (!isLetter(p)) {
        ++p;
        continue;
      }
      int first = p;
      while (isLetter(p)) ++p;
      if (p - first >= 4) analyseRun(first, p);
    }
    return breaks_;
  }

 private:
  unsigned char at(int p) const { return p < 0 || p >= kBufferSize ? 0 : text_[p]; }
  bool isLetter(int p) const { return kTables.kind[at(p)] & kLetter; }
  bool isVowel(int p) const { return kTables.kind[at(p)] & kVowel; }
  bool isConsonant(int p) const { return kTables.kind[at(p)] == kLetter; }

  // The length of the first entry of `list` with which the word goes on at p, or 0. Entries
  // are grouped by ascending first character and the search ends at the first greater one; the
  // list's index says where in the stored entries that search can succeed at all.
  int match(const lists::WordList& list, int p) const {
    if (p < 1) return 0;
    const unsigned char c = at(p);
    const std::string_view entries = list.entries;
    for (std::size_t i = list.searchFrom[c], end = list.searchTo[c]; i < end;) {
      std::size_t k = 0;
      while (entries[i + k] != ' ' && static_cast<unsigned char>(entries[i + k]) == at(p + static_cast<int>(k))) ++k;
      if (entries[i + k] == ' ') return static_cast<int>(k);
      while (entries[i] != ' ') ++i;
      ++i;
    }
    return 0;
  }

  bool canStartSyllable(int p) const {
    if (isVowel(p) || isVowel(p + 1)) return match(lists::noOnsetAt, p) == 0;
    int n = match(lists::onsetClusters, p);
    return n > 0 && isVowel(p + n) && at(p - 1) != 'C';
  }

  void recordBreak(int p) {
    breakProposed_ = true;
    if (p < last_ + 2 || p > end_ - 2) return;
    if (breaks_.count < BreakList::kMaxBreaks) breaks_.positions[breaks_.count++] = static_cast<std::uint8_t>(p);
    // Even an unstored break keeps the parts around it at two letters or more.
    last_ = p;
  }

  void advance(int& s, int n) {
    if (!canStartSyllable(s + n)) return;
    s += n;
    recordBreak(s);
  }

  void prefixStep(int& s) {
    if (match(lists::noPrefixWords, s)) return;
    if (int n = match(lists::repeatablePrefixes, s)) {
      advance(s, n);
      if (int m = match(lists::repeatablePrefixes, s)) advance(s, m);
    }
    if (int n = match(lists::wordStems, s); n && at(s + n) != 'E') {
      advance(s, n);
    } else if (match(lists::breakAfter5, s)) {
      advance(s, 5);
    } else if (match(lists::breakAfter4, s)) {
      advance(s, 4);
    } else if (match(lists::breakAfter3, s)) {
      advance(s, 3);
    } else if (match(lists::breakAfter2, s)) {
      advance(s, 2);
    }
  }

  void vowelRunStep(int v, int w) {
    if (w - v < 2) return;
    if (match(lists::splitVowelPairs, v) && at(v - 1) != 'Q') {
      recordBreak(v + 1);
    } else if (w - v >= 3 && match(lists::diphthongs, v)) {
      recordBreak(v + 2);
    }
  }

  void consonantRunStep(int c) {
    int b = c;
    // Ends at the vowel after the run at the latest (or one past it when a refused onset
    // starts there); the bound only guards the buffer.
    while (b <= end_ && !canStartSyllable(b)) ++b;
    int e = c + match(lists::codaClusters, c);
    if (b < e) {
      for (int i = b; i <= e; ++i) {
        if (match(lists::secondParts, i) || (breakProposed_ && match(lists::syllableEnds, i - 4)) ||
            match(lists::firstParts, i)) {
          b = i;
          break;
        }
      }
    }
    recordBreak(b);
  }

  void analyseRun(int first, int end) {
    breakProposed_ = false;
    last_ = first;
    end_ = end;
    int s = first;
    prefixStep(s);
    while (isConsonant(s)) ++s;
    while (isLetter(s)) {
      int v = s;
      while (isVowel(s)) ++s;
      vowelRunStep(v, s);
      int c = s;
      while (isConsonant(s)) ++s;
      if (isVowel(s)) consonantRunStep(c);
    }
  }

  // Position 0, the word, then NUL padding longer than the longest list entry.
  static constexpr int kBufferSize = 1 + kMaxWordLength + 16;
  unsigned char text_[kBufferSize]{};
  int length_ = 0;
  int last_ = 0;
  int end_ = 0;
  bool breakProposed_ = false;
  BreakList breaks_;
};

}  // namespace

BreakList hyphenateWord(std::string_view word) { return Analysis(word).run(); }

}  // namespace q4
