/*
 * Tests the main frame together with its model: what the menus contain, how enabling set in the
 * model reaches the actions, and what triggered commands do to dialogs and child windows. A
 * fixture gives each test a fresh model and frame, and the tests mostly act as a user would, by
 * triggering the frame's own actions and then reading the state of widgets or counters. Tests that
 * depend on visibility or window geometry show the frame first. Where Qt does work on menu opening
 * or by posted event, the tests bring it about by hand before checking.
 */
#include "qt/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "qt/qt_ui.h"
#include "qt_test_app.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

using testing::whenModalShown;

struct MainFrameTest : ::testing::Test {
  QtUi ui;
  MainWindowModel model{ui};
  // Built on the model, which is built on ui, so the order of declaration matters: members are
  // destroyed in reverse, and the frame goes first.
  MainFrame frame{model};
  // The ui is constructed before the frame exists, so it can be given its parent only here.
  void SetUp() override { ui.setParentWidget(&frame); }
};

// Adds to the counters without resetting them, so the caller starts them at zero and can sum over
// several menus. A submenu counts once as a popup, and its own items go into the same totals
// through the recursion.
void countItems(QMenu* menu, int& commands, int& separators, int& popups) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator())
      ++separators;
    else if (action->menu()) {
      ++popups;
      countItems(action->menu(), commands, separators, popups);
    } else
      ++commands;
  }
}

TEST_F(MainFrameTest, BuildsTheWholeMenuFromTheTable) {
  EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("Q4 für Windows"));
  const QList<QAction*> bar = frame.menuBar()->actions();
  ASSERT_EQ(bar.size(), 7);
  EXPECT_EQ(bar[0]->text(), "&Datei");
  EXPECT_EQ(bar[4]->text(), "Dru&cken");
  EXPECT_EQ(bar[6]->text(), "&Hilfe");

  int commands = 0, separators = 0, popups = 0;
  // The seven menus of the bar are only the starting points and are not counted as popups
  // themselves.
  for (QAction* top : bar) countItems(top->menu(), commands, separators, popups);
  EXPECT_EQ(commands, 82);
  EXPECT_EQ(separators, 2);  // both in "&Hilfe"
  // "&Zeitraum laden", "Liste &kopieren", "N&otizen", "&Planung", "Ände&rn".
  EXPECT_EQ(popups, 5);
  EXPECT_EQ(frame.popup(kWindowPopup)->title(), "&Fenster");

  // The part after the tab is the key as the menu displays it. It is compared apart from the bound
  // shortcut because the two can differ: "ENTF" is displayed while the action holds no key.
  struct Case {
    int id;
    const char* text;
    QKeySequence key;
  } cases[] = {
      {cmd::fileLoad, "&Laden...\tF3", QKeySequence(Qt::Key_F3)},
      {cmd::calendarInfo, "&Info-Fenster\tSTRG+F9", QKeySequence(Qt::CTRL | Qt::Key_F9)},
      {cmd::noteEdit, "&Notiz bearbeiten...\tALT+F5", QKeySequence(Qt::ALT | Qt::Key_F5)},
      {cmd::windowCascade, "&Überlappend\tUMSCHALT+F4", QKeySequence(Qt::SHIFT | Qt::Key_F4)},
      {cmd::printList, "&Liste drucken\tSTRG+L", QKeySequence(Qt::CTRL | Qt::Key_L)},
      {cmd::entryDelete, "&Löschen\tENTF", QKeySequence()},  // the list's own key
      {cmd::about, "&Info über Q4", QKeySequence()},
  };
  for (const Case& c : cases) {
    QAction* action = frame.action(c.id);
    ASSERT_NE(action, nullptr) << c.id;
    EXPECT_EQ(action->text(), QString::fromUtf8(c.text)) << c.id;
    EXPECT_EQ(action->shortcut(), c.key) << c.id;
  }
  // Ctrl+F7 has no item but is still the frame's key; nothing answers it.
  QAction* hidden = frame.action(cmd::unusedHotKey);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
  EXPECT_FALSE(hidden->isEnabled());
}

TEST_F(MainFrameTest, ShowsTheModelsEnablingAndFollowsItsChanges) {
  EXPECT_TRUE(frame.action(cmd::exitProgram)->isEnabled());
  EXPECT_TRUE(frame.action(cmd::about)->isEnabled());
  EXPECT_FALSE(frame.action(cmd::fileImport)->isEnabled());
  EXPECT_FALSE(frame.action(cmd::calendarShow)->isEnabled());
  EXPECT_FALSE(frame.popup(kAppointmentsPopup)->menuAction()->isEnabled());
  EXPECT_TRUE(frame.popup(0)->menuAction()->isEnabled());

  int shown = 0;
  model.setHandler(cmd::calendarShow, [&] { ++shown; });
  // Triggering a disabled action emits nothing, so the count stays 0 although a handler is already
  // set.
  frame.action(cmd::calendarShow)->trigger();
  EXPECT_EQ(shown, 0);
  // Commands and popups are enabled separately, hence the two calls.
  model.setEnabled(calendarCommands(), true);
  model.setPopupEnabled(kAppointmentsPopup, true);
  EXPECT_TRUE(frame.action(cmd::calendarShow)->isEnabled());
  EXPECT_TRUE(frame.action(cmd::loadToday)->isEnabled());
  EXPECT_TRUE(frame.popup(kAppointmentsPopup)->menuAction()->isEnabled());
  frame.action(cmd::calendarShow)->trigger();
  EXPECT_EQ(shown, 1);
}

TEST_F(MainFrameTest, AboutBoxAndExit) {
  frame.show();
  QString title, text;
  // Must be set up before the trigger, which does not return until the modal box is closed; the
  // click on "O&k" closes it.
  whenModalShown([&](QWidget* modal) {
    title = modal->windowTitle();
    if (auto* label = modal->findChild<QLabel*>("aboutText")) text = label->text();
    for (auto* button : modal->findChildren<QPushButton*>())
      if (button->text() == "O&k") button->click();
  });
  frame.action(cmd::about)->trigger();
  EXPECT_EQ(title, QString::fromUtf8("Info über Q4"));
  EXPECT_EQ(text, QString::fromUtf8("Q4 für Windows Version 2.10"));

  bool refuse = true;
  // The check answers whether closing may proceed. It reads the flag by reference, so changing the
  // flag later lets the same exit command through.
  model.addCloseCheck([&] { return !refuse; });
  frame.action(cmd::exitProgram)->trigger();
  EXPECT_TRUE(frame.isVisible());
  refuse = false;
  frame.action(cmd::exitProgram)->trigger();
  EXPECT_FALSE(frame.isVisible());
}

TEST_F(MainFrameTest, ChildWindowsLiveInTheClientAreaAndAreListedInTheWindowMenu) {
  auto* view = new QLabel("Kalender");
  view->setWindowTitle("Kalender V&KAL.VR3");
  QMdiSubWindow* child = frame.addChildWindow(view);
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
  QMenu* windows = frame.popup(kWindowPopup);
  // Stands in for opening the menu, the moment at which the window list is rebuilt.
  emit windows->aboutToShow();
  ASSERT_EQ(windows->actions().size(), 4 + 2);
  // A single "&" would mark a mnemonic, so the one in the title is doubled, while "&1" is the
  // entry's own mnemonic.
  EXPECT_EQ(windows->actions().last()->text(), "&1 Kalender V&&KAL.VR3");
  emit windows->aboutToShow();  // rebuilt, not appended twice
  EXPECT_EQ(windows->actions().size(), 4 + 2);
  child->close();
  QApplication::processEvents();
  emit windows->aboutToShow();
  EXPECT_EQ(windows->actions().size(), 4);
}

// The window commands are on while child windows exist, and they arrange or close them.
TEST_F(MainFrameTest, WindowCommandsFollowTheChildWindowsAndArrangeThem) {
  const int windowCommands[] = {cmd::windowTile, cmd::windowCascade, cmd::windowCloseAll};
  for (int id : windowCommands) EXPECT_FALSE(frame.action(id)->isEnabled()) << id;
  frame.resize(800, 600);
  frame.show();
  QMdiSubWindow* first = frame.addChildWindow(new QLabel("A"));
  QMdiSubWindow* second = frame.addChildWindow(new QLabel("B"));
  for (int id : windowCommands) EXPECT_TRUE(frame.action(id)->isEnabled()) << id;

  frame.action(cmd::windowTile)->trigger();
  EXPECT_FALSE(first->geometry().intersects(second->geometry()));
  frame.action(cmd::windowCascade)->trigger();
  EXPECT_TRUE(first->geometry().intersects(second->geometry()));
  // Two windows lying exactly on each other would intersect too; different corners show that they
  // are staggered.
  EXPECT_NE(first->geometry().topLeft(), second->geometry().topLeft());

  // One closed: the other keeps the commands on.
  first->close();
  // Deferred deletions can stay queued while no event loop runs, so they are sent explicitly. The
  // pointer to the closed window must not be used after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (int id : windowCommands) EXPECT_TRUE(frame.action(id)->isEnabled()) << id;
  // Gives the close command two windows to deal with, "B" and "C".
  frame.addChildWindow(new QLabel("C"));
  frame.action(cmd::windowCloseAll)->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
  for (int id : windowCommands) EXPECT_FALSE(frame.action(id)->isEnabled()) << id;
}

}  // namespace
}  // namespace q4
