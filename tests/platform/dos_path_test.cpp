#include "platform/dos_path.h"

#include <gtest/gtest.h>

namespace q4 {
namespace {

TEST(DosPath, SplitsDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  };
  const Case cases[] = {
      {"/daten/PRIVAT.TQ4", "/daten/", "PRIVAT", ".TQ4"},
      {"PRIVAT", "", "PRIVAT", ""},
      {"TERMINE.TQ4+", "", "TERMINE", ".TQ4+"},
      {"/alt.dir/PRIVAT", "/alt.dir/", "PRIVAT", ""},  // a dot in the directory is no extension
      {"a.b.c", "", "a.b", ".c"},
      {"/x/.profile", "/x/", ".profile", ""},
      {"/", "/", "", ""},
  };
  for (const auto& c : cases) {
    PathParts p = splitPath(c.path);
    EXPECT_EQ(p.directory, c.directory) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.extension, c.extension) << c.path;
  }
  EXPECT_EQ(joinPath("/a", "b"), "/a/b");
  EXPECT_EQ(joinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(joinPath("", "b"), "b");
}

// One rule for every extension the program adds: lower case after an all-lower-case name,
// capitals otherwise; a file's companions follow the letter case of its extension.
TEST(DosPath, AddedExtensionsFollowTheLetterCaseOfTheName) {
  const std::pair<const char*, const char*> added[] = {
      {"/home/nutzer/privat", "/home/nutzer/privat.tq4"},
      {"/home/nutzer/Privat", "/home/nutzer/Privat.TQ4"},
      {"/HOME/PRIVAT", "/HOME/PRIVAT.TQ4"},
      {"/Daten/m\xFCller", "/Daten/m\xFCller.tq4"},  // the folder does not count, nor the umlaut
      {"/daten/M\xFCller", "/daten/M\xFCller.TQ4"},
      {"2024", "2024.TQ4"},                           // no letters: capitals
      {"/daten/klein.txt", "/daten/klein.txt"},       // an extension of its own is kept
      {"/x.dir/neu", "/x.dir/neu.tq4"},
  };
  for (const auto& [in, out] : added) EXPECT_EQ(withDefaultExtension(in, ".TQ4"), out) << in;

  const std::pair<const char*, const char*> siblings[] = {
      {"/home/nutzer/privat.tq4", "/home/nutzer/privat.tdx"},
      {"/home/nutzer/Privat.tq4", "/home/nutzer/Privat.tdx"},
      {"/home/nutzer/privat.TQ4", "/home/nutzer/privat.TDX"},
      {"/HOME/PRIVAT.TQ4", "/HOME/PRIVAT.TDX"},
      {"/daten/termine.2024", "/daten/termine.tdx"},  // an extension without letters: the name
      {"/daten/TERMINE", "/daten/TERMINE.TDX"},
  };
  for (const auto& [in, out] : siblings) EXPECT_EQ(siblingName(in, ".TDX"), out) << in;
}

TEST(DosPath, PatternsMatchWithoutLetterCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"privat.tq4", "*.TQ4", true},  {"PRIVAT.TQ4", "*.tq4", true},  {"PRIVAT.TDX", "*.TQ4", false},
      {"README", "*.*", true},        {"a.b", "*.*", true},          {"1.NTZ", "?.NTZ", true},
      {"12.NTZ", "?.NTZ", false},     {"12.NTZ", "*.NTZ", true},     {"ab", "a*b*", true},
      {"abc", "a*d", false},          {"", "*", true},               {"x", "", false},
      {"K\xE4SE", "k\xE4se", true},   {"K\xC4SE", "k\xE4se", false},  // only a..z fold
  };
  for (const auto& c : cases) EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(DosPath, NormalisesAbsolutePaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/"}, {"/a/b/", "/a/b"}, {"//a///b", "/a/b"}, {"/a/./b/../c", "/a/c"}, {"/../..", "/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normaliseAbsolutePath(in), out) << in;
}

}  // namespace
}  // namespace q4
