// q4 mond: the moon phases of a month in the calendar systems.
#include <gtest/gtest.h>

#include "run_program.h"

namespace q4 {
namespace {

using testing::runProgram;

TEST(Mond, January2000AndOtherSystems) {
  auto r = runProgram("q4", {"mond", "1", "2000"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "N\t7\t12\t1999\t23:45\nN\t6\t1\t2000\t17:31\nN\t5\t2\t2000\t12:57\n"
            "F\t22\t12\t1999\t17:16\nF\t21\t1\t2000\t05:02\nF\t19\t2\t2000\t16:48\n");
  // The same moments in the Julian reckoning (13 days earlier in the date).
  r = runProgram("q4", {"mond", "-s", "J", "12", "1999"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("N\t24\t12\t1999\t17:31\n"), std::string::npos) << r.out;
  // Before year I of the French republic the first phases are empty.
  r = runProgram("q4", {"mond", "-s", "F", "1", "1"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 14), "N\t0\t0\t0\t00:00\n");
}

TEST(Mond, WrongArguments) {
  auto r = runProgram("q4", {"mond", "13", "2000"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  r = runProgram("q4", {"mond", "1"});
  EXPECT_EQ(r.exitCode, 2);
  r = runProgram("q4", {"mond", "Jan", "2000"});
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
}  // namespace q4
