// The keys of the frame, offscreen: the accelerator table is the only source of shortcuts, so
// no key is bound twice anywhere a window of the frame can see it, every accelerator, pressed in
// any kind of child window, runs the command of its menu item, and a greyed one does nothing.
// The file is made by the command line as a person would make it, and Ctrl+W and Ctrl+F4 are
// tried for real on it. The calendar windows' Alt keys go before the menu bar's letters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "calendar/calendar_definition.h"
#include "qt/appointment_lines.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/calendar_controls.h"
#include "qt/calendar_window_view.h"
#include "qt/main_frame.h"
#include "qt/qt_ui.h"
#include "qt_test_app.h"
#include "run_program.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

bool insideChildWindow(const QObject* object) {
  for (; object; object = object->parent())
    if (qobject_cast<const QMdiSubWindow*>(object)) return true;
  return false;
}

// Who holds a key, as a failure names it.
QString ownerName(const QObject* holder, const QString& text) {
  const QObject* parent = holder->parent();
  return QStringLiteral("%1 \"%2\" in %3")
      .arg(QString::fromLatin1(holder->metaObject()->className()), text,
           parent ? QString::fromLatin1(parent->metaObject()->className()) : QStringLiteral("-"));
}

// Key -> its holders: every action the widgets of `root` own or carry, and every QShortcut.
// Under the frame itself only what lies outside the child windows counts (the frame-wide keys).
using KeyMap = std::map<QString, std::vector<QString>>;

void collectKeys(QObject* root, bool frameWide, KeyMap& keys) {
  std::set<QAction*> actions;
  for (QAction* action : root->findChildren<QAction*>()) actions.insert(action);
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  if (root->isWidgetType()) widgets.push_back(static_cast<QWidget*>(root));
  for (QWidget* widget : widgets)
    if (!frameWide || !insideChildWindow(widget))
      for (QAction* action : widget->actions()) actions.insert(action);
  for (QAction* action : actions) {
    if (frameWide && insideChildWindow(action)) continue;
    for (const QKeySequence& key : action->shortcuts())
      keys[key.toString(QKeySequence::PortableText)].push_back(ownerName(action, action->text()));
  }
  for (QShortcut* shortcut : root->findChildren<QShortcut*>()) {
    if (frameWide && insideChildWindow(shortcut)) continue;
    for (const QKeySequence& key : shortcut->keys())
      keys[key.toString(QKeySequence::PortableText)].push_back(ownerName(shortcut, shortcut->objectName()));
  }
}

struct FrameKeysTest : ::testing::Test {
  QtUi ui;
  MainWindowModel model{ui};
  MainFrame frame{model};
  QTemporaryDir dir;
  AppointmentWindowView* appointments = nullptr;

  void SetUp() override {
    ui.setParentWidget(&frame);
    ASSERT_TRUE(dir.isValid());
    const std::string name = QDir(dir.path()).filePath("GEB.TQ4").toStdString();
    const std::map<std::string, std::string> environment = {{"Q4_HOME", dir.path().toStdString()}};
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"neu", name, "3.3.2024", "Geburtstag"},
          std::vector<std::string>{"neu", name, "5.3.2024", "09:00", "Zahnarzt"}}) {
      testing::ProgramResult made = testing::runProgram("q4", args, "", environment);
      ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    CalendarDesk* calendars = calendarDeskOf(frame);
    ASSERT_NE(calendars, nullptr);
    ASSERT_NE(calendars->commands().loadByName(FilePath::fromNative(std::string(Q4_BIN_DIR) + "/V_Kal.VR3")), nullptr);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_TRUE(openAppointmentFileWindow(frame, FilePath::fromNative(name)));
    QApplication::processEvents();
    appointments = appointmentDeskOf(frame)->activeView();
    ASSERT_NE(appointments, nullptr);
    ASSERT_EQ(appointments->listBox()->model()->rowCount(), 2);
  }

  QMdiSubWindow* appointmentWindow() const { return qobject_cast<QMdiSubWindow*>(appointments->parentWidget()); }

  // Every other kind of child window: the month, the info and the calculations of the calendar,
  // and the occupancy overview of the file.
  void openOtherWindows() {
    testing::whenModalShown([](QWidget* modal) {
      modal->findChild<QLineEdit*>("edit101")->setText("3");
      modal->findChild<QLineEdit*>("edit102")->setText("2024");
      static_cast<QDialog*>(modal)->accept();
    });
    ASSERT_EQ(model.dispatch(cmd::entryOverview), MainWindowModel::DispatchResult::done);
    for (int id : {cmd::calendarShow, cmd::calendarInfo, cmd::calendarCalculations})
      ASSERT_EQ(model.dispatch(id), MainWindowModel::DispatchResult::done) << id;
    QApplication::processEvents();
    ASSERT_EQ(frame.mdiArea()->subWindowList().size(), 5);
  }

  // Activates a child window and answers the widget that has the keyboard there.
  QWidget* focusIn(QMdiSubWindow* sub) {
    frame.activateWindow();
    frame.mdiArea()->setActiveSubWindow(sub);
    sub->widget()->setFocus();
    QApplication::processEvents();
    return QApplication::focusWidget();
  }

  // Presses a key in the active frame; answers the name of the modal dialog it led to (which
  // `answer` may fill in and close, or else is cancelled), or nothing if none came.
  std::optional<QString> dialogAfterKey(QWidget* target, const QKeySequence& key,
                                        std::function<void(QWidget*)> answer = [](QWidget*) {}) {
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    std::optional<QString> shown;
    testing::whenModalShown([&shown, answer](QWidget* modal) {
      shown = modal->objectName();
      answer(modal);
      if (modal->isVisible()) static_cast<QDialog*>(modal)->reject();
    });
    QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
    QTest::qWait(200);  // a button's key clicks it after 100 ms
    if (!shown) {
      // Nothing came: a dialog of our own ends the helper's waiting.
      QDialog sink(&frame);
      sink.exec();
      return std::nullopt;
    }
    return shown;
  }
};

TEST_F(FrameKeysTest, NoKeyIsBoundTwiceInAnyWindowAndTheTableHoldsEachOfItsKeys) {
  openOtherWindows();
  auto check = [this](const char* when) {
    KeyMap frameKeys;
    collectKeys(&frame, true, frameKeys);
    for (const HotKeyEntry& entry : frameHotKeys()) {
      const QString key = keySequence(entry.key).toString(QKeySequence::PortableText);
      const QAction* action = frame.action(entry.id);
      ASSERT_NE(action, nullptr) << entry.id;
      ASSERT_EQ(frameKeys[key].size(), 1u) << when << ": " << key.toStdString();
      EXPECT_EQ(frameKeys[key].front(), ownerName(action, action->text())) << when;
    }
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
      KeyMap keys = frameKeys;
      collectKeys(sub, false, keys);
      for (const auto& [key, holders] : keys) {
        QStringList names(holders.begin(), holders.end());
        EXPECT_EQ(holders.size(), 1u) << when << ", " << sub->windowTitle().toStdString() << ": "
                                      << key.toStdString() << " held by " << names.join("; ").toStdString();
      }
    }
  };
  check("opened");
  // The child's own buttons and menu follow its state; none of them brings keys back.
  for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
    sub->showMaximized();
    sub->showMinimized();
    sub->showNormal();
  }
  QApplication::processEvents();
  check("maximized, minimized and restored");
}

TEST_F(FrameKeysTest, EveryAcceleratorRunsItsMenuCommandInEveryKindOfWindow) {
  openOtherWindows();
  std::vector<int> ran;
  frame.setCommandFilter([&ran](int id) {
    ran.push_back(id);
    return true;  // the command is only noted
  });
  for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
    QWidget* target = focusIn(sub);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(sub->isAncestorOf(target)) << sub->windowTitle().toStdString();
    // Every command on, so that each key has something to run whatever the window offers.
    model.setEnabled(menuCommandIds(), true);
    model.setEnabled(cmd::unusedHotKey, true);
    for (int position = 0; position < static_cast<int>(mainMenu().size()); ++position)
      model.setPopupEnabled(position, true);
    for (const HotKeyEntry& entry : frameHotKeys()) {
      const QKeySequence key = keySequence(entry.key);
      // Ctrl+F7 has no item and stays off: it runs nothing.
      const std::vector<int> expected =
          findMenuItem(entry.id) ? std::vector<int>{entry.id} : std::vector<int>{};
      ran.clear();
      frame.action(entry.id)->trigger();
      ASSERT_EQ(ran, expected) << "menu item " << entry.id;
      ran.clear();
      QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
      EXPECT_EQ(ran, expected)
          << sub->windowTitle().toStdString() << ": " << key.toString().toStdString();
      EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 5) << key.toString().toStdString();
    }
  }
}

TEST_F(FrameKeysTest, CtrlWOpensTheWeeklyRuleAndCtrlF4PlansTheFileForTheFocusedAppointment) {
  const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W), ctrlF4(Qt::CTRL | Qt::Key_F4);
  // Minimized, the window's commands are greyed: the keys do nothing, and the window stays.
  appointmentWindow()->showMinimized();
  QApplication::processEvents();
  ASSERT_FALSE(frame.action(cmd::ruleWeekly)->isEnabled());
  for (const QKeySequence& key : {ctrlW, ctrlF4}) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &frame;
    EXPECT_FALSE(dialogAfterKey(target, key)) << key.toString().toStdString();
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1) << key.toString().toStdString();
  }

  appointmentWindow()->showNormal();
  QAbstractItemView* list = appointments->listBox();
  list->setFocus();
  list->setCurrentIndex(list->model()->index(1, 0));
  QApplication::processEvents();
  ASSERT_TRUE(frame.action(cmd::ruleWeekly)->isEnabled());
  EXPECT_EQ(dialogAfterKey(list, ctrlW,
                           [](QWidget* modal) {
                             modal->findChild<QLineEdit*>("interval")->setText("1");
                             modal->findChild<QPushButton*>("ok")->click();
                           }),
            "weeklyRuleDialog");
  EXPECT_EQ(dialogAfterKey(list, ctrlF4), "pickDateDialog");
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
  // The rule went to the focused "Zahnarzt", not to "Geburtstag" above it.
  ASSERT_EQ(list->model()->rowCount(), 2);
  std::vector<std::string> rules;
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    list->setCurrentIndex(list->model()->index(row, 0));
    const std::string line = appointments->model().statusTexts().line1;
    rules.push_back(list->model()->index(row, 0).data().toString().endsWith("Zahnarzt") ? "Zahnarzt " + line : "Geburtstag " + line);
  }
  EXPECT_THAT(rules, ::testing::UnorderedElementsAre(::testing::StartsWith("Geburtstag Wiedervorlage: keine"),
                                                      ::testing::StartsWith("Zahnarzt Wiedervorlage: Alle 1 Wochen")));
}

// A greyed accelerator does nothing, in the list too: Qt's list would take Ctrl+A (the key of
// "&Monatlich-Datum...", greyed without a selected or focused line) to select every line.
TEST_F(FrameKeysTest, GreyedAcceleratorsDoNothingInTheAppointmentList) {
  QAbstractItemView* list = appointments->listBox();
  list->setFocus();
  QApplication::processEvents();
  appointments->model().setFocusIndex(-1);
  appointments->refresh();
  ASSERT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
  ASSERT_FALSE(frame.action(cmd::ruleMonthlyDate)->isEnabled());
  int greyed = 0;
  for (const HotKeyEntry& entry : frameHotKeys()) {
    if (frame.action(entry.id)->isEnabled()) continue;
    const QKeySequence key = keySequence(entry.key);
    QTest::keyClick(list, key[0].key(), key[0].keyboardModifiers());
    QApplication::processEvents();
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty()) << key.toString().toStdString();
    EXPECT_EQ(list->model()->rowCount(), 2) << key.toString().toStdString();
    ++greyed;
  }
  EXPECT_GT(greyed, 10);
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
}

// The menu bar's letters are keys of the frame, greyed or not; in a calendar window the buttons'
// Alt keys go first (Alt+W is "&Wiedervorlage" and "<- &Woche").
TEST_F(FrameKeysTest, ACalendarWindowsButtonsAnswerTheirAltKeysBeforeTheMenuBar) {
  openOtherWindows();
  CalendarDesk& desk = *calendarDeskOf(frame);
  CalendarDefinition& main = *desk.calendars().mainCalendar();
  auto state = [&] { return std::make_pair(main.currentDayNumber(), desk.windows().startDate()); };
  auto reset = [&] {
    main.setCurrent(15, 6, 2024);
    desk.windows().setStartDate(main.toDayNumber(1, 1, 2024));
    desk.windows().broadcastDate(main.currentDayNumber());
  };
  int tried = 0;
  for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
    auto* view = qobject_cast<CalendarWindowView*>(sub->widget());
    if (!view) continue;
    std::vector<NavButton> ids = {NavButton::startDate};
    for (const NavButtonSpec& button : kNavButtons)
      if (button.id != NavButton::changeDate) ids.push_back(button.id);
    for (NavButton id : ids) {
      NavigationButton* button = view->panel()->button(id);
      if (!button) continue;
      reset();
      button->click();
      const auto clicked = state();
      reset();
      const QKeySequence key = QKeySequence::mnemonic(button->text());
      QTest::keyClick(focusIn(sub), key[0].key(), key[0].keyboardModifiers());
      QTest::qWait(150);  // the key clicks the button as the mouse does, animated
      EXPECT_EQ(state(), clicked) << sub->windowTitle().toStdString() << ": "
                                  << key.toString().toStdString();
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << key.toString().toStdString();
      ++tried;
    }
    // "Dat&um ändern" asks for the date.
    const QKeySequence change = QKeySequence::mnemonic(view->panel()->button(NavButton::changeDate)->text());
    EXPECT_TRUE(dialogAfterKey(focusIn(sub), change)) << sub->windowTitle().toStdString();
  }
  EXPECT_EQ(tried, 3 * 8 + 1);  // month, info and calculations; "&Startdatum" in the last only
}

}  // namespace
}  // namespace q4
