/*
 * Checks how the main window model decides which menu commands and popups are enabled and where a
 * dispatched command goes. The tests drive the model directly and answer its dialogs from a
 * scripted UI, so no real window is involved. Enabling is tested first, since dispatch refuses a
 * disabled command before it looks for a handler or an appointment window. Later tests cover the
 * switches that change whole groups, the clipboard probe asked when a menu opens, and the checks
 * made before closing.
 */
#include "shell/main_window_model.h"

#include <gtest/gtest.h>

#include "scripted_ui.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

using testing::ScriptedUi;

// The model is built from ui, so ui has to be declared before it. The listener counts
// notifications, which lets a test tell a real change from a call that changed nothing.
struct MainWindowModelTest : ::testing::Test {
  ScriptedUi ui;
  MainWindowModel model{ui};
  int changes = 0;
  void SetUp() override { model.setChangeListener([this] { ++changes; }); }
};

TEST_F(MainWindowModelTest, StartsWithOnlyTheWorkingCommandsEnabled) {
  // Walks the ids of the menu table instead of a fixed list, so a new item that starts enabled by
  // mistake fails here.
  for (int id : menuCommandIds())
    EXPECT_EQ(model.isEnabled(id), id == cmd::exitProgram || id == cmd::about) << id;
  EXPECT_FALSE(model.isPopupEnabled(kAppointmentsPopup));
  EXPECT_FALSE(model.isPopupEnabled(kRecurrencePopup));
  EXPECT_TRUE(model.isPopupEnabled(0));
  EXPECT_TRUE(model.isPopupEnabled(kWindowPopup));
}

TEST_F(MainWindowModelTest, DisabledCommandsAreRefusedEvenWithAHandler) {
  int runs = 0;
  model.setHandler(cmd::calendarShow, [&] { ++runs; });
  EXPECT_EQ(model.dispatch(cmd::calendarShow), MainWindowModel::DispatchResult::disabled);
  EXPECT_EQ(runs, 0);
  model.setEnabled(cmd::calendarShow, true);
  EXPECT_EQ(model.dispatch(cmd::calendarShow), MainWindowModel::DispatchResult::done);
  EXPECT_EQ(runs, 1);
  // Enabled but without a handler gives unhandled, while an id unknown to the menu, such as 4711,
  // gives disabled.
  model.setEnabled(cmd::fileLoad, true);
  EXPECT_EQ(model.dispatch(cmd::fileLoad), MainWindowModel::DispatchResult::unhandled);
  EXPECT_EQ(model.dispatch(4711), MainWindowModel::DispatchResult::disabled);
}

TEST_F(MainWindowModelTest, AppointmentCommandsGoToTheActiveAppointmentWindow) {
  std::vector<int> received;
  model.setAppointmentWindowTarget([&](int id) {
    received.push_back(id);
    // Returning false means the window did not take the command; dispatch then reports unhandled
    // although the id was delivered.
    return id != cmd::entryStatus;
  });
  model.setEnabled(appointmentCommandsA(), true);
  model.setEnabled(cmd::fileLoad, true);
  int saveAll = 0;
  // Save all is enabled together with group A, yet it runs the frame's own handler and so is
  // missing from the received ids.
  model.setHandler(cmd::fileSaveAll, [&] { ++saveAll; });
  EXPECT_EQ(model.dispatch(cmd::fileSave), MainWindowModel::DispatchResult::done);
  EXPECT_EQ(model.dispatch(cmd::entryStatus), MainWindowModel::DispatchResult::unhandled);
  // Commands of the frame never reach the window, even in the same group.
  EXPECT_EQ(model.dispatch(cmd::fileLoad), MainWindowModel::DispatchResult::unhandled);
  model.dispatch(cmd::fileSaveAll);
  EXPECT_EQ(saveAll, 1);
  EXPECT_EQ(received, (std::vector<int>{cmd::fileSave, cmd::entryStatus}));
  // An empty target stands for no active appointment window. The command is still enabled, so the
  // answer is unhandled and not disabled.
  model.setAppointmentWindowTarget({});
  EXPECT_EQ(model.dispatch(cmd::fileSave), MainWindowModel::DispatchResult::unhandled);
}

TEST_F(MainWindowModelTest, GroupsSkipIdsWithoutItemAndReportOnlyRealChanges) {
  model.setEnabled(appointmentCommandsB(), true);
  // One call for a whole group notifies once, however many ids it switches.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(model.isEnabled(cmd::ruleDaily));
  EXPECT_TRUE(model.isEnabled(cmd::printList));
  // 168 is sent by a key but has no item: it is never enabled.
  EXPECT_FALSE(model.isEnabled(cmd::unusedHotKey));
  model.setEnabled(appointmentCommandsB(), true);
  EXPECT_EQ(changes, 1);
  model.setEnabled(appointmentCommandsA(), false);  // nothing of it was on
  EXPECT_EQ(changes, 1);
  model.setPopupEnabled(kAppointmentsPopup, true);
  model.setPopupEnabled(kAppointmentsPopup, true);
  EXPECT_EQ(changes, 2);
  model.setEnabled(150, true);  // in a group, but without an item
  EXPECT_FALSE(model.isEnabled(150));
  EXPECT_EQ(changes, 2);
}

TEST_F(MainWindowModelTest, AppointmentWindowAndCalendarsSwitchTheirGroups) {
  // Group A and both popups follow the window alone, the calendar group follows the calendar count
  // alone, and group B needs both.
  model.setAppointmentWindowActive(true);
  EXPECT_TRUE(model.isPopupEnabled(kAppointmentsPopup));
  EXPECT_TRUE(model.isPopupEnabled(kRecurrencePopup));
  EXPECT_TRUE(model.isEnabled(cmd::fileSave));       // A
  EXPECT_FALSE(model.isEnabled(cmd::ruleDaily));     // B waits for a calendar
  EXPECT_FALSE(model.isEnabled(cmd::calendarShow));

  model.calendarCountChanged(1);
  EXPECT_TRUE(model.isEnabled(cmd::ruleDaily));
  EXPECT_TRUE(model.isEnabled(cmd::calendarShow));
  EXPECT_TRUE(model.isEnabled(cmd::loadToday));

  // Enabled one by one, not through a group call; losing the window must still clear it.
  model.setEnabled(cmd::noteEdit, true);  // the window's own refinement
  model.setAppointmentWindowActive(false);
  for (int id : {cmd::fileSave, cmd::ruleDaily, cmd::noteEdit, cmd::printList})
    EXPECT_FALSE(model.isEnabled(id)) << id;
  EXPECT_FALSE(model.isPopupEnabled(kAppointmentsPopup));
  EXPECT_TRUE(model.isEnabled(cmd::calendarShow));  // calendars are still there

  model.calendarCountChanged(0);
  EXPECT_FALSE(model.isEnabled(cmd::calendarShow));
  model.calendarCountChanged(2);
  EXPECT_FALSE(model.isEnabled(cmd::ruleDaily));  // no appointment window: B stays off
}

TEST_F(MainWindowModelTest, ArrangeIconsFollowsOnlyChangesOfState) {
  // Repeats the initial state, so nothing may change.
  model.setIconsPresent(false);
  EXPECT_FALSE(model.isEnabled(cmd::windowArrangeIcons));
  model.setIconsPresent(true);
  EXPECT_TRUE(model.isEnabled(cmd::windowArrangeIcons));
  // Something else switched it off meanwhile: a repeated "on" does not switch it back.
  model.setEnabled(cmd::windowArrangeIcons, false);
  model.setIconsPresent(true);
  EXPECT_FALSE(model.isEnabled(cmd::windowArrangeIcons));
  // Only a pass through "off" makes the next "on" count as a change again.
  model.setIconsPresent(false);
  model.setIconsPresent(true);
  EXPECT_TRUE(model.isEnabled(cmd::windowArrangeIcons));
}

// Opening a menu switches "&Einfügen" off when there is nothing to paste, and on again after
// something was copied, but only where its group would have it on.
TEST_F(MainWindowModelTest, OpeningAMenuSwitchesPasteByWhatTheClipboardHolds) {
  bool pasteable = false;
  model.menuOpening();  // no probe yet: nothing changes
  model.setPasteProbe([&] { return pasteable; });
  model.calendarCountChanged(1);
  model.setAppointmentWindowActive(true);
  // Paste is on although the probe would answer false: group switching does not ask it, only
  // opening a menu does.
  ASSERT_TRUE(model.isEnabled(cmd::entryPaste));
  pasteable = true;
  model.menuOpening();
  EXPECT_TRUE(model.isEnabled(cmd::entryPaste));
  pasteable = false;
  model.menuOpening();
  EXPECT_FALSE(model.isEnabled(cmd::entryPaste));
  pasteable = true;
  model.menuOpening();
  EXPECT_TRUE(model.isEnabled(cmd::entryPaste));
  EXPECT_TRUE(model.isEnabled(cmd::entryCopy));
  // The clipboard still holds something here, so paste stays off only because its group is off.
  model.setAppointmentWindowActive(false);
  model.menuOpening();
  EXPECT_FALSE(model.isEnabled(cmd::entryPaste));
}

TEST_F(MainWindowModelTest, AboutShowsItsDialogAndExitAsksTheFrameToClose) {
  std::string caption, text;
  // The texts are copied out while the dialog object is at hand, and compared after dispatch has
  // returned.
  ui.answerDialogAs<AboutDialog>([&](AboutDialog& d) {
    caption = d.caption;
    text = d.text;
    return kDialogOk;
  });
  EXPECT_EQ(model.dispatch(cmd::about), MainWindowModel::DispatchResult::done);
  // The literal is split after \xfc because "b" and "e" are hex digits and would otherwise be read
  // as part of the escape.
  EXPECT_EQ(caption, "Info \xfc" "ber Q4");
  EXPECT_EQ(text, "Q4 f\xfc" "r Windows Version 2.10");
  EXPECT_TRUE(ui.exhausted());

  int closeRequests = 0;
  // The exit command only asks through this callback; the model closes nothing itself.
  model.setCloseRequest([&] { ++closeRequests; });
  model.dispatch(cmd::exitProgram);
  EXPECT_EQ(closeRequests, 1);
}

TEST_F(MainWindowModelTest, OneRefusingCloseCheckStopsTheLaterOnes) {
  std::vector<int> asked;
  model.addCloseCheck([&] { asked.push_back(1); return true; });
  model.addCloseCheck([&] { asked.push_back(2); return false; });
  model.addCloseCheck([&] { asked.push_back(3); return true; });
  EXPECT_FALSE(model.mayClose());
  // Checks run in the order they were added, and the third is not asked once the second has
  // refused.
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace q4
