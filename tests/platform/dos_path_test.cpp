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
