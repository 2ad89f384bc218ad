// The calendar commands of the main menu through the main window model: enabling with the
// calendar list, opening windows of a chosen definition, removing and renaming with windows
// open, the definition dialogs through the menu and the close check.
#include "calwin/calendar_commands.h"

#include <gtest/gtest.h>

#include "calendar/calendar_dialogs.h"
#include "calwin/definition_dialogs.h"
#include "calwin_fixture.h"
#include "fake_file_system.h"
#include "shell/menu_table.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::kJan1st2000;
using testing::plainDefinition;
using testing::ScriptedUi;

// The order of the members matters: commands is built from all the others and so comes last, which
// also means that it is destroyed first.
struct CalendarCommandsTest : ::testing::Test {
  ScriptedUi ui;
  FakeFileSystem fs;
  FixedClock clock{kJan1st2000};
  MainWindowModel frame{ui};
  CalendarList list;
  CalendarWindowList windows{ui};
  CalendarCommands commands{frame, fs, clock, list, windows};

  // The list takes over the definition. The returned reference is good only until the definition
  // is removed from the list.
  CalendarDefinition& add(char type, const char* name) {
    return list.addCalendar(plainDefinition(type, kJan1st2000, FilePath::fromNative(name)));
  }
};

// No refresh is called between the steps: adding to the list or removing from it must by itself
// update the menu. Loading and creating need no definition and are enabled from the start.
TEST_F(CalendarCommandsTest, CommandsFollowTheCalendarList) {
  EXPECT_TRUE(frame.isEnabled(cmd::calendarLoad));
  EXPECT_TRUE(frame.isEnabled(cmd::calendarNew));
  EXPECT_FALSE(frame.isEnabled(cmd::calendarShow));
  EXPECT_FALSE(frame.isEnabled(cmd::calendarSaveAll));
  CalendarDefinition& a = add('G', "/A.VR3");
  EXPECT_TRUE(frame.isEnabled(cmd::calendarShow));
  EXPECT_TRUE(frame.isEnabled(cmd::calendarHolidays));
  EXPECT_TRUE(frame.isEnabled(cmd::loadPeriod));
  list.removeCalendar(a);
  EXPECT_FALSE(frame.isEnabled(cmd::calendarInfo));
}

TEST_F(CalendarCommandsTest, OpeningWindowsNeedsACalendarAndAChoice) {
  // Answers are queued before the call that asks for them.
  ui.answer(MessageAnswer::ok);
  EXPECT_EQ(commands.openCalendarWindow(CalendarWindowKind::month), nullptr);
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{"Kein Kalendarium geladen!"}));
  EXPECT_FALSE(commands.editDefinition(cmd::calendarWeekdays));  // silently nothing

  add('G', "/A.VR3");
  CalendarDefinition& b = add('J', "/B.VR3");
  // With two definitions in the list the command has to ask. The dialog gets the names in list
  // order, so index 1 stands for b.
  ui.answerDialogAs<ChooseCalendarDialog>([](ChooseCalendarDialog& d) {
    EXPECT_EQ(d.fileNames, (std::vector<FilePath>{"/A.VR3"_path, "/B.VR3"_path}));
    d.selected = 1;
    return kDialogOk;
  });
  EXPECT_EQ(frame.dispatch(cmd::calendarInfo), MainWindowModel::DispatchResult::done);
  ASSERT_EQ(windows.count(), 1);
  EXPECT_EQ(&windows.windows()[0]->definition(), &b);
  EXPECT_EQ(windows.windows()[0]->kind(), CalendarWindowKind::info);
  // Cancelling the choice opens nothing, so the count stays at the one window opened before.
  ui.answerDialogAs<ChooseCalendarDialog>([](ChooseCalendarDialog&) { return kDialogCancel; });
  frame.dispatch(cmd::calendarShow);
  EXPECT_EQ(windows.count(), 1);
  // An answer left over would mean that an expected dialog or message never appeared.
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(CalendarCommandsTest, RemovingClosesTheWindowsOfTheDefinition) {
  CalendarDefinition& a = add('G', "/A.VR3");
  // Both windows refer to the definition that the list owns, so they have to go together with it.
  windows.open(a, CalendarWindowKind::month);
  windows.open(a, CalendarWindowKind::calculations);
  // No answer is scripted: with a single definition the command must go through without a choice
  // dialog.
  EXPECT_EQ(frame.dispatch(cmd::calendarRemove), MainWindowModel::DispatchResult::done);
  EXPECT_EQ(windows.count(), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(frame.isEnabled(cmd::calendarRemove));
}

TEST_F(CalendarCommandsTest, SaveAsRenamesTheWindows) {
  CalendarDefinition& a = add('G', "/A.VR3");
  CalendarWindow& w = windows.open(a, CalendarWindowKind::month);
  int captions = 0;
  // The counter is attached after opening, so it counts only what the renaming reports.
  w.onCaptionChanged = [&] { ++captions; };
  ui.answerFile("/b.vr3");
  frame.dispatch(cmd::calendarSaveAs);
  EXPECT_EQ(a.fileName(), "/b.vr3"_path);
  EXPECT_EQ(captions, 1);
  // A new file keeps the spelling that was typed, while the fake file system finds it under
  // capitals as well.
  EXPECT_EQ(w.caption(), "Kalender - /b.vr3");
  EXPECT_TRUE(fs.fileContent("/B.VR3").has_value());

  // Onto an existing file only after a Yes to the overwrite question.
  fs.putFile("/C.VR3", "old");
  // After a No the definition keeps its name, the file its content, and the windows hear nothing:
  // captions goes from 1 to 2 only with the later Yes.
  ui.answerFile("/c.vr3").answer(MessageAnswer::no);
  frame.dispatch(cmd::calendarSaveAs);
  EXPECT_EQ(a.fileName(), "/b.vr3"_path);
  EXPECT_EQ(fs.fileContent("/C.VR3"), "old");
  ASSERT_NE(ui.lastMessage(), nullptr);
  // The literal is split after \xFC because the following b is a hex digit and would be read as
  // part of the escape. The question names the file as it stands on the disk, /C.VR3, not as
  // typed.
  EXPECT_EQ(ui.lastMessage()->text, "Datei /C.VR3 \xFC" "berschreiben?");
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::stop);
  EXPECT_EQ(ui.lastMessage()->buttons, MessageButtons::yesNo);
  ui.answerFile("/c.vr3").answer(MessageAnswer::yes);
  frame.dispatch(cmd::calendarSaveAs);
  EXPECT_EQ(a.fileName(), "/C.VR3"_path);
  EXPECT_NE(fs.fileContent("/C.VR3"), "old");
  EXPECT_EQ(captions, 2);
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(CalendarCommandsTest, HolidaysThroughTheMenuAndTheCloseCheck) {
  CalendarDefinition& a = add('G', "/A.VR3");
  ui.answerDialogAs<HolidayListDialog>([](HolidayListDialog& h) {
    // The definition came without holidays of its own from this test, yet entry 0 can be written:
    // the dialog already offers an entry to fill.
    h.holidays[0].name = "Feiertag";
    return kDialogOk;
  });
  frame.dispatch(cmd::calendarHolidays);
  EXPECT_EQ(a.holidays()[0].name, "Feiertag");
  EXPECT_TRUE(a.isModified());
  // The changed holiday makes the close check ask about saving. Cancel keeps the main window open
  // and leaves the definition modified; Yes writes the file and clears the flag.
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(frame.mayClose());
  ui.answer(MessageAnswer::yes);
  EXPECT_TRUE(frame.mayClose());
  EXPECT_FALSE(a.isModified());
  EXPECT_TRUE(fs.fileContent("/A.VR3").has_value());
}

TEST_F(CalendarCommandsTest, LoadsTheDefaultDefinitionFromTheSearchPath) {
  std::string image;
  {
    // The file is made with the program's own encoder, so the test needs no definition file on the
    // real disk.
    auto d = plainDefinition('G', kJan1st2000, "/X.VR3"_path);
    const std::vector<std::uint8_t> bytes = encodeDefinitionFile(definitionImage(*d));
    image.assign(bytes.begin(), bytes.end());
  }
  // The name is appended without a separator, so heldName() has to bring its own at the end.
  fs.putFile(currentDirectory(commands.context().files).heldName() + "V_KAL.VR3", image);
  EXPECT_TRUE(commands.loadDefaultDefinition());
  ASSERT_EQ(list.count(), 1);
  EXPECT_TRUE(frame.isEnabled(cmd::calendarShow));
}

}  // namespace
}  // namespace q4
