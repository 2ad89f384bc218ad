/*
 * Tests the switch in the configuration dialog that starts the program at login. The configuration
 * files live in a fake file system, while the autostart entry is a real file in a temporary
 * directory. One run of the command picks a file, shows the dialog and then writes or removes the
 * entry. The entry names a single configuration file, so the tests use two files to see whose
 * entry is affected.
 */
#include "shell/autostart.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fake_file_system.h"
#include "scripted_ui.h"
#include "shell/config_dialog.h"
#include "temp_directory.h"

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;

std::string lineOf(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "<none>";
}

TEST(AutostartEntry, ArgumentsAreQuotedForTheExecLine) {
  struct Case {
    std::string config;
    std::string exec;
  };
  // Quoting of the format first (\" \` \$ \\ inside quotes), then the backslashes of the
  // string value doubled; a percent sign is doubled so that it is no field code.
  const Case cases[] = {
      {"/home/anna/PRIVAT.CFG", R"("/usr/bin/JQW" "/home/anna/PRIVAT.CFG")"},
      {"/home/anna/Mein B\xC3\xBCro.CFG", "\"/usr/bin/JQW\" \"/home/anna/Mein B\xC3\xBCro.CFG\""},
      {"/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/P.CFG", "\"/usr/bin/JQW\" \"/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/P.CFG\""},
      {"/a/\"x\" $HOME `id`.CFG", R"("/usr/bin/JQW" "/a/\\"x\\" \\$HOME \\`id\\`.CFG")"},
      {"/a/b\\c 100%.CFG", R"("/usr/bin/JQW" "/a/b\\\\c 100%%.CFG")"},
  };
  // Traced for b\c 100%: quoting turns the backslash into two, the string value doubles these to
  // four, and the percent sign becomes %%. A quote becomes \" and then \\", since only the
  // backslash is doubled.
  for (const auto& c : cases) {
    const std::string text = autostartEntryText(FilePath::fromNative("/usr/bin/JQW"), FilePath::fromNative(c.config));
    EXPECT_EQ(lineOf(text, "Exec"), c.exec) << c.config;
    EXPECT_EQ(lineOf(text, "Type"), "Application");
  }
}

class AutostartSwitch : public testing::TempDirectoryTest {
 protected:
  void SetUp() override {
    // The base class has to run first, because the entry path is built from its directory.
    TempDirectoryTest::SetUp();
    place = {FilePath::fromNative((dir / "autostart" / kAutostartEntryName).string()), FilePath::fromNative("/opt/q4/bin/JQW")};
    fs.putFile("/home/anna/.keep", "");
    // Relative names are resolved against this folder, so BUERO.CFG appears in the entry as
    // /home/anna/BUERO.CFG.
    ASSERT_EQ(fs.setCurrentDirectory("/home/anna"), 0);
  }

  // One run of the command on `file`: the check box as found, then set to `on`.
  bool edit(const std::string& file, bool on, bool* found = nullptr) {
    ui.answerFile(file);
    // The question about creating the file comes only when it does not exist yet; a Yes queued for
    // an existing file would be one answer too many.
    if (!fs.exists(file)) ui.answer(MessageAnswer::yes);
    ui.answerDialogAs<ConfigDialog>([on, found](ConfigDialog& d) {
      // The state has to be read before the next line overwrites it.
      if (found) *found = d.startAtLogin;
      d.startAtLogin = on;
      return kDialogOk;
    });
    return editConfigurationFile(FileContext{fs, ui}, place);
  }

  std::string entry() const {
    std::ifstream in(place.entryPath.native());
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : "<none>";
  }

  FakeFileSystem fs;
  ScriptedUi ui;
  AutostartPlace place;
};

TEST_F(AutostartSwitch, OnWritesTheEntryForTheFileOffRemovesItOnlyForThatFile) {
  // Starting with true means the check below fails if the dialog never reports its state.
  bool found = true;
  ASSERT_TRUE(edit("/HOME/ANNA/PRIVAT.CFG", true, &found));
  EXPECT_FALSE(found);
  EXPECT_EQ(entry(), autostartEntryText(place.program, FilePath::fromNative("/HOME/ANNA/PRIVAT.CFG")));

  // Shown as on for that file, as off for another; switching another on takes its place.
  ASSERT_TRUE(edit("/HOME/ANNA/PRIVAT.CFG", true, &found));
  EXPECT_TRUE(found);
  // Off for a file that does not own the entry must leave the other file's entry alone.
  ASSERT_TRUE(edit("BUERO.CFG", false, &found));
  EXPECT_FALSE(found);
  EXPECT_EQ(entry(), autostartEntryText(place.program, FilePath::fromNative("/HOME/ANNA/PRIVAT.CFG")));
  ASSERT_TRUE(edit("BUERO.CFG", true));
  EXPECT_EQ(entry(), autostartEntryText(place.program, FilePath::fromNative("/home/anna/BUERO.CFG")));

  ASSERT_TRUE(edit("BUERO.CFG", false, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(entry(), "<none>");
  for (const auto& text : ui.messages()) EXPECT_EQ(text.find("Autostart"), std::string::npos);
}

TEST_F(AutostartSwitch, AFolderThatCannotBeMadeIsReportedAndTheFileStaysWritten) {
  // A file where the folder should be.
  std::ofstream(dir / "autostart") << "x";
  // Creating the entry's folder must fail, since its name is now taken by a file. The Ok queued
  // last answers the report of that failure, which comes after the dialog, and the command still
  // counts as successful.
  ui.answerFile("/HOME/ANNA/PRIVAT.CFG").answer(MessageAnswer::yes);
  ui.answerDialogAs<ConfigDialog>([](ConfigDialog& d) {
    d.startAtLogin = true;
    return kDialogOk;
  });
  ui.answer(MessageAnswer::ok);
  ASSERT_TRUE(editConfigurationFile(FileContext{fs, ui}, place));
  EXPECT_TRUE(fs.fileContent("/HOME/ANNA/PRIVAT.CFG"));
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_NE(ui.lastMessage()->text.find(kAutostartEntryName), std::string::npos);
  EXPECT_NE(ui.lastMessage()->text.find("kann nicht geschrieben werden"), std::string::npos);
}

}  // namespace
}  // namespace q4
