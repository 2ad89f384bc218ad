// q4 feiertage, frei, werktage and werktag on the shipped default definition V_Kal.VR3 and on
// definitions named with -k.
#include <gtest/gtest.h>

#include <fstream>

#include "run_program.h"

namespace q4 {
namespace {

using testing::binDirectory;
using testing::runProgram;

// Checks holidays, days off and working day counts that q4 derives from a calendar definition.
// Most runs use the default definition; the last test names one with -k, including a missing and a
// malformed file. Expected output is compared whole, except for the table and the error messages,
// which are searched for a fragment.
TEST(Feiertage, TheGermanHolidaysOf2000) {
  auto r = runProgram("q4", {"feiertage", "2000"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            " 1. 1.: Neujahr\n 6. 1.: Heilige Drei K\xC3\xB6nige\n21. 4.: Karfreitag\n"
            "23. 4.: Ostersonntag\n24. 4.: Ostermontag\n 1. 5.: 1. Mai\n14. 5.: Muttertag\n"
            " 1. 6.: Christi Himmelfahrt\n11. 6.: Pfingstsonntag\n12. 6.: Pfingstmontag\n"
            "22. 6.: Fronleichnam\n15. 8.: Mari\xC3\xA4 Himmelfahrt\n 3.10.: Tag der Deutschen Einheit\n"
            "31.10.: Reformationstag\n 1.11.: Allerheiligen\n22.11.: Bu\xC3\x9F- und Bettag\n"
            "24.12.: Heiligabend\n25.12.: 1. Weihnachtstag\n26.12.: 2. Weihnachtstag\n"
            "31.12.: Silvester\n");
}

// A table row holds day of the year, day number, day off flag and name: 17 June 1954 is 151 + 17 =
// 168. The years chosen lie on both sides of a rule's limits, so 17. Juni is missing in 1953 and
// 1991 but present in 1954 and 1990. Buß- und Bettag stays listed in 1995 with its flag down to 0.
TEST(Feiertage, TableShowsTheYearsOfTheRules) {
  struct Case {
    const char* year;
    const char* line;
    bool present;
  } cases[] = {
      {"1953", "\t17. Juni", false},
      {"1954", "168\t2434911\t1\t17. Juni", true},
      {"1990", "168\t2448060\t1\t17. Juni", true},
      {"1990", "276\t2448168\t1\tTag der Deutschen Einheit", true},
      {"1989", "Tag der Deutschen Einheit", false},
      {"1991", "\t17. Juni", false},
      {"1994", "320\t2449673\t1\tBu\xC3\x9F- und Bettag", true},
      {"1995", "326\t2450044\t0\tBu\xC3\x9F- und Bettag", true},
  };
  for (const Case& c : cases) {
    auto r = runProgram("q4", {"feiertage", "--tabelle", c.year});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find(c.line) != std::string::npos, c.present) << c.year << " " << c.line;
  }
}

// Dates and day numbers may be mixed in one call. The year 99 is read as 1999, but 00 is refused.
// The order of the two dates of werktage does not matter. For 4.1.2000, a Tuesday, werktag gives 2
// because Monday the 3rd is the first working day; on Sunday the 2nd there is none yet.
TEST(FreiWerktage, DaysOffAndWorkingDays) {
  struct Run {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  } runs[] = {
      {{"frei", "24.12.2000", "25.12.00", "2451545", "4.1.2000", "31.2.2000"}, 1,
       "2451903\t1\n25.12.00\tung\xC3\xBCltig\n2451545\t1\n2451548\t0\n31.2.2000\tung\xC3\xBCltig\n"},
      {{"frei", "16.11.1994", "22.11.1995", "25.12.99"}, 0, "2449673\t1\n2450044\t0\n2451538\t1\n"},
      // Month names with umlauts, and the text of a date that does not read shown as typed.
      {{"frei", "1 M\xC3\xA4rz 95", "3 Okt 2000", "32 M\xC3\xA4rz 95"}, 1,
       "2449778\t0\n2451821\t1\n32 M\xC3\xA4rz 95\tung\xC3\xBCltig\n"},
      {{"werktage", "1.1.2000", "31.12.2000"}, 0, "252\n"},
      {{"werktage", "31.12.2000", "1.1.2000"}, 0, "252\n"},
      {{"werktage", "2451545", "2451545"}, 0, "0\n"},
      {{"werktag", "4.1.2000"}, 0, "2\t2\n"},
      {{"werktag", "2.1.2000"}, 0, "0\t0\n"},
      {{"werktag", "1.1.1000"}, 1, ""},
      {{"werktage", "1.1.2000"}, 2, ""},
  };
  for (const Run& run : runs) {
    auto r = runProgram("q4", run.args);
    EXPECT_EQ(r.exitCode, run.exitCode) << run.args[0] << " " << run.args[1] << r.err;
    EXPECT_EQ(r.out, run.out) << run.args[0] << " " << run.args[1];
  }
}

TEST(Feiertage, DefinitionsByOption) {
  const std::string vkal = binDirectory() + "/V_Kal.VR3";
  // Named explicitly, and without its extension.
  auto r = runProgram("q4", {"frei", "-k", vkal, "3.10.2000"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2451821\t1\n");
  // The lower-case name also shows that the definition is found regardless of letter case.
  r = runProgram("q4", {"frei", "-k", binDirectory() + "/v_kal", "3.10.2000"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // A file that is missing or not a definition: the message, then nothing loaded.
  r = runProgram("q4", {"feiertage", "-k", "/nirgends/X.VR3", "2000"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Kein Kalendarium geladen!"), std::string::npos) << r.err;
  // The leading :: is needed because inside q4 a plain testing means q4::testing, which holds the
  // helpers of these tests.
  const std::string bad = ::testing::TempDir() + "KAPUTT.VR3";
  // The unnamed stream is destroyed at the end of this statement, so the text is written and the
  // file closed before q4 opens it.
  std::ofstream(bad) << "kein Kalender";
  r = runProgram("q4", {"feiertage", "-k", bad, "2000"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Ung\xC3\xBCltige Kalender-Definitionsdatei"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace q4
