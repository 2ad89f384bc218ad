/*
 * Drives the help logic with a viewer and a user interface that only record, so the tests read
 * from the logs what help would have opened. Most of it turns on help mode: enterHelpMode switches
 * it on, the next command, click or press on a frame part becomes a help request, and answering
 * that ends the mode. The tests therefore enter it again before each try. Outside the mode the
 * same calls return false and leave the event to the frame or window.
 */
#include "shell/help_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_ui.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

// Records every call as a short text: "context 116", "keyword Wiedervorlage", "index" ...
class RecordingViewer : public HelpViewer {
 public:
  void showContext(std::int32_t context) override { calls.push_back("context " + std::to_string(context)); }
  void showKeyword(const std::string& keyword) override { calls.push_back("keyword " + keyword); }
  void showIndex() override { calls.push_back("index"); }
  void showHelpOnHelp() override { calls.push_back("help on help"); }
  void quit() override { calls.push_back("quit"); }
  std::vector<std::string> calls;
};

struct HelpSystemTest : ::testing::Test {
  RecordingViewer viewer;
  testing::ScriptedUi ui;
  HelpSystem help{viewer, ui};
  std::vector<bool> modes;
  void SetUp() override {
    help.setModeListener([this](bool on) { modes.push_back(on); });
  }
  // Each comparison that holds adds 1, so this counts the beeps recorded since the last
  // ui.clear().
  int beeps() const {
    int n = 0;
    for (const auto& s : ui.shown()) n += s.kind == testing::Shown::Kind::beep;
    return n;
  }
};

// An id leads to a context number, to help on help or, as with 100 and 0, to a beep. In all three
// cases interceptCommand returns true and help mode is over, so the command itself does not run as
// well.
TEST_F(HelpSystemTest, ACommandInHelpModeShowsItsHelpInsteadOfRunning) {
  struct Case {
    int id;
    const char* shown;  // nullptr: a beep
  } cases[] = {
      {cmd::filePack, "context 116"},
      {cmd::fileLoad, "context 101"},
      {899, "context 899"},
      {cmd::about, "context 136"},
      {cmd::exitProgram, "context 24340"},
      {cmd::windowArrangeIcons, "context 24335"},
      {cmd::windowCloseAll, "context 24338"},
      {cmd::helpIndex, "context 901"},
      {cmd::helpOnHelp, "context 901"},
      {cmd::helpIntroduction, "help on help"},
      {cmd::helpRecurrence, "help on help"},
      {24339, "help on help"},
      {100, nullptr},
      {0, nullptr},
  };
  for (const Case& c : cases) {
    viewer.calls.clear();
    ui.clear();
    help.enterHelpMode();
    EXPECT_TRUE(help.interceptCommand(c.id)) << c.id;
    EXPECT_FALSE(help.helpMode()) << c.id;
    if (c.shown) {
      EXPECT_EQ(viewer.calls, std::vector<std::string>{c.shown}) << c.id;
      EXPECT_EQ(beeps(), 0) << c.id;
    } else {
      EXPECT_TRUE(viewer.calls.empty()) << c.id;
      EXPECT_EQ(beeps(), 1) << c.id;
    }
  }
  // Outside help mode the frame carries the command out.
  viewer.calls.clear();
  EXPECT_FALSE(help.interceptCommand(cmd::filePack));
  EXPECT_TRUE(viewer.calls.empty());
}

// Help mode is off here, so the same ids act differently: helpIndex opens the index instead of
// context 901, and helpIntroduction looks up a keyword instead of showing help on help.
// installCommands comes first because it gives the frame these commands.
TEST_F(HelpSystemTest, HelpMenuCommandsRunThroughTheFrame) {
  MainWindowModel frame(ui);
  help.installCommands(frame);
  for (int id : {cmd::helpIndex, cmd::helpOnHelp, cmd::helpIntroduction, cmd::helpCalendar,
                 cmd::helpAppointments, cmd::helpRecurrence})
    EXPECT_EQ(frame.dispatch(id), MainWindowModel::DispatchResult::done) << id;
  EXPECT_EQ(viewer.calls, (std::vector<std::string>{"index", "help on help", "keyword Einf\xfchrung",
                                                    "keyword Kalenderfenster", "keyword Termine bearbeiten",
                                                    "keyword Wiedervorlage"}));
}

TEST_F(HelpSystemTest, FramePartsInHelpModeShowTheirContext) {
  const std::pair<NonClientPart, const char*> parts[] = {
      {NonClientPart::caption, "context 10"},        {NonClientPart::minimizeButton, "context 11"},
      {NonClientPart::maximizeButton, "context 12"}, {NonClientPart::systemMenu, "context 13"},
      {NonClientPart::border, "context 14"},         {NonClientPart::scrollBar, "context 15"},
  };
  for (auto [part, shown] : parts) {
    viewer.calls.clear();
    help.enterHelpMode();
    EXPECT_TRUE(help.nonClientButton(part));
    EXPECT_FALSE(help.helpMode());
    EXPECT_EQ(viewer.calls, std::vector<std::string>{shown});
  }
  viewer.calls.clear();
  // Outside help mode, and for parts without a context, the click is the frame's own.
  EXPECT_FALSE(help.nonClientButton(NonClientPart::minimizeButton));
  // A part without a context leaves help mode on, whereas a command without help beeps and ends
  // it.
  help.enterHelpMode();
  EXPECT_FALSE(help.nonClientButton(NonClientPart::other));
  EXPECT_TRUE(help.helpMode());
  EXPECT_TRUE(viewer.calls.empty());
}

TEST_F(HelpSystemTest, ClientAreaF1ClicksAndEscape) {
  // F1: a window that answers the request has shown its own help, else the index.
  HelpAwareWindow window(help, 72);
  // The three calls cover a window that answers, a callback that returns 0 and an empty callback,
  // which must not be invoked.
  help.clientF1([&] { return window.helpRequest(); });
  help.clientF1([] { return 0; });
  help.clientF1({});
  EXPECT_EQ(viewer.calls, (std::vector<std::string>{"context 72", "index", "index"}));

  viewer.calls.clear();
  EXPECT_FALSE(help.clientClick());
  help.enterHelpMode();
  EXPECT_TRUE(help.clientClick());
  EXPECT_EQ(viewer.calls, std::vector<std::string>{"index"});

  // Escape beeps always and ends help mode.
  help.clientEscape();
  help.enterHelpMode();
  help.clientEscape();
  EXPECT_FALSE(help.helpMode());
  EXPECT_EQ(beeps(), 2);
  // The click gave the first pair and the second Escape the other. The first Escape came with the
  // mode already off, so it beeped but told the listener nothing.
  EXPECT_EQ(modes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HelpSystemTest, HelpAwareWindowAnswersInHelpModeOnly) {
  HelpAwareWindow window(help, 71);
  EXPECT_FALSE(window.click());
  // Unlike clientEscape, this stays silent outside help mode, as the beep count of 0 below
  // confirms. F1 works without the mode.
  EXPECT_FALSE(window.escape());
  window.f1();
  EXPECT_EQ(viewer.calls, std::vector<std::string>{"context 71"});
  EXPECT_EQ(beeps(), 0);

  viewer.calls.clear();
  help.enterHelpMode();
  EXPECT_TRUE(window.click());
  EXPECT_FALSE(help.helpMode());
  // The click ended the mode, so it is entered again for each further event. Escape is the one
  // that beeps and shows no context.
  help.enterHelpMode();
  EXPECT_TRUE(window.nonClientButton(NonClientPart::caption));
  help.enterHelpMode();
  EXPECT_TRUE(window.escape());
  EXPECT_FALSE(help.helpMode());
  EXPECT_EQ(viewer.calls, (std::vector<std::string>{"context 71", "context 10"}));
  EXPECT_EQ(beeps(), 1);

  help.frameDestroyed();
  EXPECT_EQ(viewer.calls.back(), "quit");
}

TEST(HelpFilePath, IsTheIndexBesideThePrograms) {
  EXPECT_EQ(helpFilePath(FilePath::fromNative("/opt/q4/")).native(), "/opt/q4/help/index.html");
}

}  // namespace
}  // namespace q4
