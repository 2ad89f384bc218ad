#include "print/hyphenation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "print/hyphenation_word_lists.h"

namespace q4 {
namespace {

std::vector<int> positions(const std::string& ansiWord) {
  BreakList breaks = hyphenateWord(ansiWord);
  return {breaks.view().begin(), breaks.view().end()};
}

// The word with "-" at every break, as a reader would check it.
std::string divided(const std::string& ansiWord) {
  std::string out;
  std::size_t from = 0;
  for (int p : positions(ansiWord)) {
    out += ansiWord.substr(from, p - 1 - from) + "-";
    from = p - 1;
  }
  return out + ansiWord.substr(from);
}

struct WordCase {
  const char* word;  // UTF-8 here, Windows-1252 when analysed
  std::vector<int> breaks;
  const char* divided;
};

class HyphenateWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(HyphenateWordTest, BreaksAtGermanSyllables) {
  const WordCase& c = GetParam();
  std::string word = utf8ToAnsi(c.word);
  EXPECT_EQ(positions(word), c.breaks);
  EXPECT_EQ(ansiToUtf8(divided(word)), c.divided);
}

INSTANTIATE_TEST_SUITE_P(
    Words, HyphenateWordTest,
    ::testing::Values(
        // 'st' stays together.
        WordCase{"Kasten", {3}, "Ka-sten"}, WordCase{"Fenster", {4}, "Fen-ster"},
        WordCase{"Geburtstag", {3, 7}, "Ge-burt-stag"},
        // A word stem ends a syllable.
        WordCase{"Haustür", {5}, "Haus-tür"}, WordCase{"Bergsteiger", {5, 9}, "Berg-stei-ger"},
        // ... unless an "E" follows it.
        WordCase{"Berge", {4}, "Ber-ge"},
        // Vowel pairs: a diphthong before a third vowel, a pair that is spoken apart, and the
        // 'UE' after "Q" that stays.
        WordCase{"Bauer", {4}, "Bau-er"}, WordCase{"Theater", {4}, "The-ater"},
        WordCase{"Quelle", {5}, "Quel-le"},
        // A syllable end before the following consonants.
        WordCase{"Wohnungstür", {4, 9}, "Woh-nungs-tür"},
        // Fixed prefix lengths.
        WordCase{"Knoblauch", {5}, "Knob-lauch"}, WordCase{"Hochzeit", {5}, "Hoch-zeit"},
        WordCase{"Beerdigung", {3, 5, 7}, "Be-er-di-gung"},
        // "AB" is a prefix; only "ABER" is excluded.
        WordCase{"Abendessen", {3, 5, 8}, "Ab-en-des-sen"},
        // Positions count in the whole word, non-letters included.
        WordCase{"Urlaub,", {3}, "Ur-laub,"}, WordCase{"(Fenster)", {5}, "(Fen-ster)"},
        // The division "ck" is found at the "k"; the line breaker turns it into "k-k".
        WordCase{"Zuckerbestellung", {4, 7, 9, 13}, "Zuc-ker-be-stel-lung"},
        WordCase{"Bäckerei", {4, 6}, "Bäc-ke-rei"},
        // Lowercase umlauts, é and ß are letters; Y is a vowel.
        WordCase{"Bücher", {3}, "Bü-cher"}, WordCase{"Straße", {5}, "Stra-ße"}, WordCase{"Café", {3}, "Ca-fé"},
        WordCase{"Typen", {3}, "Ty-pen"}, WordCase{"Übergabe", {5, 7}, "Über-ga-be"},
        // Other accented letters split a word into runs too short to divide.
        WordCase{"Crème", {}, "Crème"},
        // Runs of three letters or fewer stay whole; so do the parts around a hyphen here.
        WordCase{"Ast", {}, "Ast"}, WordCase{"Haus-Tür", {}, "Haus-Tür"}, WordCase{"beim", {}, "beim"},
        WordCase{"", {}, ""},
        // Compounds with first and second parts from the lists.
        WordCase{"Verantwortung", {4, 7, 10}, "Ver-ant-wor-tung"},
        WordCase{"Hausaufgabe", {5, 8, 10}, "Haus-auf-ga-be"},
        WordCase{"Kindergarten", {4, 7, 10}, "Kin-der-gar-ten"},
        WordCase{"Unterricht", {3, 6}, "Un-ter-richt"}, WordCase{"Schreibtisch", {8}, "Schreib-tisch"},
        // No syllable starts at "SEINGA", so the division moves behind the "S"; none starts at an
        // onset cluster after a "C", so "KL" is divided after "CK".
        WordCase{"Hauseingang", {5, 8}, "Haus-ein-gang"}, WordCase{"Hecklappe", {5, 8}, "Heck-lap-pe"},
        WordCase{"Destillation", {3, 7, 9}, "De-stil-la-tion"}));

TEST(HyphenateWord, IgnoresLetterCase) {
  for (const char* word : {"Wohnungstür", "Zuckerbestellung", "Übergabe"}) {
    std::string ansi = utf8ToAnsi(word);
    std::string upper, lower;
    for (char c : ansi) {
      auto u = static_cast<unsigned char>(c);
      bool isLower = (u >= 'a' && u <= 'z') || u == 0xE4 || u == 0xF6 || u == 0xFC;
      bool isUpper = (u >= 'A' && u <= 'Z') || u == 0xC4 || u == 0xD6 || u == 0xDC;
      upper += static_cast<char>(isLower ? u - 0x20 : u);
      lower += static_cast<char>(isUpper ? u + 0x20 : u);
    }
    EXPECT_EQ(positions(upper), positions(ansi)) << word;
    EXPECT_EQ(positions(lower), positions(ansi)) << word;
  }
}

TEST(HyphenateWord, StoresAtMostFortyBreaksInOrder) {
  // "LO" repeated divides before every "L" but the first.
  std::string word;
  for (int i = 0; i < 100; ++i) word += "lo";
  std::vector<int> expected;
  for (int p = 3; expected.size() < BreakList::kMaxBreaks; p += 2) expected.push_back(p);
  EXPECT_EQ(positions(word), expected);
}

TEST(HyphenateWord, LooksAtTheFirst255CharactersOnly) {
  // A word that changes after the cut gets the breaks of its first 255 characters, and the
  // last of them keeps two letters after it.
  std::string word(252, '-');
  word += "Kasten";
  EXPECT_EQ(positions(word), (std::vector<int>{}));  // "KAS" is all that is left
  std::string longer(249, '-');
  longer += "Kasten";  // 255 characters exactly
  EXPECT_EQ(positions(longer), (std::vector<int>{252}));
  EXPECT_EQ(positions(longer + "Kasten"), (std::vector<int>{252}));
}

TEST(HyphenateWord, EveryPartOfARandomWordKeepsTwoLetters) {
  // Letters, umlauts, ß, é and a few non-letters, weighted towards the letters.
  const std::string alphabet = utf8ToAnsi("aeiouybcdfghklmnprstzäöüßéAEIOUBCDKLMNRSTÄÖÜQ-.,1 è");
  std::mt19937 random(4711);
  auto isLetter = [](unsigned char c) {
    c = (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    for (unsigned char l : {0xC1, 0xC4, 0xC9, 0xCD, 0xD6, 0xDA, 0xDC, 0xDF, 0xE1, 0xE4, 0xE9, 0xED, 0xF6, 0xFA, 0xFC})
      if (c == l) return true;
    return c >= 'A' && c <= 'Z';
  };
  for (int round = 0; round < 20000; ++round) {
    std::string word(std::uniform_int_distribution<int>(0, 300)(random), ' ');
    for (char& c : word) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    BreakList breaks = hyphenateWord(word);
    ASSERT_LE(breaks.count, BreakList::kMaxBreaks);
    int previous = 0;
    for (int p : breaks.view()) {
      ASSERT_LE(p + 1, static_cast<int>(std::min<std::size_t>(word.size(), kMaxWordLength))) << word;
      ASSERT_GE(p, previous + 2) << word;
      for (int i = p - 2; i <= p + 1; ++i) ASSERT_TRUE(isLetter(word[i - 1])) << word << " at " << p;
      previous = p;
    }
  }
}

TEST(WordLists, AreStoredInWindowsCharactersWithTheEndMarker) {
  EXPECT_EQ(ansiToUtf8(word_lists::breakAfter4.entries.substr(0, 25)), "DORT HOCH KNOBL ZEIT ÜBER");
  EXPECT_EQ(word_lists::breakAfter4.entries.substr(21), "\xDC" "BER \xFF");
  EXPECT_TRUE(word_lists::codaClusters.entries.ends_with(" Z \xDF \xFF"));
}

TEST(WordLists, SearchRangesGiveWhatALinearSearchGives) {
  // The entries with first character c that a search from the start meets before it stops.
  auto byLinearSearch = [](std::string_view entries, unsigned char c) {
    std::vector<std::string_view> met;
    for (std::size_t i = 0; entries[i] != word_lists::kEndMarker && static_cast<unsigned char>(entries[i]) <= c;) {
      std::size_t blank = entries.find(' ', i);
      if (static_cast<unsigned char>(entries[i]) == c) met.push_back(entries.substr(i, blank - i));
      i = blank + 1;
    }
    return met;
  };
  auto byRange = [](const word_lists::WordList& list, unsigned char c) {
    std::vector<std::string_view> met;
    for (std::size_t i = list.searchFrom[c]; i < list.searchTo[c];) {
      std::size_t blank = list.entries.find(' ', i);
      if (static_cast<unsigned char>(list.entries[i]) == c) met.push_back(list.entries.substr(i, blank - i));
      i = blank + 1;
    }
    return met;
  };
  for (const word_lists::WordList* list :
       {&word_lists::noPrefixWords, &word_lists::repeatablePrefixes, &word_lists::wordStems, &word_lists::breakAfter5,
        &word_lists::breakAfter4, &word_lists::breakAfter3, &word_lists::breakAfter2, &word_lists::diphthongs,
        &word_lists::splitVowelPairs, &word_lists::onsetClusters, &word_lists::codaClusters,
        &word_lists::syllableEnds, &word_lists::secondParts, &word_lists::firstParts, &word_lists::noOnsetAt}) {
    for (unsigned c = 0; c < 256; ++c) {
      auto ch = static_cast<unsigned char>(c);
      ASSERT_EQ(byRange(*list, ch), byLinearSearch(list->entries, ch)) << list->entries << " at " << c;
    }
  }
  // "DEST" stands behind "EINI", so a search at a "D" never reaches it.
  EXPECT_TRUE(byRange(word_lists::noPrefixWords, 'D').empty());
  EXPECT_EQ(byRange(word_lists::codaClusters, 'N').size(), 12u);  // NSCH ... N
}

}  // namespace
}  // namespace q4
