// The help system in the frame, offscreen: F1 shows the focused window's topic, help mode
// turns commands, frame parts and clicks into help instead of action, dialogs' "&Hilfe"
// buttons show their topic, and the shipped topics cover every command and window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include "notes/note_editor.h"
#include "print/year_overview_dialogs.h"
#include "qt/calendar_commands_view.h"
#include "qt/calendar_window_view.h"
#include "qt/dialog_views.h"
#include "qt/help_desk.h"
#include "qt/main_frame.h"
#include "qt/occupancy_view.h"
#include "qt/qt_ui.h"
#include "qt_test_app.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

const QString kTopics = QStringLiteral(Q4_SOURCE_DIR "/data/help");

struct HelpTest : ::testing::Test {
  QtUi ui;
  MainWindowModel model{ui};
  MainFrame frame{model};
  HelpDesk* desk = nullptr;

  void SetUp() override {
    ui.setParentWidget(&frame);
    desk = helpDeskOf(frame);
    ASSERT_NE(desk, nullptr);
    desk->viewer().setHelpFile(kTopics + "/index.html");
    frame.show();
  }
  std::string shown() const { return desk->viewer().currentTopic().toStdString(); }
  bool helpCursor() const {
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WhatsThisCursor;
  }
  void shiftF1() { QTest::keyClick(frame.mdiArea()->viewport(), Qt::Key_F1, Qt::ShiftModifier); }
  QMdiSubWindow* addLabelWindow() {
    auto* label = new QLabel("ohne Hilfe");
    label->setMinimumSize(200, 120);
    QMdiSubWindow* sub = frame.addChildWindow(label);
    sub->resize(300, 200);
    QApplication::processEvents();
    return sub;
  }
};

TEST_F(HelpTest, F1ShowsTheTopicOfTheFocusedWindowOrTheIndex) {
  CalendarDesk* calendars = calendarDeskOf(frame);
  ASSERT_NE(calendars, nullptr);
  ASSERT_NE(calendars->commands().loadByName(FilePath::fromNative(std::string(Q4_BIN_DIR) + "/V_Kal.VR3")), nullptr);
  model.dispatch(cmd::calendarInfo);
  QApplication::processEvents();
  auto* info = qobject_cast<CalendarWindowView*>(frame.mdiArea()->subWindowList().last()->widget());
  ASSERT_NE(info, nullptr);
  QTest::keyClick(info->focusChild(), Qt::Key_F1);
  EXPECT_EQ(shown(), "74.html");
  ASSERT_NE(desk->viewer().window(), nullptr);
  EXPECT_TRUE(desk->viewer().window()->isVisible());

  QMdiSubWindow* plain = addLabelWindow();
  QTest::keyClick(plain->widget(), Qt::Key_F1);
  EXPECT_EQ(shown(), "index.html");

  // The help menu: Ctrl+F1's command and the topics found by keyword.
  const std::pair<int, const char*> commands[] = {{cmd::helpAppointments, "termine.html"},
                                                  {cmd::helpIndex, "index.html"},
                                                  {cmd::helpIntroduction, "einfuehrung.html"},
                                                  {cmd::helpCalendar, "72.html"},
                                                  {cmd::helpRecurrence, "wiedervorlage.html"},
                                                  {cmd::helpOnHelp, "hilfe.html"}};
  for (auto [id, topic] : commands) {
    ASSERT_TRUE(frame.action(id)->isEnabled()) << id;
    frame.action(id)->trigger();
    EXPECT_EQ(shown(), topic) << id;
  }
  desk->viewer().showIndex();
  QTest::keyClick(desk->viewer().window()->browser(), Qt::Key_F1);
  EXPECT_EQ(shown(), "hilfe.html");
}

TEST_F(HelpTest, ACommandInHelpModeShowsItsTopicInsteadOfRunning) {
  int packed = 0;
  model.setHandler(cmd::filePack, [&] { ++packed; });
  model.setEnabled(cmd::filePack, true);

  shiftF1();
  EXPECT_TRUE(desk->help().helpMode());
  EXPECT_TRUE(helpCursor());
  frame.action(cmd::filePack)->trigger();
  EXPECT_EQ(packed, 0);
  EXPECT_EQ(shown(), "116.html");
  EXPECT_FALSE(desk->help().helpMode());
  EXPECT_FALSE(helpCursor());
  frame.action(cmd::filePack)->trigger();
  EXPECT_EQ(packed, 1);

  // F1 on the highlighted item of an open menu.
  desk->viewer().showIndex();
  QMenu* file = frame.popup(0);
  file->popup(frame.mapToGlobal(QPoint(10, 10)));
  QApplication::processEvents();
  file->setActiveAction(frame.action(cmd::filePack));
  QTest::keyClick(file, Qt::Key_F1);
  QApplication::processEvents();
  EXPECT_EQ(packed, 1);
  EXPECT_EQ(shown(), "116.html");
  EXPECT_FALSE(file->isVisible());
  EXPECT_FALSE(desk->help().helpMode());

  // Escape ends help mode with a beep; the next command runs.
  shiftF1();
  QTest::keyClick(frame.mdiArea()->viewport(), Qt::Key_Escape);
  EXPECT_FALSE(desk->help().helpMode());
  EXPECT_FALSE(helpCursor());
  frame.action(cmd::filePack)->trigger();
  EXPECT_EQ(packed, 2);
}

TEST_F(HelpTest, ChildWindowFramePartsAndClicksInHelpMode) {
  QMdiSubWindow* sub = addLabelWindow();
  // Find the minimize button and the caption by the part each pixel of the title bar maps to.
  const int top = sub->widget()->geometry().top();
  QPoint minimize, caption;
  for (int y = 0; y < top; ++y)
    for (int x = 0; x < sub->width(); ++x) {
      const NonClientPart part = subWindowPartAt(sub, QPoint(x, y));
      if (part == NonClientPart::minimizeButton && minimize.isNull()) minimize = QPoint(x + 2, y + 2);
      if (part == NonClientPart::caption && caption.isNull() && x > 40) caption = QPoint(x, y + 2);
    }
  ASSERT_FALSE(minimize.isNull());
  ASSERT_FALSE(caption.isNull());
  EXPECT_EQ(subWindowPartAt(sub, QPoint(1, sub->height() / 2)), NonClientPart::border);

  shiftF1();
  QTest::mouseMove(sub, minimize);
  QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, minimize);
  QApplication::processEvents();
  EXPECT_EQ(shown(), "11.html");
  EXPECT_FALSE(sub->isMinimized());
  EXPECT_FALSE(desk->help().helpMode());

  shiftF1();
  QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, caption);
  EXPECT_EQ(shown(), "10.html");

  // A click in a window without a topic of its own, then one on the empty client area.
  shiftF1();
  desk->viewer().showContext(13);
  QTest::mouseClick(sub->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  EXPECT_EQ(shown(), "index.html");
  shiftF1();
  desk->viewer().showContext(13);
  QTest::mouseClick(frame.mdiArea()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(shown(), "index.html");

  // The scroll bars of the client area: a window beyond its right edge brings one.
  sub->move(frame.mdiArea()->viewport()->width() + 100, 0);
  QApplication::processEvents();
  QScrollBar* bar = frame.mdiArea()->horizontalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  shiftF1();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() / 2));
  EXPECT_EQ(shown(), "15.html");

  // Outside help mode the same spot is the real minimize button.
  sub->move(0, 0);
  QApplication::processEvents();
  QTest::mouseMove(sub, minimize);
  QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, minimize);
  QApplication::processEvents();
  EXPECT_TRUE(sub->isMinimized());
}

TEST_F(HelpTest, DialogHelpButtonsAndF1InADialog) {
  QDialog dialog(&frame);
  QPushButton* help = makeHelpButton(&dialog, 169);
  dialog.show();
  help->click();
  EXPECT_EQ(shown(), "169.html");
  desk->viewer().showIndex();
  QTest::keyClick(&dialog, Qt::Key_F1);
  EXPECT_EQ(shown(), "169.html");

  // The help of a modal dialog can be read while the dialog runs, and stays open after it.
  QDialog modal(&frame);
  QPushButton* modalHelp = makeHelpButton(&modal, 134);
  QWidget* helpParentWhileModal = nullptr;
  testing::whenModalShown([&](QWidget*) {
    modalHelp->click();
    helpParentWhileModal = desk->viewer().window()->parentWidget();
    modal.reject();
  });
  modal.exec();
  EXPECT_EQ(helpParentWhileModal, &modal);
  EXPECT_EQ(shown(), "134.html");
  ASSERT_NE(desk->viewer().window(), nullptr);
  EXPECT_EQ(desk->viewer().window()->parentWidget(), &frame);
  EXPECT_TRUE(desk->viewer().window()->isVisible());

  // A view knows which dialog it shows while it runs, so its button finds the dialog's context.
  constexpr int kTestDialog = 99001;
  struct TestDialog : DialogData {
    int dialogId() const override { return kTestDialog; }
  } data;
  int inside = -1;
  registerDialogView(kTestDialog, [&](DialogData&, QWidget*) {
    inside = currentDialogId();
    return kDialogOk;
  });
  (*findDialogView(kTestDialog))(data, nullptr);
  EXPECT_EQ(inside, kTestDialog);
  EXPECT_EQ(currentDialogId(), 0);

  EXPECT_EQ(dialogHelpContext(YearOverviewDialog::kId), 134);
  EXPECT_EQ(dialogHelpContext(NoteDialog::kId), cmd::noteEdit);
  EXPECT_EQ(dialogHelpContext(kTestDialog), 0);
  EXPECT_FALSE(makeHelpButton(&dialog, 0)->isEnabled());
}

TEST(HelpTopics, EveryCommandWindowAndFramePartHasATopicAndEveryLinkLeadsToOne) {
  std::vector<int> contexts = {10, 11, 12, 13, 14, 15, 60, 71, 72, 73, 74, 80, kHelpCommandsContext,
                               kOccupancyHelpContext};
  for (int id : menuCommandIds())
    if (id < cmd::helpIndex || id > cmd::helpRecurrence) contexts.push_back(id);
  QtHelpViewer viewer(nullptr, kTopics + "/index.html");
  for (int context : contexts) EXPECT_TRUE(viewer.topicOf(context).has_value()) << context;

  const QDir dir(kTopics);
  static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)\""));
  QString index;
  for (const QString& name : dir.entryList({"*.html"}, QDir::Files)) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">")) << name.toStdString();
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << name.toStdString();
    for (const auto& match : link.globalMatch(text))
      EXPECT_TRUE(dir.exists(match.captured(1))) << name.toStdString() << " -> " << match.captured(1).toStdString();
    // Buttons as the person sees them, not with their mnemonic marks; keys as the menu spells them.
    EXPECT_FALSE(text.contains("&amp;")) << name.toStdString();
    for (const char* key : {"Strg+", "Ctrl+", "Umschalt+", "Alt+", "Shift+"})
      EXPECT_FALSE(text.contains(QLatin1String(key))) << name.toStdString() << ": " << key;
    if (name == "index.html") index = text;
  }
  // What the editing and the note topics must explain.
  const std::pair<const char*, std::vector<const char*>> explained[] = {
      {"140.html", {"Voranzeige", "Werktage", "Ausführen", "Start für Makros", "%ZJ"}},
      {"171.html", {"Ordner", "außerhalb von Q4", "Packen", "Neue Nummer"}},
  };
  for (const auto& [name, words] : explained) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* word : words) EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << name << ": " << word;
  }
  // The index leads to every topic.
  for (const QString& name : dir.entryList({"*.html"}, QDir::Files)) {
    if (name == "index.html") continue;
    EXPECT_TRUE(index.contains("href=\"" + name + "\"")) << name.toStdString();
  }
}

}  // namespace
}  // namespace q4
