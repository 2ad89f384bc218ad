#include "shell/main_window_model.h"

#include <gtest/gtest.h>

#include "scripted_ui.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

using testing::ScriptedUi;

struct MainWindowModelTest : ::testing::Test {
  ScriptedUi ui;
  MainWindowModel model{ui};
  int changes = 0;
  void SetUp() override { model.setChangeListener([this] { ++changes; }); }
};

TEST_F(MainWindowModelTest, StartsWithOnlyTheWorkingCommandsEnabled) {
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
  model.setEnabled(cmd::fileLoad, true);
  EXPECT_EQ(model.dispatch(cmd::fileLoad), MainWindowModel::DispatchResult::unhandled);
  EXPECT_EQ(model.dispatch(4711), MainWindowModel::DispatchResult::disabled);
}

TEST_F(MainWindowModelTest, GroupsSkipIdsWithoutItemAndReportOnlyRealChanges) {
  model.setEnabled(appointmentCommandsB(), true);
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

TEST_F(MainWindowModelTest, AboutShowsItsDialogAndExitAsksTheFrameToClose) {
  std::string caption, text;
  ui.answerDialogAs<AboutDialog>([&](AboutDialog& d) {
    caption = d.caption;
    text = d.text;
    return kDialogOk;
  });
  EXPECT_EQ(model.dispatch(cmd::about), MainWindowModel::DispatchResult::done);
  EXPECT_EQ(caption, "Info \xfc" "ber Q4");
  EXPECT_EQ(text, "Q4 f\xfc" "r Windows Version 2.10");
  EXPECT_TRUE(ui.exhausted());

  int closeRequests = 0;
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
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace q4
