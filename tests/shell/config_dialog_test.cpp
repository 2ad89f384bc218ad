/*
 * Drives the configuration editor through scripted answers: choosing a file, confirming a new one,
 * working in the dialog, and writing the result. Each button press ends one showing of the dialog,
 * runConfigDialog carries out the action and shows it again, until OK is accepted or the user
 * cancels. Answers must therefore be queued in the order in which the questions arise. The dialog
 * works directly on the Configuration it was given, so tests check that record, while whole runs
 * check the file written afterwards.
 */
#include "shell/config_dialog.h"

#include <gtest/gtest.h>

#include "fake_file_system.h"
#include "platform/file_path.h"
#include "platform/text_format.h"
#include "path_lists.h"
#include "scripted_ui.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;
using testing::Shown;

// Spelled in capitals although the fixture's folder is in small letters, so these tests also
// depend on the fake file system ignoring letter case. Captions and questions repeat the name as
// it was chosen.
constexpr const char* kFile = "/HOME/ANNA/NEU.CFG";

class ConfigDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.putFile("/home/anna/.keep", "");
    ASSERT_EQ(fs.setCurrentDirectory("/home/anna"), 0);
  }

  // Answers one showing of dialog 103.
  void onDialog(std::function<int(ConfigDialog&)> act) { ui.answerDialogAs<ConfigDialog>(std::move(act)); }

  FakeFileSystem fs;
  ScriptedUi ui;
  FileContext ctx{fs, ui};
};

TEST_F(ConfigDialogTest, NewFileIsCreatedOnlyWhenConfirmed) {
  // No to "Neue Datei anlegen?".
  ui.answerFile(kFile).answer(MessageAnswer::no);
  EXPECT_FALSE(editConfigurationFile(ctx));
  ASSERT_FALSE(ui.messages().empty());
  const Shown* question = ui.lastMessage();
  EXPECT_EQ(question->text, "Neue Datei " + std::string(kFile) + " anlegen?");  // names what it makes
  EXPECT_EQ(question->caption, "Achtung!");
  EXPECT_EQ(question->icon, MessageIcon::question);
  EXPECT_EQ(question->buttons, MessageButtons::yesNo);

  // Yes, then "&Abbruch".
  ui.answerFile(kFile).answer(MessageAnswer::yes);
  onDialog([](ConfigDialog&) { return kDialogCancel; });
  EXPECT_FALSE(editConfigurationFile(ctx));
  // Saying yes to the question creates nothing yet; the file is written only after the dialog is
  // accepted.
  EXPECT_FALSE(fs.fileContent(kFile));

  // A cancelled or empty file choice asks nothing more.
  ui.answerFile(std::nullopt);
  EXPECT_FALSE(editConfigurationFile(ctx));
  ui.answerFile("");
  EXPECT_FALSE(editConfigurationFile(ctx));
  // Proves that each scripted answer was really asked for, so a skipped question cannot go
  // unnoticed.
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(ConfigDialogTest, UnchangedNewFileHoldsTheDefaultLines) {
  ui.answerFile(kFile).answer(MessageAnswer::yes);
  onDialog([](ConfigDialog& d) {
    EXPECT_EQ(d.caption, std::string("(") + kFile + ")");
    EXPECT_EQ(d.shownList, kConfigTodayRadio);
    // With an empty list there is nothing to select, and -1 also hides the delete button.
    EXPECT_EQ(d.selected, -1);
    EXPECT_FALSE(d.deleteVisible());
    EXPECT_EQ(d.advanceText, "0");
    EXPECT_EQ(d.printerLabel, "");
    return kDialogOk;
  });
  ASSERT_TRUE(editConfigurationFile(ctx));
  std::optional<std::string> text = fs.fileContent(kFile);
  ASSERT_TRUE(text);
  Configuration empty;
  EXPECT_EQ(*text, configurationText(empty));
  std::size_t lines = 0;
  // Counts line ends, stepping two characters past each match so that the same pair is not found
  // twice. The count equals the number of lines because the last line is terminated too.
  for (std::size_t p = text->find("\r\n"); p != std::string::npos; p = text->find("\r\n", p + 2)) ++lines;
  EXPECT_EQ(lines, 31u);
  EXPECT_NE(text->find("Voranzeige=0\r\n"), std::string::npos);
  EXPECT_NE(text->find("TermineHeute=\r\n"), std::string::npos);
}

TEST_F(ConfigDialogTest, AddingToTodayAsksForThePlusMarkAndKeepsDuplicates) {
  Configuration config;
  config.configFileName = FilePath::fromNative(kFile);
  // One addition takes three scripted steps: the button, the file choice and the question about
  // starting without appointments. The last one exists for the today list only.
  onDialog([](ConfigDialog&) { return kConfigAddButton; });
  ui.answerFile("/daten/privat.tq4").answer(MessageAnswer::no);
  onDialog([](ConfigDialog& d) {
    EXPECT_TRUE(d.deleteVisible());
    return kConfigAddButton;
  });
  ui.answerFile("/daten/privat.tq4").answer(MessageAnswer::yes);
  onDialog([](ConfigDialog&) { return kConfigAddButton; });
  ui.answerFile("/daten/termine").answer(MessageAnswer::no);  // no extension is added here
  onDialog([](ConfigDialog&) { return kDialogOk; });
  ASSERT_TRUE(runConfigDialog(ui, config));
  // Yes appends "+" to the name and no leaves it bare. The same file may thus stand in the list
  // twice, and neither entry replaces the other.
  EXPECT_EQ(testing::natives(config.todayFiles),
            (std::vector<std::string>{"/daten/privat.tq4", "/daten/privat.tq4+", "/daten/termine"}));
  const Shown* question = ui.lastMessage();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->text, kStartWithoutAppointments184);
  EXPECT_EQ(question->caption, "Achtung!");
}

TEST_F(ConfigDialogTest, AddingUsesTheFilterOfTheShownListAndAsksNothingOutsideToday) {
  struct Case {
    int radio;
    const char* filter;
  };
  for (Case c : {Case{kConfigWholeRadio, "*.TQ4"}, Case{kConfigShownRadio, "*.VR3"},
                 Case{kConfigLoadedRadio, "*.VR3"}}) {
    Configuration config;
    ConfigDialog dialog(config);
    // The selected radio button decides both the filter offered and the list that receives the
    // file.
    dialog.selectList(c.radio);
    EXPECT_STREQ(dialog.addFilter(), c.filter);
    ui.answerFile("/k/a.x");
    addConfigFile(ui, dialog);
    EXPECT_EQ(testing::natives(dialog.list(c.radio)), std::vector<std::string>{"/k/a.x"}) << c.radio;
    EXPECT_TRUE(config.todayFiles.empty());
  }
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(ConfigDialogTest, DeletingEmptiesTheListAndSwitchingSelectsTheFirstEntry) {
  Configuration config;
  config.todayFiles = testing::pathsOf({"/A.TQ4"});
  config.shownCalendars = testing::pathsOf({"/K1.VR3", "/K2.VR3"});
  ConfigDialog dialog(config);
  EXPECT_EQ(dialog.selected, 0);
  EXPECT_TRUE(dialog.deleteVisible());

  // Works on the shown list through the dialog, so the entry disappears from config itself.
  deleteConfigFile(dialog);
  EXPECT_TRUE(config.todayFiles.empty());
  EXPECT_EQ(dialog.selected, -1);
  EXPECT_FALSE(dialog.deleteVisible());
  deleteConfigFile(dialog);  // nothing selected: nothing happens

  dialog.selectList(kConfigShownRadio);
  EXPECT_TRUE(dialog.deleteVisible());
  EXPECT_EQ(dialog.selected, 0);
  dialog.selected = 1;
  deleteConfigFile(dialog);
  EXPECT_EQ(testing::natives(config.shownCalendars), std::vector<std::string>{"/K1.VR3"});
  // Deleting clears the selection even though K1 remains, so a second press removes nothing until
  // an entry is selected again.
  EXPECT_EQ(dialog.selected, -1);
  deleteConfigFile(dialog);
  EXPECT_EQ(config.shownCalendars.size(), 1u);

  dialog.selected = 5;  // a stale selection removes nothing
  deleteConfigFile(dialog);
  EXPECT_EQ(config.shownCalendars.size(), 1u);
}

TEST_F(ConfigDialogTest, AdvanceFieldTakesOnlyOneOrTwoDigits) {
  struct Case {
    const char* text;
    bool accepted;
    int days;
  };
  // Accepted texts are one or two digits, which gives 0 to 99; "00" counts as 0. A sign, a blank,
  // a letter, a third digit or an empty field is refused. In the refused cases days is 0 because
  // the fresh record keeps its value.
  for (Case c : {Case{"", false, 0}, Case{"7", true, 7}, Case{"99", true, 99}, Case{"00", true, 0},
                 Case{"100", false, 0}, Case{"-1", false, 0}, Case{" 5", false, 0}, Case{"5x", false, 0}}) {
    ui.clear();
    Configuration config;
    ConfigDialog dialog(config);
    dialog.advanceText = c.text;
    dialog.askPast = true;
    // Only a refusal shows a message, so only then is an answer queued.
    if (!c.accepted) ui.answer(MessageAnswer::ok);
    EXPECT_EQ(acceptConfigDialog(ui, dialog), c.accepted) << c.text;
    EXPECT_EQ(config.advanceDays, c.days) << c.text;
    // The check boxes are taken even when the field is refused.
    EXPECT_TRUE(config.askPast) << c.text;
    if (!c.accepted) {
      ASSERT_NE(ui.lastMessage(), nullptr);
      EXPECT_EQ(ui.lastMessage()->text, kInvalidAdvance143);
      EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
      EXPECT_EQ(ui.lastMessage()->caption, "");
    }
  }
}

TEST_F(ConfigDialogTest, AdvanceOutsideTheFieldFromAFileIsShownWholeAndRefused) {
  Configuration config;
  // The file format allows values the field does not, for example 150 or -3. The field shows such
  // a value uncut and refuses it on OK, and the record keeps it rather than a shortened 15.
  config.advanceDays = 150;
  ConfigDialog dialog(config);
  EXPECT_EQ(dialog.advanceText, "150");
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(acceptConfigDialog(ui, dialog));
  EXPECT_EQ(config.advanceDays, 150);
}

TEST_F(ConfigDialogTest, RefusedAdvanceKeepsTheDialogOpen) {
  Configuration config;
  onDialog([](ConfigDialog& d) {
    d.advanceText = "";
    return kDialogOk;
  });
  ui.answer(MessageAnswer::ok);
  onDialog([](ConfigDialog& d) {
    d.advanceText = "14";
    d.autoTransfer = true;
    d.desktopAutoStore = true;
    return kDialogOk;
  });
  ASSERT_TRUE(runConfigDialog(ui, config));
  // Exactly one message: the first OK is refused and the dialog comes back, the second is accepted
  // with 14.
  EXPECT_EQ(ui.messages(), std::vector<std::string>{kInvalidAdvance143});
  EXPECT_EQ(config.advanceDays, 14);
  EXPECT_TRUE(config.autoTransfer);
  EXPECT_FALSE(config.askPast);
  EXPECT_TRUE(config.desktopAutoStore);
}

TEST_F(ConfigDialogTest, PrinterSettingsShowInParenthesesAndPlainAfterReopening) {
  fs.putFile("/home/anna/laser.pdf", "x");
  ui.answerFile(kFile).answer(MessageAnswer::yes);
  onDialog([](ConfigDialog&) { return kConfigPrinterButton; });
  ui.answerFile("/home/anna/laser.pdf");
  onDialog([](ConfigDialog& d) {
    // Parentheses mark a name chosen during this run of the dialog. Once it has been written and
    // read back, the label shows it plain.
    EXPECT_EQ(d.printerLabel, "(/home/anna/laser.pdf)");
    d.advanceText = "3";
    return kDialogOk;
  });
  ASSERT_TRUE(editConfigurationFile(ctx));

  // The file exists by now, so no question about creating it is scripted.
  ui.answerFile(kFile);
  onDialog([](ConfigDialog& d) {
    EXPECT_EQ(d.printerLabel, "/home/anna/laser.pdf");
    EXPECT_EQ(d.advanceText, "3");
    return kDialogCancel;
  });
  EXPECT_FALSE(editConfigurationFile(ctx));
  EXPECT_TRUE(ui.exhausted());
}

// The configuration is a Windows-1252 text and keeps the printer settings' name in a field of
// 79 characters: a name too long for it or with characters it cannot hold is refused with a
// message, never cut to the name of another file or written with '?'.
TEST_F(ConfigDialogTest, NamesTheFileCannotHoldAreRefused) {
  // 11 + 80 + 10 = 101 characters, more than the field of 79 holds.
  const std::string longName = "/home/anna/" + std::string(80, 'd') + "/laser.pdf";
  // UTF-8 bytes for a name whose first and last letters do not exist in Windows-1252. It is short,
  // so only its characters can cause the refusal. The literal is split before the "d", which would
  // otherwise be read as another hexadecimal digit.
  const FilePath lodz = FilePath::fromNative("/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/P.TQ4");
  const std::pair<FilePath, const char*> printerNames[] = {{FilePath::fromNative(longName), kTextNameTooLong},
                                                           {lodz, kTextNameNotStorable}};
  for (const auto& [name, message] : printerNames) {
    Configuration config;
    config.printerDefinition = "/home/anna/laser.pdf"_path;
    ConfigDialog dialog(config);
    ui.answerFile(name).answer(MessageAnswer::ok);
    choosePrinterDefinition(ui, dialog);
    // A refused choice leaves the earlier printer name in place.
    EXPECT_EQ(dialog.config.printerDefinition, "/home/anna/laser.pdf"_path);
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, insertName(message, name.heldName()));
  }
  // A list entry has no width, but the same characters.
  Configuration config;
  ConfigDialog dialog(config);
  dialog.selectList(kConfigWholeRadio);
  // The first addition uses up the unstorable name and its message. The second takes the name of
  // 101 characters, which the printer field refused but a list accepts without a message.
  ui.answerFile(lodz).answer(MessageAnswer::ok).answerFile(longName);
  addConfigFile(ui, dialog);
  EXPECT_EQ(ui.lastMessage()->text, insertName(kTextNameNotStorable, lodz.heldName()));
  addConfigFile(ui, dialog);
  EXPECT_EQ(testing::natives(config.wholeFiles), std::vector<std::string>{longName});
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(ConfigDialogTest, ALongFileNameIsWrittenUnderItsWholeName) {
  const std::string dir = "/home/anna/" + std::string(70, 'd');
  fs.putFile(dir + "/.keep", "");
  const std::string name = dir + "/PRIVAT.CFG";
  // Guards the test itself: the name has 11 + 70 + 11 = 92 characters, and the check below means
  // something only if that exceeds the limit.
  ASSERT_GT(name.size(), kMaxFileNameLength);
  ui.answerFile(name).answer(MessageAnswer::yes);
  onDialog([](ConfigDialog&) { return kDialogOk; });
  ASSERT_TRUE(editConfigurationFile(ctx));
  EXPECT_TRUE(fs.fileContent(name));
  // Nothing may appear under the shortened name, which could belong to another file.
  EXPECT_FALSE(fs.fileContent(name.substr(0, kMaxFileNameLength)));
}

// Names are resolved only at start-up: editing keeps entries whose files cannot be found now,
// names without extension or directory, and the "+" mark, just as the file writes them.
TEST_F(ConfigDialogTest, EditingKeepsTheNamesAsTheFileWritesThem) {
  // This file would match the entry "privat" if names were resolved, so the test fails if editing
  // replaces the entry with a full path.
  fs.putFile("/home/anna/privat.tq4", "x");
  const std::string written =
      "TermineHeute=privat\r\nTermineHeute=/netz/buero.tq4+\r\nTermineGlobal=fehlt.tq4\r\n"
      "ZeigeKalender=feiertage\r\nVoranzeige=3\r\n";
  fs.putFile(kFile, written);
  ui.answerFile(kFile);
  onDialog([](ConfigDialog& d) {
    EXPECT_EQ(testing::natives(d.entries()), (std::vector<std::string>{"privat", "/netz/buero.tq4+"}));
    EXPECT_EQ(testing::natives(d.config.wholeFiles), std::vector<std::string>{"fehlt.tq4"});
    EXPECT_EQ(testing::natives(d.config.shownCalendars), std::vector<std::string>{"feiertage"});
    return kDialogOk;
  });
  ASSERT_TRUE(editConfigurationFile(ctx));
  const std::optional<std::string> text = fs.fileContent(kFile);
  ASSERT_TRUE(text);
  // Searches for single pieces because the written file also holds comment lines and the other
  // keys. The first piece spans two lines and so checks the order of the today entries as well.
  for (const char* line : {"TermineHeute=privat\r\nTermineHeute=/netz/buero.tq4+\r\n",
                           "TermineGlobal=fehlt.tq4\r\n", "ZeigeKalender=feiertage\r\n", "Voranzeige=3\r\n"})
    EXPECT_NE(text->find(line), std::string::npos) << line;
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(ConfigDialogTest, ANameWithoutExtensionBecomesAConfigurationFile) {
  fs.putFile("/home/anna/privat.cfg", "Voranzeige=4\r\n");
  // The extension is added before the file is looked for, so the existing privat.cfg is opened and
  // no question about a new file follows.
  ui.answerFile("/home/anna/privat");
  onDialog([](ConfigDialog& d) {
    EXPECT_EQ(d.caption, "(/home/anna/privat.cfg)");
    EXPECT_EQ(d.advanceText, "4");
    return kDialogOk;
  });
  ASSERT_TRUE(editConfigurationFile(ctx));
  EXPECT_FALSE(fs.exists("/home/anna/privat"));
  EXPECT_TRUE(fs.fileContent("/home/anna/privat.cfg"));
}

TEST_F(ConfigDialogTest, InvalidExistingFileShowsNoDialog) {
  fs.putFile("/home/anna/kaputt.cfg", "Unsinn\r\n");
  ui.answerFile("/HOME/ANNA/KAPUTT.CFG").answer(MessageAnswer::ok);
  // The failed reading ends the edit before any dialog, so none is scripted, and the faulty file
  // stays as it was.
  EXPECT_FALSE(editConfigurationFile(ctx));
  EXPECT_EQ(ui.messages(), std::vector<std::string>{kInvalidConfiguration183});
  EXPECT_EQ(fs.fileContent("/home/anna/kaputt.cfg"), "Unsinn\r\n");
}

}  // namespace
}  // namespace q4
