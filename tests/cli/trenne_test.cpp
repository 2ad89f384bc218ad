// The commands trenne and umbruch of the built q4, as a person in a terminal uses them.
#include <gtest/gtest.h>

#include "run_program.h"

namespace q4 {
namespace {

using testing::runProgram;

// Each argument gives one output line. Ast has no division and comes back whole, and the comma
// stays attached to Ur-laub.
TEST(Trenne, DividesEveryWord) {
  auto r = runProgram("q4", {"trenne", "Kasten", "Haustür", "Wohnungstür", "Ast", "Urlaub,"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Ka-sten\nHaus-tür\nWoh-nungs-tür\nAst\nUr-laub,\n");
}

TEST(Trenne, ListsPositions) {
  // A position is the 1-based number of the letter that starts the next part: Ber-ge gives 4,
  // Be-er-di-gung 3, 5 and 7. A word without a division prints alone, with no trailing tab.
  auto r = runProgram("q4", {"trenne", "--positionen", "Beerdigung", "Berge", "beim"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Beerdigung\t3\t5\t7\nBerge\t4\nbeim\n");
}

TEST(Umbruch, BreaksStandardInput) {
  // With --details, the second column is 1 where a line end in the input closed the line,
  // otherwise 0; the third counts its blanks, including one dropped at the break. With --trennung,
  // ck divides as k-k: "Abholen der Zuk-" fills exactly 16 columns. Empty input succeeds and
  // prints nothing.
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  } cases[] = {
      {{"-b", "16", "--trennung", "--details"},
       "Abholen der Zuckerbestellung beim Kaufmann",
       "Abholen der Zuk-\t0\t2\nkerbestellung\t0\t1\nbeim Kaufmann\t0\t1\n"},
      {{"-b", "16"}, "Abholen der Zuckerbestellung beim Kaufmann", "Abholen der\nZuckerbestellung\nbeim Kaufmann\n"},
      {{"-b", "20", "--details"},
       "Besprechung\r\n\r\nmit Herrn Meier",
       "Besprechung\t1\t0\n\t1\t0\nmit Herrn Meier\t0\t2\n"},
      // Terminal line ends are paragraph ends; the final one is not part of the text.
      {{"--details", "-b", "20"}, "Besprechung\n\nmit Herrn Meier\n", "Besprechung\t1\t0\n\t1\t0\nmit Herrn Meier\t0\t2\n"},
      {{"-b", "8", "--trennung"}, "Zuckerbestellung", "Zucker-\nbestel-\nlung\n"},
      {{"-b", "5", "--trennung"}, "Haustür öffnen", "Haus-\ntür\nöffnen\n"},
      {{"-b", "5"}, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"umbruch"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = runProgram("q4", args, c.input);
    EXPECT_EQ(r.exitCode, 0) << c.input << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.input;
  }
}

TEST(TrenneUndUmbruch, RefuseWrongUse) {
  // The width must be a positive number, and umbruch takes its text from standard input, not as an
  // argument.
  const std::vector<std::vector<std::string>> wrong = {
      {"trenne"}, {"trenne", "--gross", "Kasten"}, {"umbruch"},         {"umbruch", "-b"},
      {"umbruch", "-b", "0"}, {"umbruch", "-b", "breit"}, {"umbruch", "-b", "8", "Text"}};
  for (const auto& args : wrong) {
    // trenne ignores this input; umbruch gets it so that only its arguments can be the reason for
    // refusal.
    auto r = runProgram("q4", args, "Text");
    EXPECT_EQ(r.exitCode, 2) << args.size();
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("Aufruf"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace q4
