// The calendar list commands and dialogs run against the scripted Ui and the fake file system:
// choosing, main and secondary calendar, new definitions, removal with the save question,
// saving under another name.
#include <gtest/gtest.h>

#include "calendar/calendar_definition_commands.h"
#include "calendar/calendar_dialogs.h"
#include "fake_file_system.h"
#include "platform/clock.h"
#include "scripted_ui.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;

struct CalendarCommandsTest : ::testing::Test {
  FakeFileSystem fs;
  ScriptedUi ui;
  FixedClock clock{2451545};
  CalendarList list;
  std::vector<std::string> closed;
  std::vector<std::string> renamed;
  // Built from the members above, so it has to stay declared after them. The two callbacks log
  // names, not pointers, so the checks need not touch a definition after its removal.
  CalendarCommandContext ctx{FileContext{fs, ui}, clock, list,
                             [this](const CalendarDefinition& d) { closed.push_back(d.fileName().native()); },
                             [this](const CalendarDefinition& d) { renamed.push_back(d.fileName().native()); }};

  // Goes straight into the list, with no dialog or message. The references are kept while further
  // definitions are added, so the list must not move them. The flag is set explicitly because it
  // decides whether a removal asks about saving.
  CalendarDefinition& add(const std::string& name, bool modified = false) {
    CalendarDefinition& d = list.addCalendar(newDefinition(FilePath::fromNative(name), 'G', clock));
    d.setModified(modified);
    return d;
  }
};

TEST_F(CalendarCommandsTest, ChooseCalendarAsksOnlyWithTwoOrMore) {
  // No answer is scripted for the empty list or the single calendar, because neither may open the
  // dialog.
  EXPECT_EQ(chooseCalendar(ui, list), nullptr);
  CalendarDefinition& a = add("/A.VR3");
  EXPECT_EQ(chooseCalendar(ui, list), &a);
  CalendarDefinition& b = add("/B.VR3");
  ui.answerDialogAs<ChooseCalendarDialog>([](ChooseCalendarDialog& d) {
    EXPECT_EQ(d.fileNames, (std::vector<FilePath>{"/A.VR3"_path, "/B.VR3"_path}));
    d.selected = 1;
    return kDialogOk;
  });
  EXPECT_EQ(chooseCalendar(ui, list), &b);
  ui.answerDialogAs<ChooseCalendarDialog>([](ChooseCalendarDialog&) { return kDialogCancel; });
  // Cancel gives the same null as an empty list, so a caller cannot tell the two apart by the
  // result.
  EXPECT_EQ(chooseCalendar(ui, list), nullptr);
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(CalendarCommandsTest, MainAndSecondary) {
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(chooseMainAndSecondary(ui, list));
  EXPECT_EQ(ui.lastMessage()->text, "Kein Kalendarium geladen!");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  CalendarDefinition& a = add("/A.VR3");
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(chooseMainAndSecondary(ui, list));
  EXPECT_EQ(ui.lastMessage()->text, "Nur ein Kalender geladen!");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::information);
  add("/B.VR3");
  CalendarDefinition& c = add("/C.VR3");
  ui.answerDialogAs<MainAndSecondaryDialog>([](MainAndSecondaryDialog& d) {
    // Preselected are the current ones as positions in load order: C, the newest, is the main
    // calendar and B, the one before, the secondary.
    EXPECT_EQ(d.mainIndex, 2);
    EXPECT_EQ(d.secondaryIndex, 1);
    d.mainIndex = 2;
    d.secondaryIndex = 0;
    return kDialogOk;
  });
  EXPECT_TRUE(chooseMainAndSecondary(ui, list));
  EXPECT_EQ(list.mainCalendar(), &c);
  EXPECT_EQ(list.secondaryCalendar(), &a);
  // Removing the main calendar C now: main B, secondary none.
  EXPECT_TRUE(removeCalendarWithSave(ctx, c));
  // The last definition left takes over, not the secondary A chosen above.
  EXPECT_EQ(list.mainCalendar()->fileName(), "/B.VR3"_path);
  EXPECT_EQ(list.secondaryCalendar(), nullptr);
  EXPECT_EQ(closed, (std::vector<std::string>{"/C.VR3"}));
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(CalendarCommandsTest, NewDefinitionsGetTheNextFreeName) {
  ui.answerDialogAs<CalendarTypeDialog>([](CalendarTypeDialog& d) {
    EXPECT_EQ(d.choice, 0);  // "&gregorianisch" preselected
    d.choice = 3;             // "&hebräisch"
    return kDialogOk;
  });
  ui.answer(MessageAnswer::ok);
  EXPECT_TRUE(newCalendarCommand(ctx));
  EXPECT_EQ(ui.lastMessage()->text, "Kalendarium /NEU0000.VR3 wurde geladen!");
  EXPECT_EQ(ui.lastMessage()->caption, "Information");
  EXPECT_EQ(list.mainCalendar()->typeLetter(), 'H');
  // A new definition counts as modified, so removing it would bring up the save question.
  EXPECT_TRUE(list.mainCalendar()->isModified());
  ui.answerDialogAs<CalendarTypeDialog>([](CalendarTypeDialog&) { return kDialogOk; });
  ui.answer(MessageAnswer::ok);
  EXPECT_TRUE(newCalendarCommand(ctx));
  // NEU0000 is taken by the definition in the list, so the number goes up by one. The former main
  // calendar becomes the secondary.
  EXPECT_EQ(list.mainCalendar()->fileName(), "/NEU0001.VR3"_path);
  EXPECT_EQ(list.secondaryCalendar()->fileName(), "/NEU0000.VR3"_path);
  ui.answerDialogAs<CalendarTypeDialog>([](CalendarTypeDialog&) { return kDialogCancel; });
  EXPECT_FALSE(newCalendarCommand(ctx));
  EXPECT_EQ(list.count(), 2);
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(CalendarCommandsTest, RemovingAModifiedDefinitionAsksFirst) {
  CalendarDefinition& a = add("/A.VR3", true);
  ui.answer(MessageAnswer::cancel);
  // With one calendar loaded there is no choice to make, so the scripted Cancel answers the save
  // question. It stops the removal before the list or the closed log changes.
  EXPECT_FALSE(removeCalendarCommand(ctx));
  EXPECT_EQ(list.count(), 1);
  EXPECT_TRUE(closed.empty());
  ui.answer(MessageAnswer::yes);
  EXPECT_TRUE(removeCalendarWithSave(ctx, a));
  EXPECT_TRUE(list.empty());
  // Yes writes the file before the definition leaves the list; add alone had written none.
  EXPECT_TRUE(fs.fileContent("/A.VR3"));
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(removeCalendarCommand(ctx));
  EXPECT_EQ(ui.lastMessage()->text, "Kein Kalendarium geladen!");
  EXPECT_TRUE(ui.exhausted());
}

// A name under which the calendar could not be written does not become its name: every later
// save would fail on it.
TEST_F(CalendarCommandsTest, ASaveAsThatFailsKeepsTheOldName) {
  CalendarDefinition& a = add("/A.VR3", true);
  // Two prompts follow each other: the file name, then the error report for a folder that does not
  // exist, where Cancel gives up.
  ui.answerFile("/fehlt/b.vr3").answer(MessageAnswer::cancel);  // "Pfad nicht gefunden"
  EXPECT_FALSE(saveCalendarAsCommand(ctx));
  EXPECT_EQ(a.fileName(), "/A.VR3"_path);
  EXPECT_TRUE(renamed.empty());
  // The flag must survive the failure, or the unsaved changes could later be dropped without a
  // question.
  EXPECT_TRUE(a.isModified());
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(CalendarCommandsTest, SaveUnderAnotherNameAndLoadItBack) {
  CalendarDefinition& a = add("/A.VR3", true);
  fs.putFile("/B.VR3", "alt");
  // Onto an existing file answered No: neither name nor file change.
  ui.answerFile("/b.vr3").answer(MessageAnswer::no);
  EXPECT_FALSE(saveCalendarAsCommand(ctx));
  EXPECT_EQ(a.fileName(), "/A.VR3"_path);
  EXPECT_EQ(fs.fileContent("/B.VR3"), "alt");
  EXPECT_TRUE(renamed.empty());
  // Answered Yes: the new name, the windows told, the file written.
  ui.answerFile("/b.vr3").answer(MessageAnswer::yes);
  EXPECT_TRUE(saveCalendarAsCommand(ctx));
  // The name typed as /b.vr3 takes the spelling of the file found on disk.
  EXPECT_EQ(a.fileName(), "/B.VR3"_path);
  EXPECT_EQ(renamed, (std::vector<std::string>{"/B.VR3"}));
  EXPECT_FALSE(a.isModified());
  // The overwritten content is kept under the same name with the extension BAK.
  EXPECT_EQ(fs.fileContent("/B.BAK"), "alt");
  // Loading it again while it is loaded is refused; after removal it loads.
  ui.answerFile("/B.VR3").answer(MessageAnswer::ok);
  EXPECT_FALSE(loadCalendarCommand(ctx));
  EXPECT_EQ(ui.lastMessage()->text, "Kalendarium /B.VR3 ist bereits geladen!");
  // Taken out through the list itself, with no save question scripted. The reference a is not used
  // after this.
  list.removeCalendar(a);
  ui.answerFile("/b.vr3");
  EXPECT_TRUE(loadCalendarCommand(ctx));
  EXPECT_EQ(list.mainCalendar()->fileName(), "/B.VR3"_path);
  EXPECT_TRUE(ui.exhausted());
}

}  // namespace
}  // namespace q4
