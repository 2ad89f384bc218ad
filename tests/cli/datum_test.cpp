// The calendar arithmetic commands datum and ostern of the built q4.
#include <gtest/gtest.h>

#include "run_program.h"

namespace q4 {
namespace {

using testing::expectProgramRuns;
using testing::ProgramRun;
using testing::runProgram;

// Runs the built q4 with datum and ostern and compares exit code and output with expected rows.
// Tables of argument lists reach runProgram through a loop or expectProgramRuns. Exit code 0 means
// the whole input was converted, 1 that a readable value does not exist in the chosen system, 2
// that the call itself is wrong.
TEST(Datum, DayNumbersInEverySystem) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"datum", "2451545"}, "2451545\t1\t1\t2000\t5\t52\t1\t1\n"},
      {{"datum", "-s", "E", "2298874", "2597641"},
       "2298874\t1\t1\t1582\t4\t53\t1\t0\n2597641\t31\t12\t2399\t4\t52\t365\t0\n"},
      {{"datum", "-s", "J", "2451545", "1721423"},
       "2451545\t19\t12\t1999\t5\t51\t353\t0\n1721423\t31\t12\t-1\t4\t53\t366\t1\n"},
      {{"datum", "-s", "M", "2451545"}, "2451545\t25\t9\t1420\t5\t37\t261\t1\n"},
      {{"datum", "-s", "N", "1953755", "1953756"},
       "1953755\t30\t12\t15\t6\t51\t355\t1\n1953756\t1\t1\t16\t0\t1\t1\t0\n"},
      {{"datum", "-s", "H", "2451545"}, "2451545\t23\t4\t5760\t5\t16\t113\t1\n"},
      {{"datum", "-s", "F", "2375840", "2376935"},
       "2375840\t1\t1\t1\t0\t1\t1\t0\n2376935\t36\t12\t3\t5\t37\t366\t1\n"},
  };
  // After the day number and the date come weekday, week, day of the year and leap year flag. The
  // weekday is the day number modulo 7 with Monday as 0: 2451545 gives 5, Saturday. System F has
  // weeks of ten days, so day 366 gives 365 % 10 = 5 and week 37.
  for (const Case& c : cases) {
    auto r = runProgram("q4", c.args);
    EXPECT_EQ(r.exitCode, 0) << c.args[2] << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

// In system F 2375840 is 1.1.1, so 2375839 is one day too early. A bad number does not stop the
// rest, but makes the exit code 1.
TEST(Datum, DayNumbersOutsideTheSystemAreInvalid) {
  auto r = runProgram("q4", {"datum", "-s", "F", "2375839", "2375840", "2451545"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "2375839\tung\xC3\xBCltig\n2375840\t1\t1\t1\t0\t1\t1\t0\n2451545\tung\xC3\xBCltig\n");
  r = runProgram("q4", {"datum", "-5"});  // a negative number is an argument, not an option
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "-5\tung\xC3\xBCltig\n");
}

// System J has no year 0: 31.12.-1 is 1721423 and 1.1.1 follows as 1721424. 29.2.1900 exists in J
// but not in the default system.
TEST(Datum, DateTexts) {
  const std::vector<ProgramRun> cases = {
      {{"datum", "-t", "1.1.2000", "24.12.2000"}, 0, "1.1.2000\t2451545\n24.12.2000\t2451903\n"},
      {{"datum", "-s", "J", "-t", "1.1.-45", "31.12.-1", "1.1.1"}, 0,
       "1.1.-45\t1704987\n31.12.-1\t1721423\n1.1.1\t1721424\n"},
      {{"datum", "-s", "J", "-t", "1.1.0", "29.2.1900"}, 1, "1.1.0\tung\xC3\xBCltig\n29.2.1900\t2415092\n"},
      {{"datum", "-t", "29.2.1900", "1.13.2000", "1.1.2400"}, 1,
       "29.2.1900\tung\xC3\xBCltig\n1.13.2000\tung\xC3\xBCltig\n1.1.2400\tung\xC3\xBCltig\n"},
      {{"datum", "-s", "M", "-t", "30.12.15", "30.12.16"}, 1, "30.12.15\tung\xC3\xBCltig\n30.12.16\t1954108\n"},
      {{"datum", "-s", "H", "-t", "1.1.5760", "30.13.5760"}, 1, "1.1.5760\t2451433\n30.13.5760\tung\xC3\xBCltig\n"},
      // Years that are valid but whose first or last days lie outside the day range.
      {{"datum", "-s", "J", "-t", "15.12.2399", "16.12.2399"}, 1, "15.12.2399\t2597641\n16.12.2399\tung\xC3\xBCltig\n"},
      {{"datum", "-s", "H", "-t", "1.1.3762", "1.5.3762"}, 1, "1.1.3762\tung\xC3\xBCltig\n1.5.3762\t1721791\n"},
      {{"datum", "-s", "N", "-t", "1.1.1"}, 0, "1.1.1\t1948440\n"},
  };
  expectProgramRuns(cases);
}

// A date text that is not three numbers is a wrong call, whereas 1.13.2000 above reads and is
// merely invalid, code 1. Without -t datum takes day numbers, so a date text is refused.
TEST(Datum, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"datum"}, {"datum", "-t"}, {"datum", "24.12.2000"}, {"datum", "-t", "24.12"},
      {"datum", "-t", "1.Mai.2000"}, {"datum", "-s", "X", "2451545"}, {"datum", "--tage", "1"},
      {"ostern"}, {"ostern", "zweitausend"},
  };
  for (const auto& args : cases) {
    auto r = runProgram("q4", args);
    EXPECT_EQ(r.exitCode, 2) << args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Aufruf"), std::string::npos) << r.err;
  }
}

// Easter and Advent are days of the year: 23 April 2000 is 31 + 29 + 31 + 23 = 114. The golden
// number is 2000 % 19 + 1 = 6. An Easter of 0 means that none falls in the year, as in 1420 of
// system N, which lies between the Easters of 1999 and 2000.
TEST(Ostern, EasterAdventAndGoldenNumberInEverySystem) {
  const std::vector<ProgramRun> cases = {
      {{"ostern", "2000", "1954", "2024"}, 0, "2000\t114\t338\t6\n1954\t108\t332\t17\n2024\t91\t336\t11\n"},
      {{"ostern", "-s", "E", "1600"}, 0, "1600\t93\t338\t5\n"},
      {{"ostern", "-s", "J", "1582", "-1"}, 0, "1582\t105\t336\t6\n-1\t102\t333\t1\n"},
      {{"ostern", "-s", "M", "1421"}, 0, "1421\t19\t243\t16\n"},
      {{"ostern", "-s", "N", "1420"}, 0, "1420\t0\t226\t15\n"},
      {{"ostern", "-s", "H", "5760"}, 0, "5760\t226\t79\t-\n"},
      {{"ostern", "-s", "F", "1", "10"}, 0, "1\t191\t72\t-\n10\t208\t68\t-\n"},
      {{"ostern", "-s", "J", "0", "2000"}, 1, "0\tung\xC3\xBCltig\n2000\t108\t332\t6\n"},
      {{"ostern", "-s", "F", "18"}, 1, "18\tung\xC3\xBCltig\n"},
  };
  expectProgramRuns(cases);
}

}  // namespace
}  // namespace q4
