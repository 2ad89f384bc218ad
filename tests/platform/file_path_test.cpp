#include "platform/file_path.h"

#include <gtest/gtest.h>

namespace q4 {
namespace {

const std::string kLodz = "/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/P.TQ4";  // "/tmp/Łódź/P.TQ4"

// The stored forms are conversions that either keep every character or fail; nothing becomes
// '?' on the way into a field.
TEST(FilePath, StoredFormsKeepEveryCharacterOrRefuse) {
  struct Case {
    std::string native;
    std::optional<std::string> ansi;
    std::optional<std::string> oem;
  };
  const Case cases[] = {
      {"/home/nutzer/PRIVAT.TQ4", "/home/nutzer/PRIVAT.TQ4", "/home/nutzer/PRIVAT.TQ4"},
      {"/home/M\xC3\xBCller/B\xC3\xBCro.tq4", "/home/M\xFCller/B\xFCro.tq4", "/home/M\x81ller/B\x81ro.tq4"},
      {"/tmp/\xE2\x82\xAC.tq4", "/tmp/\x80.tq4", std::nullopt},  // the euro sign: 1252 only
      {kLodz, std::nullopt, std::nullopt},
      {"/tmp/kaputt\xC5.tq4", std::nullopt, std::nullopt},  // bytes that are no character
      // 0x81, unassigned in Windows-1252, is a character of its own in a field, even before
      // bytes that look like UTF-8 (it is the program's name escape only in its own texts).
      {"/tmp/\xC2\x81\xC3\x91\xC2\xBE.tq4", "/tmp/\x81\xD1\xBE.tq4", std::nullopt},
  };
  for (const Case& c : cases) {
    const FilePath path = FilePath::fromNative(c.native);
    EXPECT_EQ(path.toAnsi(), c.ansi) << c.native;
    EXPECT_EQ(path.toOem(), c.oem) << c.native;
    if (c.ansi) {
      EXPECT_EQ(FilePath::fromAnsi(*c.ansi), path) << c.native;
    }
    if (c.oem) {
      EXPECT_EQ(FilePath::fromOem(*c.oem), path) << c.native;
    }
  }
}

TEST(FilePath, IsShownAsUtf8AndKeepsItsBytes) {
  const FilePath lodz = FilePath::fromNative(kLodz);
  EXPECT_EQ(lodz.native(), kLodz);
  EXPECT_EQ(lodz.display(), kLodz);
  EXPECT_EQ(FilePath::fromHeldName(lodz.heldName()), lodz);
  // U+0081 before letters that make UTF-8 in Windows-1252 comes back as itself.
  const FilePath c1 = FilePath::fromNative("/tmp/\xC2\x81\xC3\xAC\xC5\xA1\xE2\x80\x9D");
  EXPECT_EQ(FilePath::fromHeldName(c1.heldName()), c1);
  // A name that is not UTF-8 still reaches its file; only the shown text marks the stray byte.
  const FilePath latin1 = FilePath::fromNative("/tmp/M\xFCller");
  EXPECT_EQ(latin1.native(), "/tmp/M\xFCller");
  EXPECT_EQ(latin1.display(), "/tmp/M\xEF\xBF\xBDller");
}

// The path operations work on the system's bytes: characters of several bytes are never split
// or taken for separators, and added extensions follow the letter case of the name.
TEST(FilePath, OperationsWorkOnNamesBeyondWindows1252) {
  const FilePath lodz = FilePath::fromNative(kLodz);
  EXPECT_EQ(lodz.directory().native(), "/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/");
  EXPECT_EQ(lodz.fileName().native(), "P.TQ4");
  EXPECT_EQ(lodz.stem().native(), "P");
  EXPECT_EQ(lodz.extension(), ".TQ4");
  EXPECT_EQ(lodz.sibling(".TDX").native(), "/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/P.TDX");
  EXPECT_TRUE(lodz.isAbsolute());
  EXPECT_TRUE(lodz.matches("*.tq4"));
  EXPECT_FALSE(lodz.matches("*.tdx"));

  const FilePath folder = FilePath::fromNative("/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA");
  EXPECT_EQ((folder / FilePath::fromNative("\xC5\xBC\xC3\xB3\xC5\x82w")).withDefaultExtension(".TQ4").native(),
            "/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/\xC5\xBC\xC3\xB3\xC5\x82w.tq4");
  EXPECT_EQ(FilePath::fromNative("/tmp/./\xC5\x81\xC3\xB3" "d\xC5\xBA//x/../P.TQ4").normalised(), lodz);
  EXPECT_FALSE(FilePath::fromNative("P.TQ4").hasDirectory());
  EXPECT_TRUE(FilePath().empty());
}

}  // namespace
}  // namespace q4
