// q4 info and q4 kalender on the shipped default definition: the info window's lines and the
// month grid as text, dates given as day numbers, numeric dates or with month names, today
// from Q4_TODAY.
#include <gtest/gtest.h>

#include "run_program.h"

namespace q4 {
namespace {

using testing::runProgram;

TEST(InfoKalender, InfoLinesOfADate) {
  const std::string newYear =
      "Samstag,  1. 1. 2000 (Neujahr)\n VM: 21. 1. 2000, 05:02\n NM:  6. 1. 2000, 17:31\n"
      "   1. Tag d.J.,   0. Wt.d.M.,    0. Wt.d.J.\n 52. Woche  Schaltjahr  I:  8  GZ: 6\n"
      " Jul. Tag: 2451545   Jul. Jahr: 6713\n";
  // The day number and the numeric date name the same day and must give the same text; the third
  // spelling has a stray x and is refused.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"info", "2451545"}, {"info", "1.1.2000"}, {"info", "1 Jan 00x"}}) {
    auto r = runProgram("q4", args, "", {{"Q4_TODAY", "1.1.2000"}});
    if (args[1] == "1 Jan 00x") {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err, "1 Jan 00x ung\xC3\xBCltig\n");
      continue;
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, newYear) << args[1];
  }
  // Without a date the command takes today, here set by Q4_TODAY to the same day as above.
  auto today = runProgram("q4", {"info"}, "", {{"Q4_TODAY", "1.1.2000"}});
  EXPECT_EQ(today.out, newYear);
  // The year 95 is read as 1995, and the month name may hold an umlaut in UTF-8. Only the first
  // line is compared.
  auto named = runProgram("q4", {"info", "1 M\xC3\xA4rz 95"});
  ASSERT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(named.out.substr(0, named.out.find('\n')), "Mittwoch,  1. 3. 1995 (kein Feiertag)");
  // A second date is a usage error with exit code 2, unlike an invalid date, which gives 1.
  EXPECT_EQ(runProgram("q4", {"info", "1.1.2000", "2.1.2000"}).exitCode, 2);
}

TEST(InfoKalender, MonthGridAsText) {
  // 1 May 2010 is a Saturday: five empty columns of three characters come before it, and the last
  // week is filled with blanks to the full 20. The month's holidays follow the grid.
  auto r = runProgram("q4", {"kalender", "1 mai 2010"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            " Mai 2010 \nMo Di Mi Do Fr Sa So\n                1  2\n 3  4  5  6  7  8  9\n"
            "10 11 12 13 14 15 16\n17 18 19 20 21 22 23\n24 25 26 27 28 29 30\n"
            "31                  \n 1. 5.: 1. Mai\n 9. 5.: Muttertag\n13. 5.: Christi Himmelfahrt\n"
            "23. 5.: Pfingstsonntag\n24. 5.: Pfingstmontag\n");
  // This February starts on a Monday and fills four whole weeks; with no holiday to list, the
  // output ends with the grid.
  auto february = runProgram("q4", {"kalender", "15.2.10"});
  EXPECT_EQ(february.out,
            " Februar 2010 \nMo Di Mi Do Fr Sa So\n 1  2  3  4  5  6  7\n 8  9 10 11 12 13 14\n"
            "15 16 17 18 19 20 21\n22 23 24 25 26 27 28\n");
  // Well formed, but no such day exists.
  EXPECT_EQ(runProgram("q4", {"kalender", "31.2.2010"}).exitCode, 1);
}

}  // namespace
}  // namespace q4
