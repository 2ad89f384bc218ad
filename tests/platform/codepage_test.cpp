#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace q4 {
namespace {

TEST(Codepage, UmlautsMapBetweenAnsiAndOem) {
  // ä ö ü Ä Ö Ü ß in Windows-1252 and in code page 437.
  const std::string ansi = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF";
  const std::string oem = "\x84\x94\x81\x8E\x99\x9A\xE1";
  EXPECT_EQ(ansiToOem(ansi), oem);
  EXPECT_EQ(oemToAnsi(oem), ansi);
}

TEST(Codepage, EveryCharacterBothSetsHaveRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    char oem = ansiToOem(c);
    if (oemToUtf8(std::string(1, oem)) == ansiToUtf8(std::string(1, c))) {
      EXPECT_EQ(oemToAnsi(oem), c) << b;
    }
  }
}

TEST(Codepage, Utf8BoundaryAndInfinitySign) {
  EXPECT_EQ(ansiToUtf8("K\xF6ln"), "K\xC3\xB6ln");
  EXPECT_EQ(ansiToUtf8("\xC4rger \x80 12\xFF"), "\xC3\x84rger \xE2\x82\xAC 12\xC3\xBF");  // runs of ASCII between
  EXPECT_EQ(oemToUtf8("\xEC"), "\xE2\x88\x9E");  // 236 is the infinity sign
  int lost = 0;
  EXPECT_EQ(utf8ToAnsi("K\xC3\xB6ln \xE2\x82\xAC \xE2\x88\x9E", &lost), "K\xF6ln \x80 ?");
  EXPECT_EQ(lost, 1);
}

// Names keep characters beyond Windows-1252 on their way in and give them back on the way to
// the system and the screen; the files get '?' for them, as for any text.
TEST(Codepage, NamesKeepEveryCharacterTextsInFilesDoNot) {
  const std::string lodz = "/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/P.TQ4";  // "/tmp/Łódź/P.TQ4"
  const std::string held = utf8ToAnsiName(lodz);
  EXPECT_EQ(held, "/tmp/\x81\xC5\x81\xF3" "d\x81\xC5\xBA/P.TQ4");
  EXPECT_EQ(ansiToUtf8(held), lodz);
  EXPECT_EQ(ansiToOem(held), "/tmp/?\xA2" "d?/P.TQ4");
  EXPECT_EQ(utf8ToAnsi(lodz), "/tmp/?\xF3" "d?/P.TQ4");
  // A lone 0x81 (or one not followed by a whole character) is the byte it always was.
  EXPECT_EQ(ansiToUtf8("a\x81" "b\x81"), "a\xC2\x81" "b\xC2\x81");
  EXPECT_EQ(ansiToUtf8(utf8ToAnsiName("\xF0\x9F\x93\x85.tq4")), "\xF0\x9F\x93\x85.tq4");
  EXPECT_EQ(utf8ToAnsiName("kaputt\xC5"), "kaputt?");  // a broken sequence stays lost
}

TEST(Codepage, UpperCasingTouchesOnlyAsciiLetters) {
  EXPECT_EQ(upperAscii("termine.tq4 \xE4"), "TERMINE.TQ4 \xE4");
  EXPECT_TRUE(equalsIgnoreAsciiCase("Voranzeige", "VORANZEIGE"));
  EXPECT_FALSE(equalsIgnoreAsciiCase("\xE4", "\xC4"));
}

}  // namespace
}  // namespace q4
