#include "print/hyphenation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"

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
        WordCase{"Unterricht", {3, 6}, "Un-ter-richt"},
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

}  // namespace
}  // namespace q4
