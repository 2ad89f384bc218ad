/*
 * Checks how the first start parameter becomes a mode and a file name, and how a file is looked up
 * in the current directory, the program directory and the PATH list. The fixture spreads equal
 * names over these places so that a wrong search order yields a different path. Classification
 * relies on that search for configuration names, while appointment and calendar names pass through
 * as written. The last test ties the program directory to the real running executable.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_file_system.h"
#include "scripted_ui.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;

class Startup : public ::testing::Test {
 protected:
  // BUERO.CFG and V_KAL.VR3 each lie in the program directory and in a PATH directory, which makes
  // precedence visible. NUR.CFG is found only in the last PATH entry.
  void SetUp() override {
    fs.putFile("/home/anna/PRIVAT.CFG", "");
    fs.putFile("/opt/q4/BUERO.CFG", "");
    fs.putFile("/opt/q4/V_KAL.VR3", "");
    fs.putFile("/usr/bin/BUERO.CFG", "");
    fs.putFile("/daten/NUR.CFG", "");
    fs.putFile("/daten/V_KAL.VR3", "");
    ASSERT_EQ(fs.setCurrentDirectory("/home/anna"), 0);
  }
  FakeFileSystem fs;
  ScriptedUi ui;
  // Must follow fs and ui, since members are initialised in order of declaration and this one is
  // built from them.
  FileContext ctx{fs, ui};
  SearchPlaces places{"/opt/q4/"_path, "/usr/bin:/daten"};
};

TEST_F(Startup, ClassifiesTheFirstParameter) {
  using M = CommandLineMode;
  struct Case {
    std::vector<std::string> parameters;
    M mode;
    std::string fileName;
  };
  const std::string longName = "/" + std::string(300, 'A') + ".TQ4";
  // For "nur" the extension is added first, in the letter case of the name; "nur.cfg" is then
  // missed in the current directory, /opt/q4 and /usr/bin, and found as "/daten/nur.cfg".
  // V_KAL.VR3 stays bare although /opt/q4 has it, because calendar names are not searched for
  // here.
  const Case cases[] = {
      {{}, M::none, ""},
      {{""}, M::none, ""},
      {{"PRIVAT"}, M::configuration, "PRIVAT.CFG"},  // found in the current directory
      {{"privat.cfg"}, M::configuration, "privat.cfg"},
      {{"Buero.Cfg"}, M::configuration, "/opt/q4/Buero.Cfg"},  // program directory before PATH
      {{"nur"}, M::configuration, "/daten/nur.cfg"},
      {{"fehlt"}, M::configuration, "fehlt.cfg"},  // reading it will say what is missing
      {{"/daten/nur"}, M::configuration, "/daten/nur.cfg"},
      {{"PRIVAT.TQ4"}, M::appointmentFile, "PRIVAT.TQ4"},
      {{"/daten/Termine/PRIVAT.TQ4"}, M::appointmentFile, "/daten/Termine/PRIVAT.TQ4"},
      {{"V_KAL.VR3"}, M::calendarFile, "V_KAL.VR3"},
      {{"privat.tq4"}, M::appointmentFile, "privat.tq4"},  // extensions in any letters
      {{"V_KAL.vr3"}, M::calendarFile, "V_KAL.vr3"},
      {{"BRIEF.TXT"}, M::invalid, "BRIEF.TXT"},
      {{"PRIVAT.TQ4", "BRIEF.TXT"}, M::appointmentFile, "PRIVAT.TQ4"},  // only the first counts
      // Longer than the old 79-character fields: still the whole name of an appointment file.
      {{longName}, M::appointmentFile, longName},
  };
  for (const auto& c : cases) {
    std::vector<FilePath> parameters;
    for (const std::string& p : c.parameters) parameters.push_back(FilePath::fromNative(p));
    CommandLine line = classifyCommandLine(ctx, parameters, places);
    std::string shown = c.parameters.empty() ? "(none)" : c.parameters[0];
    EXPECT_EQ(line.mode, c.mode) << shown;
    EXPECT_EQ(line.fileName.native(), c.fileName) << shown;
    EXPECT_EQ(line.isSingleFile(), c.mode == M::appointmentFile || c.mode == M::calendarFile) << shown;
  }
  // Neither the missing configuration nor the invalid extension raises a message at this stage.
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(Startup, SearchFileTriesCurrentThenProgramDirectoryThenPath) {
  EXPECT_EQ(searchFile(ctx, "PRIVAT.CFG"_path, places), "PRIVAT.CFG"_path);  // as written
  EXPECT_EQ(searchFile(ctx, "v_kal.vr3"_path, places), "/opt/q4/v_kal.vr3"_path);
  EXPECT_EQ(searchFile(ctx, "NUR.CFG"_path, places), "/daten/NUR.CFG"_path);
  // An empty program directory and the empty element between the two colons must not stop the
  // search: /daten lacks the file and /usr/bin has it.
  EXPECT_EQ(searchFile(ctx, "BUERO.CFG"_path, {FilePath(), "/daten::/usr/bin"}), "/usr/bin/BUERO.CFG"_path);
  EXPECT_EQ(searchFile(ctx, "/woanders/NUR.CFG"_path, places), ""_path);  // absolute: only as written
  EXPECT_EQ(searchFile(ctx, "/daten/NUR.CFG"_path, places), "/daten/NUR.CFG"_path);
  EXPECT_EQ(searchFile(ctx, "FEHLT.CFG"_path, places), ""_path);
  EXPECT_EQ(searchFile(ctx, ""_path, places), ""_path);
}

TEST(ProgramDirectory, IsTheDirectoryOfTheRunningProgram) {
  const std::string dir = programDirectory().native();
  // An assertion that stops the test, because front() and back() are undefined on an empty string.
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  // The directory keeps its final slash, so a file name can be appended directly.
  EXPECT_EQ(dir + self.filename().string(), self.string());
}

}  // namespace
}  // namespace q4
