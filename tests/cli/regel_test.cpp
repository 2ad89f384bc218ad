// The rule and macro commands regel and makro of the built q4, with the shipped default
// calendar V_Kal.VR3 (German names and holidays, Saturday and Sunday off).
#include <gtest/gtest.h>

#include "run_program.h"

namespace q4 {
namespace {

using testing::ProgramRun;
using testing::runProgram;

// The rules are read as on this day.
void expectRuns(const std::vector<ProgramRun>& runs) {
  testing::expectProgramRuns(runs, {{"Q4_TODAY", "1.6.2023"}});
}

// Rules as their 34 hex digits: letter, count, handling, kind, A, B, C, macro start, reserved.
const std::string kEveryOtherMonday = "47FFFF0000080200000000000000000000";
const std::string kDaily = "47FFFF0000010100000000000000000000";
const std::string kDailyWorkingDayBefore = "47FFFFFFFF010100000000000000000000";
const std::string kThreeWorkingDaysTenTimes = "470A000100020300000000000000000000";
const std::string kThreeDaysAfterEasterMonday = "47FFFF00000A01030000004F0100000000";
const std::string kJulianNewYear = "4AFFFF0000070100010001000000000000";
const std::string kUnknownCalendar = "58FFFF0000010100000000000000000000";
const std::string kWeeklyMondayFrom20Feb2023 = "470500000008010000000000" "5C892500" "00";

TEST(Regel, DatesOfARule) {
  expectRuns({
      {{"regel", "--regel", kEveryOtherMonday, "--ab", "4.3.2024", "-n", "3"}, 0, "2460388\n2460402\n2460416\n"},
      // Friday 1 March 2024: Saturday and Sunday move back onto it, so Monday comes next.
      {{"regel", "--regel", kDailyWorkingDayBefore, "--ab", "2460371", "-n", "1"}, 0, "2460374\n"},
      {{"regel", "--regel", kThreeDaysAfterEasterMonday, "--ab", "1.4.2024", "-n", "2"}, 0, "2460405\n2460790\n"},
      // No Julian definition is loaded: a temporary Julian system reckons the rule.
      {{"regel", "--regel", kJulianNewYear, "--ab", "31.12.2023", "-n", "1"}, 0, "2460324\n"},
      // The calendar ends on 31 December 2399.
      {{"regel", "--regel", kDaily, "--ab", "29.12.2399"}, 0, "2597640\n2597641\n"},
      {{"regel", "--regel", kUnknownCalendar, "--ab", "1.1.2024"}, 1, ""},
  });
  auto r = runProgram("q4", {"regel", "--regel", kEveryOtherMonday, "--ab", "4.3.2024"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 10);
}

TEST(Regel, Wording) {
  expectRuns({
      {{"regel", "--regel", kEveryOtherMonday, "--text"}, 0, "Alle 2 Wochen Montag. (exakt)   unbegrenzt G\n"},
      {{"regel", "--regel", kThreeWorkingDaysTenTimes, "--text"}, 0, "Jeden 3. Werktag (Werktag danach)  10 Mal G\n"},
      {{"regel", "--regel", kThreeDaysAfterEasterMonday, "--text"}, 0,
       "3 Tag(e) nach Ostermontag (exakt)   unbegrenzt G\n"},
      {{"regel", "--regel", std::string(34, '0'), "--text"}, 0, "keine Wiedervorlage\n"},
  });
}

TEST(Regel, RefusedArguments) {
  struct Refusal {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{"regel", "--regel", "47FF", "--text"}, 2},
      {{"regel", "--regel", kEveryOtherMonday}, 2},
      {{"regel", "--regel", kEveryOtherMonday, "--text", "--ab", "1.1.2024"}, 2},
      {{"regel", "--ab", "1.1.2024"}, 2},
      {{"regel", "--regel", kEveryOtherMonday, "--ab", "1.1.2024", "-n", "viele"}, 2},
      {{"regel", "--regel", kEveryOtherMonday, "--ab", "31.2.2024"}, 1},
      {{"makro", "--datum", "6.3.2023"}, 2},
      {{"makro", "--datum", "6.3.2023", "--zeit", "25:00", "%ZEIT"}, 2},
      {{"makro", "--datum", "6.3.2023", "--regel", "XYZ", "%ZEIT"}, 2},
      {{"makro", "--datum", "gestern", "%DT"}, 1},
  };
  for (const Refusal& c : cases) {
    auto r = runProgram("q4", c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back();
    EXPECT_EQ(r.out, "");
  }
}

TEST(Makro, TextsWithSeveralMacros) {
  expectRuns({
      {{"makro", "--datum", "6.3.2023", "Besprechung %DWT, %DT. %DMT"}, 0, "Besprechung Montag, 6. M\xC3\xA4rz\n"},
      {{"makro", "--datum", "6.3.2023", "--zeit", "23:00", "--dauer", "60", "%DMT:3/%DWT:2 %ZEIT-%ZEIT2"}, 0,
       "M\xC3\xA4r/Mo 23:00-24:00\n"},
      {{"makro", "--datum", "6.3.2023", "100%% 50% Rabatt %ZEIT %MINUTEN"}, 0, "100% 50% Rabatt %ZEIT %MINUTEN\n"},
      {{"makro", "--datum", "6.3.2023", "heute %AT.%AMZ.%AJ, KW %DWNR, Tag %DTIJ"}, 0,
       "heute 1.6.2023, KW 10, Tag 65\n"},
      {{"makro", "--datum", "6.3.2023", "--regel", kWeeklyMondayFrom20Feb2023, "Nr. %WDVANZ, noch %WDVREST, ab %ET.%EMZ."},
       0, "Nr. 2, noch 5, ab 20.2.\n"},
      {{"makro", "--datum", "6.3.2023", "--regel", kWeeklyMondayFrom20Feb2023, "%NT.%NMZ. %ZT Tage %ZW Wochen %ZWT:1"},
       0, "13.3. 14 Tage 2 Wochen 1\n"},
      {{"makro", "--datum", "6.3.2023", "%TERMIN bleibt"}, 0, "%TERMIN bleibt\n"},
  });
}

}  // namespace
}  // namespace q4
