#include "print/line_breaking.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace q4 {
namespace {

struct Line {
  std::string text;
  bool endOfParagraph;
  int gapCount;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << '"' << l.text << "\" " << l.endOfParagraph << ' ' << l.gapCount;
}

int oneUnitPerCharacter(std::string_view s) { return static_cast<int>(s.size()); }

// Breaks the whole text the way the day overview does: call after call until the end.
std::vector<Line> breakText(const std::string& text, int width, bool hyphenate,
                            WidthMeasure measure = oneUnitPerCharacter) {
  std::vector<Line> lines;
  std::string buffer(text.size() + 1, '\0');
  std::size_t cursor = 0;
  while (!atEndOfText(text, cursor) && lines.size() < 1000) {
    std::size_t before = cursor;
    TakenLine taken = takeLine(measure, text, cursor, width, hyphenate, buffer);
    EXPECT_GT(cursor, before) << "no progress";
    lines.push_back({buffer.substr(0, taken.length), taken.endOfParagraph, taken.gapCount});
  }
  return lines;
}

TEST(TakeLine, DividesTheWordThatDoesNotFit) {
  EXPECT_EQ(breakText("Abholen der Zuckerbestellung beim Kaufmann", 16, true),
            (std::vector<Line>{{"Abholen der Zuk-", false, 2}, {"kerbestellung", false, 1}, {"beim Kaufmann", false, 1}}));
  // The first word of a line is divided from its first character.
  EXPECT_EQ(breakText("Zuckerbestellung", 8, true),
            (std::vector<Line>{{"Zucker-", false, 0}, {"bestel-", false, 0}, {"lung", false, 0}}));
  // "ck" becomes "k-k" in capitals too, and only in the line, not in the text.
  std::string text = "ZUCKER";
  EXPECT_EQ(breakText(text, 4, true), (std::vector<Line>{{"ZUK-", false, 0}, {"KER", false, 0}}));
  EXPECT_EQ(text, "ZUCKER");
}

TEST(TakeLine, WithoutHyphenationMovesOrCutsTheWord) {
  EXPECT_EQ(breakText("Abholen der Zuckerbestellung beim Kaufmann", 16, false),
            (std::vector<Line>{{"Abholen der", false, 2}, {"Zuckerbestellung", false, 1}, {"beim Kaufmann", false, 1}}));
  // A word wider than the column is cut where it stops fitting, without a hyphen.
  EXPECT_EQ(breakText("Zuckerbestellung", 8, false),
            (std::vector<Line>{{"Zuckerbe", false, 0}, {"stellung", false, 0}}));
  // With hyphenation on, a word without a break that fits behaves the same.
  EXPECT_EQ(breakText("Abholen beim", 10, true), (std::vector<Line>{{"Abholen", false, 1}, {"beim", false, 0}}));
}

TEST(TakeLine, EndsParagraphsAtCarriageReturns) {
  EXPECT_EQ(breakText("Besprechung\r\n\r\nmit Herrn Meier", 20, true),
            (std::vector<Line>{{"Besprechung", true, 0}, {"", true, 0}, {"mit Herrn Meier", false, 2}}));
  // A run of empty lines gives one empty line; a CR without LF ends a paragraph as well; a
  // lone LF is an ordinary character.
  EXPECT_EQ(breakText("a\r\n\r\n\r\r\nb\rc\nd", 20, true),
            (std::vector<Line>{{"a", true, 0}, {"", true, 0}, {"b", true, 0}, {"c\nd", false, 0}}));
}

TEST(TakeLine, TakesTheCharacterBeforeAStopEvenWhenItOverhangs) {
  // The blank after "abc" stops the scan, so "abc" is taken in a column of two; so is "def"
  // before the end of the text.
  EXPECT_EQ(breakText("abc def", 2, false), (std::vector<Line>{{"abc", false, 1}, {"def", false, 0}}));
  EXPECT_EQ(breakText("abc\r\nd", 2, false), (std::vector<Line>{{"abc", true, 0}, {"d", false, 0}}));
}

TEST(TakeLine, CountsEveryBlankTheScanMeets) {
  // Blanks inside the line and the one that ends it; a double blank stays in the line.
  EXPECT_EQ(breakText("ab  cd ef gh", 6, false),
            (std::vector<Line>{{"ab  cd", false, 3}, {"ef gh", false, 1}}));
}

TEST(TakeLine, AlwaysTakesACharacterFromANarrowColumn) {
  EXPECT_EQ(breakText("ab c", 0, true),
            (std::vector<Line>{{"a", false, 0}, {"b", false, 1}, {"c", false, 0}}));
}

TEST(TakeLine, MeasuresWithTheGivenMeasure) {
  // Letters two units wide, the hyphen one: "Zucker-" is 13 units. Were the hyphen as wide as a
  // letter, only "Zuk-" would fit.
  auto measure = [](std::string_view s) {
    int w = 0;
    for (char c : s) w += c == '-' ? 1 : 2;
    return w;
  };
  EXPECT_EQ(breakText("Zuckerbestellung", 13, true, measure).front(), (Line{"Zucker-", false, 0}));
  EXPECT_EQ(breakText("Zuckerbestellung", 12, true, measure).front(), (Line{"Zuk-", false, 0}));
}

TEST(TakeLine, ALeadingBlankBelongsToTheWord) {
  // After a blank that ended the previous line, the next line can start with a second blank.
  // It is divided with its word instead of cutting the line without a hyphen.
  EXPECT_EQ(breakText("Zucker  Zuckerbestellung", 5, true),
            (std::vector<Line>{{"Zucker", false, 1},
                               {" Zuk-", false, 0},
                               {"ker-", false, 0},
                               {"be-", false, 0},
                               {"stel-", false, 0},
                               {"lung", false, 0}}));
}

TEST(TakeLine, TheTextEndsAtItsFirstNul) {
  std::string text("Termin\0Rest", 11);
  EXPECT_EQ(breakText(text, 20, true), (std::vector<Line>{{"Termin", false, 0}}));
}

TEST(TakeLine, NeverWritesPastTheBuffer) {
  // A buffer of six holds less than the rest of the text: the lines get shorter instead.
  std::string text = "Zuckerbestellung beim Kaufmann";
  char buffer[6 + 1];
  buffer[6] = '#';
  std::size_t cursor = 0;
  std::string all;
  while (!atEndOfText(text, cursor)) {
    TakenLine taken = takeLine(oneUnitPerCharacter, text, cursor, 100, true, std::span<char>(buffer, 6));
    ASSERT_LE(taken.length, 6u);
    all += std::string(buffer, taken.length) + "|";
  }
  EXPECT_EQ(buffer[6], '#');
  EXPECT_EQ(all, "Zuk-|kerbe-|stel-|lung|beim|Kauf-|mann|");
}

TEST(TakeLine, AnEmptyTextGivesAnEmptyLine) {
  std::string buffer(1, '\0');
  std::size_t cursor = 0;
  TakenLine taken = takeLine(oneUnitPerCharacter, "", cursor, 10, true, buffer);
  EXPECT_EQ(taken.length, 0u);
  EXPECT_FALSE(taken.endOfParagraph);
  EXPECT_EQ(cursor, 0u);
}

TEST(TakeLine, HandlesWindowsCharacters) {
  EXPECT_EQ(breakText(utf8ToAnsi("Haustür öffnen"), 5, true),
            (std::vector<Line>{{"Haus-", false, 0}, {utf8ToAnsi("tür"), false, 1}, {utf8ToAnsi("öffnen"), false, 0}}));
}

TEST(TakeLine, RandomTextsComeBackWhole) {
  // Every line is the text from the cursor, or a part of it with a hyphen (and perhaps "c"
  // turned into "k"); between lines only blanks, CRs and LFs are dropped, and each call moves on.
  const std::string alphabet = utf8ToAnsi("abcdefghiklmnoprstuzäöüßCK     \r\r\n");
  std::mt19937 random(815);
  for (int round = 0; round < 3000; ++round) {
    std::string text(std::uniform_int_distribution<int>(0, 120)(random), ' ');
    for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    const int width = std::uniform_int_distribution<int>(-1, 25)(random);
    const bool hyphenate = round % 2 == 0;
    std::string buffer(text.size() + 1, '\0');
    std::size_t cursor = 0;
    while (!atEndOfText(text, cursor)) {
      const std::size_t start = cursor;
      TakenLine taken = takeLine(oneUnitPerCharacter, text, cursor, width, hyphenate, buffer);
      ASSERT_GT(cursor, start) << text;
      ASSERT_LE(taken.length, text.size() - start + 1);
      std::string line = buffer.substr(0, taken.length);
      ASSERT_EQ(line.find('\r'), std::string::npos) << text;
      std::size_t takenChars = line.size();
      if (hyphenate && !line.empty() && line.back() == '-' && text.compare(start, line.size(), line) != 0) {
        line.pop_back();
        takenChars = line.size();
        std::string original = text.substr(start, takenChars);
        if (original != line) {
          ASSERT_EQ(original.substr(0, takenChars - 1), line.substr(0, takenChars - 1)) << text;
          ASSERT_TRUE((original.back() == 'c' && line.back() == 'k') || (original.back() == 'C' && line.back() == 'K'))
              << text;
          ASSERT_TRUE(text[start + takenChars] == 'k' || text[start + takenChars] == 'K') << text;
        }
        ASSERT_EQ(cursor, start + takenChars) << text;
      } else {
        ASSERT_EQ(text.compare(start, line.size(), line), 0) << text;
      }
      for (std::size_t i = start + takenChars; i < cursor; ++i)
        ASSERT_TRUE(text[i] == ' ' || text[i] == '\r' || text[i] == '\n') << text;
    }
  }
}

}  // namespace
}  // namespace q4
