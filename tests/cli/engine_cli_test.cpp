// q4 neu, termine with its filters, heute, plane and packe, run as a person would, on files
// made with q4 neu; today is fixed to Friday 7 January 2000.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

namespace fsys = std::filesystem;

// Drives q4 on an appointment file in the temporary directory of the test and checks listings,
// messages and exit codes. The tests fill the file through add, mostly by way of standard, and
// then read it back with other commands. Those calls are separate program runs, so the file is
// what carries data from one to the next.
class EngineCliTest : public testing::TempDirectoryTest {
 protected:
  // Q4_TODAY fixes the current day, without which the results of heute would change with the date
  // of the run.
  testing::ProgramResult q4(std::vector<std::string> args) {
    return testing::runProgram("q4", args, "", {{"TMPDIR", dir.string()}, {"Q4_TODAY", "7.1.2000"}});
  }
  std::string file() { return (dir / "t").string(); }
  // The caller gives just date, optional time and text; command and file name are put in front.
  // ASSERT_EQ leaves only this function when it fails, so the calling test still goes on.
  void add(std::vector<std::string> args) {
    args.insert(args.begin(), {"neu", file()});
    auto r = q4(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  void standard() {
    add({"6.1.2000", "09:30", "gestern"});
    // The literal is split before "ck" because a hex escape takes in as many hex digits as follow,
    // and c is one.
    add({"7.1.2000", "08:00", "Fr\xC3\xBChst\xC3\xBC" "ck"});
    add({"7.1.2000", "ohne Zeit"});
    add({"10.1.2000", "09:30", "Montag"});
    add({"1.3.2000", "M\xC3\xA4rz"});
  }
};

// Both ends of the range count, so 7.1. and 10.1. are listed. In the pattern o#t the # stands for
// a run of characters, matching "ohne Zeit" as well as the "ont" in "Montag". Letter case is
// ignored, also for umlauts, unless --gross is given. An empty result has exit code 1.
TEST_F(EngineCliTest, TermineWithRangeAndTextFilter) {
  standard();
  struct Case { std::vector<std::string> options; std::string out; int exit; };
  const Case cases[] = {
      {{}, " 6.\t 1.\t 2000\t09:30\tgestern\n 7.\t 1.\t 2000\t08:00\tFr\xC3\xBChst\xC3\xBC" "ck\n"
           " 7.\t 1.\t 2000\t\tohne Zeit\n10.\t 1.\t 2000\t09:30\tMontag\n 1.\t 3.\t 2000\t\tM\xC3\xA4rz\n", 0},
      {{"--von", "7.1.2000", "--bis", "10.1.2000", "--text", "o#t"},
       " 7.\t 1.\t 2000\t\tohne Zeit\n10.\t 1.\t 2000\t09:30\tMontag\n", 0},
      {{"--text", "m\xC3\xA4rz"}, " 1.\t 3.\t 2000\t\tM\xC3\xA4rz\n", 0},
      {{"--text", "m\xC3\xA4rz", "--gross"}, "", 1},
      {{"--bis", "5.1.2000"}, "", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"termine", file()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    auto r = q4(args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.exitCode, c.exit) << r.err;
  }
  // A date that does not exist gives 1, an option without its value gives 2.
  EXPECT_EQ(q4({"termine", file(), "--von", "32.1.2000"}).exitCode, 1);
  EXPECT_EQ(q4({"termine", file(), "--von"}).exitCode, 2);
}

// Three days of notice reach from 7.1. up to and including 10.1., but leave out 6.1.; --vergangene
// adds the earlier day and no later one.
TEST_F(EngineCliTest, HeuteWithNoticeAndPast) {
  standard();
  auto r = q4({"heute", file(), "--voranzeige", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, " 7.\t 1.\t 2000\t08:00\tFr\xC3\xBChst\xC3\xBC" "ck\n 7.\t 1.\t 2000\t\tohne Zeit\n"
                   "10.\t 1.\t 2000\t09:30\tMontag\n");
  r = q4({"heute", file(), "--vergangene"});
  EXPECT_EQ(r.out, " 6.\t 1.\t 2000\t09:30\tgestern\n 7.\t 1.\t 2000\t08:00\tFr\xC3\xBChst\xC3\xBC" "ck\n"
                   " 7.\t 1.\t 2000\t\tohne Zeit\n");
  auto none = q4({"heute", (dir / "fehlt").string()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_FALSE(fsys::exists(dir / "FEHLT.TQ4"));
}

TEST_F(EngineCliTest, HeuteOfADayWithoutAppointmentsIsEmpty) {
  add({"8.1.2000", "morgen"});
  auto r = q4({"heute", file()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
}

// Same date and time are enough for a collision, even though the texts differ. The listing proves
// that the refused entry left the file as it was.
TEST_F(EngineCliTest, NeuRefusesAnExactCollisionAndBadArguments) {
  add({"7.1.2000", "08:00", "erster"});
  auto r = q4({"neu", file(), "7.1.2000", "08:00", "zweiter"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(q4({"termine", file()}).out, " 7.\t 1.\t 2000\t08:00\terster\n");
  EXPECT_EQ(q4({"neu", file(), "7.1.2000", "25:00", "x"}).exitCode, 2);
  EXPECT_EQ(q4({"neu", file()}).exitCode, 2);
}

// With no recurring appointment plane reports failure, while packe with nothing to do still counts
// as success.
TEST_F(EngineCliTest, PlaneAndPacke) {
  add({"7.1.2000", "ohne Regel"});
  auto nothing = q4({"plane", file(), "--bis", "1.2.2000"});
  EXPECT_EQ(nothing.exitCode, 1);
  EXPECT_NE(nothing.err.find("Keine wiedervorzulegende Termine gefunden!"), std::string::npos) << nothing.err;
  EXPECT_EQ(q4({"plane", file()}).exitCode, 2);
  auto packed = q4({"packe", file()});
  EXPECT_EQ(packed.exitCode, 0);
  EXPECT_NE(packed.err.find("Packen nicht erforderlich!"), std::string::npos);
  EXPECT_EQ(q4({"pruefe", file()}).exitCode, 0);
}

}  // namespace
}  // namespace q4
