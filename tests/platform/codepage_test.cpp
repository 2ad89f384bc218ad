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
  EXPECT_EQ(oemToUtf8("\xEC"), "\xE2\x88\x9E");  // 236 is the infinity sign
  int lost = 0;
  EXPECT_EQ(utf8ToAnsi("K\xC3\xB6ln \xE2\x82\xAC \xE2\x88\x9E", &lost), "K\xF6ln \x80 ?");
  EXPECT_EQ(lost, 1);
}

TEST(Codepage, UpperCasingTouchesOnlyAsciiLetters) {
  EXPECT_EQ(upperAscii("termine.tq4 \xE4"), "TERMINE.TQ4 \xE4");
  EXPECT_TRUE(equalsIgnoreAsciiCase("Voranzeige", "VORANZEIGE"));
  EXPECT_FALSE(equalsIgnoreAsciiCase("\xE4", "\xC4"));
}

}  // namespace
}  // namespace q4
