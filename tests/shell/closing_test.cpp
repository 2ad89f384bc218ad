/*
 * Exercises the shutdown sequence, which asks several parties in turn whether the program may end
 * and records whether the desktop is to come back. The fixture supplies callbacks that append a
 * word to a shared log, so one string comparison proves both which steps ran and in which order.
 * The flag travels into runClosing, may be changed by the exit dialog, and ends up in the profile.
 * Two further groups check the one-time activation of a restored frame and the two ways the
 * desktop entry is read.
 */
#include "shell/closing.h"

#include <gtest/gtest.h>

#include "scripted_ui.h"
#include "shell/main_window_model.h"

namespace q4 {
namespace {

using testing::ScriptedUi;

struct ClosingTest : ::testing::Test {
  ScriptedUi ui;
  MemoryProfile profile;
  bool flag = true;
  std::string log;
  bool filesAnswer = true, calendarsAnswer = true, childrenAnswer = true;

  // The initialiser lists desktop before commit, but runClosing runs commit first, as the expected
  // logs show. Desktop and commit return nothing, so they cannot refuse; the other three can.
  ClosingSteps steps() {
    return {[this] { log += "files "; return filesAnswer; },
            [this] { log += "calendars "; return calendarsAnswer; },
            [this] { log += "desktop "; },
            [this] { log += "commit "; },
            [this] { log += "children "; return childrenAnswer; }};
  }
  bool close() { return runClosing(ui, profile, flag, steps()); }
  std::string restoreEntry() { return profile.readString("Q4", "SaveDeskTop", "missing"); }
};

TEST_F(ClosingTest, TheExitDialogDecidesAboutTheDesktop) {
  struct Case {
    bool preset;
    bool ticked;
    const char* log;
    const char* entry;
  };
  for (const Case& c : {Case{true, true, "files calendars commit desktop children ", "1"},
                        Case{true, false, "files calendars commit children ", "0"},
                        Case{false, true, "files calendars commit desktop children ", "1"}}) {
    ui.clear();
    log.clear();
    flag = c.preset;
    // Starts as the opposite of the preset, so the comparison below fails if the dialog never
    // appears.
    bool shownPreset = !c.preset;
    ui.answerDialogAs<ExitDialog>([&](ExitDialog& d) {
      shownPreset = d.saveDesktop;
      d.saveDesktop = c.ticked;
      return kDialogOk;
    });
    EXPECT_TRUE(close());
    EXPECT_EQ(shownPreset, c.preset);
    EXPECT_EQ(flag, c.ticked);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(restoreEntry(), c.entry);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].dialogId, 118);
  }
}

TEST_F(ClosingTest, WithoutTheQuestionTheFlagIsUsedAsItIs) {
  // Without this entry the dialog is asked, as the test above relies on; "0" suppresses it.
  profile.writeString("Q4", "FrageFensterSpeichern", "0");
  EXPECT_TRUE(close());
  EXPECT_EQ(log, "files calendars commit desktop children ");
  EXPECT_EQ(restoreEntry(), "1");
  EXPECT_TRUE(ui.shown().empty());
  flag = false;
  log.clear();
  EXPECT_TRUE(close());
  EXPECT_EQ(log, "files calendars commit children ");
  EXPECT_EQ(restoreEntry(), "0");
}

TEST_F(ClosingTest, TheAutomaticStoreSavesWithoutTheDialog) {
  flag = false;
  // The last argument overrides a cleared flag and skips the dialog, although the profile does not
  // forbid the question.
  EXPECT_TRUE(runClosing(ui, profile, flag, steps(), true));
  EXPECT_EQ(log, "files calendars commit desktop children ");
  EXPECT_EQ(restoreEntry(), "1");
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ClosingTest, ARefusalStopsTheSequenceWhereItHappens) {
  // Cancelling the exit dialog writes nothing and closes nothing.
  ui.answerDialog([](DialogData&) { return kDialogCancel; });
  EXPECT_FALSE(close());
  EXPECT_EQ(log, "files calendars ");
  EXPECT_EQ(restoreEntry(), "missing");
  EXPECT_TRUE(flag);

  log.clear();
  // A refusal here or by the calendars comes before the dialog, so no dialog answer is scripted.
  filesAnswer = false;
  EXPECT_FALSE(close());
  EXPECT_EQ(log, "files ");
  filesAnswer = true;

  log.clear();
  calendarsAnswer = false;
  EXPECT_FALSE(close());
  EXPECT_EQ(log, "files calendars ");
  calendarsAnswer = true;

  log.clear();
  // The children are asked last, when commit and desktop have already run. The log therefore
  // equals that of a successful close, and only the return value shows the refusal.
  childrenAnswer = false;
  profile.writeString("Q4", "FrageFensterSpeichern", "2");  // not 1: no dialog either
  EXPECT_FALSE(close());
  EXPECT_EQ(log, "files calendars commit desktop children ");
}

TEST(FrameDesktopStateTest, ARestoredMinimizedFrameIsMinimizedAtItsFirstActivationOnly) {
  ScriptedUi ui;
  MainWindowModel model(ui);
  EXPECT_FALSE(model.takeRestoredActivation());
  model.recordShowState(1);
  model.recordShowState(7);  // not a show state: ignored
  EXPECT_EQ(model.showState(), 1);
  model.setRestored(true);
  // Asking consumes the restored mark, so the same question answers false the second time.
  EXPECT_TRUE(model.takeRestoredActivation());
  EXPECT_FALSE(model.isRestored());
  EXPECT_FALSE(model.takeRestoredActivation());
  model.recordShowState(2);
  model.setRestored(true);
  // State 2 gives no minimised activation, yet the mark is used up all the same.
  EXPECT_FALSE(model.takeRestoredActivation());
  EXPECT_FALSE(model.isRestored());
}

TEST(ClosingProfileTest, TheTwoReadingsOfTheDesktopEntry) {
  MemoryProfile profile;
  // A missing entry restores nothing but still presets the tick. The value "2" splits the readings
  // the other way: it restores, but leaves the box unticked.
  EXPECT_FALSE(desktopRestoreWanted(profile));
  EXPECT_TRUE(saveDesktopPreset(profile));
  for (auto [value, restore, preset] : {std::tuple{"1", true, true}, std::tuple{"0", false, false},
                                        std::tuple{"2", true, false}}) {
    profile.writeString("Q4", "SaveDesktop", value);
    EXPECT_EQ(desktopRestoreWanted(profile), restore) << value;
    EXPECT_EQ(saveDesktopPreset(profile), preset) << value;
  }
}

}  // namespace
}  // namespace q4
