// q4 neu in each situation a placement asks about (collision, overlap, off the grid, a full
// day, a move to confirm, no appointment allowed to move), run with no option, with each
// option, and with -i answering each choice or ending its input; every run is judged by the
// file's contents afterwards.
#include <gtest/gtest.h>

#include <map>

#include "../appointments/store_fixture.h"
#include "appointments/placement_index.h"
#include "appointments/time_grid.h"
#include "platform/posix_file_system.h"
#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

using testing::runProgram;

constexpr std::int32_t kDay = 2460385;  // Friday, 15 March 2024

struct Stored {
  int hour, minute;
  std::string text;
  int duration = 30;
  bool movable = false;
  int priority = 0;
  const char* rule = nullptr;  // the 17 rule bytes in hex
  int day = 0;                 // days after kDay
};

struct Grid {
  int from = 0, to = 0, step = 0;  // whole hours; step 0: no grid
  int confirm = 2;                 // 0 every move, 2 never
  int newPriority = 0;
  bool newMovable = false;
};

// Writes the file through the appointment store, as the windows would have left it.
void writeAppointments(const std::string& name, const Grid& g, const std::vector<Stored>& list) {
  PosixFileSystem fs;
  testing::PolicyUi ui;
  testing::StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(ensureOpen(*f));
  FileSettings& st = f->settings;
  st.gridStart = gridTime(g.from, 0);
  st.gridEnd = gridTime(g.to, 0);
  st.gridStep = static_cast<std::uint8_t>(g.step);
  st.confirmMoves = static_cast<std::uint8_t>(g.confirm);
  st.moveLaterFirst = 1;
  st.defaultPriority = static_cast<std::uint16_t>(g.newPriority);
  st.defaultMoveAllowed = g.newMovable;
  SettingsBlock block = encodeSettings(st);
  installSettingsBlock(rig.store.storage, block.data(), block.size());
  f->modified = true;
  for (const Stored& s : list) {
    ListEntry e = testing::makeEntry(kDay + s.day, s.hour, s.minute, s.text);
    for (std::size_t i = 0; s.rule && i < e.record.recurrence.size(); ++i)
      e.record.recurrence[i] = static_cast<std::uint8_t>(std::stoi(std::string(s.rule + 2 * i, 2), nullptr, 16));
    e.record.duration = static_cast<std::int16_t>(s.duration);
    e.record.moveAllowed = s.movable;
    e.record.priority = static_cast<std::uint16_t>(s.priority);
    e.state = kEntryChanged;
    ASSERT_TRUE(saveEntry(e, *f));
  }
  releaseAppointmentFile(f);
}

// "day+N HH:MM text duration" for every appointment in index order.
std::vector<std::string> contents(const std::string& name) {
  PosixFileSystem fs;
  testing::PolicyUi ui;
  testing::StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
  std::vector<std::string> out;
  if (!f) return out;
  for (const auto& [number, r] : testing::recordsInIndexOrder(*f))
    out.push_back("+" + std::to_string(r.key.day - kDay) + " " + formatTime(r.key.hour, r.key.minute) + " " + r.text +
                  " " + std::to_string(r.duration));
  releaseAppointmentFile(f);
  return out;
}

struct Situation {
  const char* name;
  Grid grid;
  std::vector<Stored> before;
  const char* at;  // the new appointment's time; its text is "neu"
  // What stands on standard error when the question is refused.
  std::vector<const char*> refusal;
  // The runs that change the file: options or -i input, and the contents afterwards. Every
  // other option, and -i at the end of input, must leave the file as it was.
  std::map<std::string, std::vector<std::string>> changes;
  std::vector<std::string> answersThatRefuse;  // -i inputs answered like "Abbrechen"
};

class PlacementCliTest : public testing::TempDirectoryTest {};

TEST_F(PlacementCliTest, EveryQuestionIsRefusedUnlessAnOptionOrTheTerminalAnswersIt) {
  const std::vector<Situation> situations = {
      {"collision",
       {},
       {{10, 30, "Treffen"}},
       "10:30",
       {"Terminkollision!", "\"neu\" am 15. 3. 2024 um 10:30 kollidiert mit \"Treffen\""},
       {},
       {"1\n", "k\n", "2\n", "a\n", "\n"}},
      {"overlap",
       {},
       {{10, 0, "Treffen", 90}},
       "10:30",
       {"Termin\xC3\xBC" "berschneidung!", "\"Treffen\" am 15. 3. 2024 von 10:00 bis 11:30",
        "\"neu\" um 10:30"},
       {{"--kuerzen", {"+0 10:00 Treffen 30", "+0 10:30 neu 1"}},
        {"-i 1\n", {"+0 10:00 Treffen 30", "+0 10:30 neu 1"}},
        {"-i j\n", {"+0 10:00 Treffen 30", "+0 10:30 neu 1"}}},
       {"2\n", "a\n"}},
      {"off the grid",
       {8, 12, 30},
       {{9, 0, "Treffen"}},
       "10:10",
       {"Zeit nicht im Raster!", "\"neu\" am 15. 3. 2024 um 10:10"},
       {{"--raster-egal", {"+0 09:00 Treffen 30", "+0 10:10 neu 1"}},
        {"-i 1\n", {"+0 09:00 Treffen 30", "+0 10:10 neu 1"}},
        {"-i 3\n", {"+0 09:00 Treffen 30", "+0 10:00 neu 1"}},
        {"-i z\n", {"+0 09:00 Treffen 30", "+0 10:00 neu 1"}},
        {"-i 4\n", {"+0 09:00 Treffen 30", "+0 10:30 neu 1"}},
        {"-i x\nv\n", {"+0 09:00 Treffen 30", "+0 10:30 neu 1"}}},  // asked again after a wrong answer
       {"2\n", "a\n"}},
      {"full day",
       {8, 9, 30, 2, 0, true},
       {{8, 0, "A", 30, true}, {8, 30, "B", 30, true}, {9, 0, "C", 30, true}},
       "08:30",
       {"Kein Termin frei!", "\"neu\" am 15. 3. 2024 um 08:30, dort steht \"B\""},
       {{"--doppelt", {"+0 08:00 A 30", "+0 08:30 B 30", "+0 08:30 neu 1", "+0 09:00 C 30"}},
        {"--verschieben", {"+0 08:00 A 30", "+0 08:30 B 30", "+0 09:00 C 30", "+1 08:00 neu 1"}},
        {"-i 1\n", {"+0 08:00 A 30", "+0 08:30 B 30", "+0 08:30 neu 1", "+0 09:00 C 30"}},
        {"-i t\n", {"+0 08:00 A 30", "+0 08:30 B 30", "+0 09:00 C 30", "+1 08:00 neu 1"}}},
       {"3\n", "a\n"}},
      {"move chain",
       {8, 10, 30, 0, 5, false},
       {{8, 0, "alt", 30, true, 3}, {8, 30, "weiter", 30, true}},
       "08:00",
       {"Soll Termin alt am 15. 3. 2024 um 08:00h  auf den 15. 3. 2024 um 08:30h  verlegt werden?"},
       // "alt" gives way to "neu", "weiter" of lower priority to "alt".
       {{"--verschieben", {"+0 08:00 neu 1", "+0 08:30 alt 30", "+0 09:00 weiter 30"}},
        // Both moves are confirmed one after the other.
        {"-i 1\nj\n", {"+0 08:00 neu 1", "+0 08:30 alt 30", "+0 09:00 weiter 30"}}},
       {"2\n", "a\n", "i\n", "1\n3\n"}},
      {"no move allowed",
       {8, 10, 30, 2, 0, false},
       {{8, 0, "fest", 30, false}},
       "08:00",
       {"Kein Termin darf verschoben werden!", "Alt: \"fest\" am 15. 3. 2024 um 08:00", "Neu: \"neu\""},
       {{"--doppelt", {"+0 08:00 fest 30", "+0 08:00 neu 1"}},
        {"--verschieben", {"+0 08:00 neu 1", "+0 08:30 fest 30"}},
        {"-i 1\n", {"+0 08:00 neu 1", "+0 08:30 fest 30"}},
        {"-i 2\n", {"+0 08:00 fest 30", "+0 08:30 neu 1"}},
        {"-i n\n", {"+0 08:00 fest 30", "+0 08:30 neu 1"}},
        {"-i 3\n", {"+0 08:00 fest 30", "+0 08:00 neu 1"}}},
       {"4\n", "b\n"}},
  };
  const std::vector<std::string> options = {"", "--doppelt", "--verschieben", "--kuerzen", "--raster-egal"};

  for (const Situation& s : situations) {
    const std::string file = (dir / (std::string("S") + std::to_string(&s - situations.data()) + ".TQ4")).string();
    writeAppointments(file, s.grid, s.before);
    const std::vector<std::string> before = contents(file);
    ASSERT_EQ(before.size(), s.before.size()) << s.name;

    auto run = [&](const std::string& option, const std::string& input, const std::string& label) {
      SCOPED_TRACE(std::string(s.name) + " with " + label);
      std::vector<std::string> args{"neu", file, "15.3.2024", s.at, "neu"};
      if (!option.empty()) args.push_back(option);
      auto r = runProgram("q4", args, input);
      auto it = s.changes.find(label);
      if (it == s.changes.end()) {
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(contents(file), before) << r.err;
        for (const char* part : s.refusal) EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
        EXPECT_NE(r.err.find("Termin nicht eingetragen"), std::string::npos) << r.err;
        return;
      }
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(contents(file), it->second) << r.err;
      // Back to the situation for the next run.
      std::filesystem::remove(file);
      std::filesystem::remove(file.substr(0, file.size() - 4) + ".TDX");
      writeAppointments(file, s.grid, s.before);
    };
    for (const std::string& option : options) run(option, "", option.empty() ? "no option" : option);
    for (const auto& [label, expected] : s.changes)
      if (label.rfind("-i ", 0) == 0) run("-i", label.substr(3), label);
    run("-i", "", "-i at the end of input");
    for (const std::string& input : s.answersThatRefuse) run("-i", input, "-i answering " + input);
  }
}

// The planning of a rule asks the same questions; a refused one passes over that date.
TEST_F(PlacementCliTest, PlanningRefusesAQuestionAsWell) {
  const std::string file = (dir / "PLAN.TQ4").string();
  const char* daily = "47FFFF0000010100000000000000000000";
  writeAppointments(file, {},
                    {{10, 0, "t\xE4glich", 30, false, 0, daily}, {10, 0, "Treffen", 30, false, 0, nullptr, 1}});
  auto r = runProgram("q4", {"plane", file, "--bis", "17.3.2024"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("\"t\xC3\xA4glich\" am 16. 3. 2024 um 10:00 kollidiert mit \"Treffen\""), std::string::npos)
      << r.err;
  EXPECT_EQ(contents(file), (std::vector<std::string>{"+0 10:00 t\xE4glich 30", "+1 10:00 Treffen 30",
                                                      "+2 10:00 t\xE4glich 30"}));
}

// An import passes over an appointment whose question was refused and goes on with the rest.
TEST_F(PlacementCliTest, ImportPassesOverARefusedQuestionAndGoesOn) {
  const std::string source = (dir / "QUELLE.TQ4").string(), target = (dir / "ZIEL.TQ4").string();
  writeAppointments(source, {}, {{10, 0, "lang", 90}, {14, 0, "sp\xE4ter"}});
  struct Case {
    const char* option;
    int exitCode;
    const char* out;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"", 1,
       "2 Termine eingelesen!\ndavon 1 gespeichert, 1 \xC3\xBC" "bergangen (Terminkollision oder Frage nicht "
       "best\xC3\xA4tigt)\n",
       {"+0 10:30 Treffen 30", "+0 14:00 sp\xE4ter 30"}},
      {"--kuerzen", 0, "2 Termine eingelesen!\n", {"+0 10:00 lang 30", "+0 10:30 Treffen 30", "+0 14:00 sp\xE4ter 30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    std::filesystem::remove(target);
    std::filesystem::remove(dir / "ZIEL.TDX");
    writeAppointments(target, {}, {{10, 30, "Treffen"}});
    std::vector<std::string> args{"import", target, source};
    if (*c.option) args.push_back(c.option);
    auto r = runProgram("q4", args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out, c.out) << r.err;
    EXPECT_EQ(contents(target), c.after);
  }
}

}  // namespace
}  // namespace q4
