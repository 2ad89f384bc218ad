// The appointment window in the frame, offscreen: a small file opens in a window whose list
// box shows the list lines and whose status area shows the focused appointment; the menu
// follows the selection and the list's focus, a command through the frame deletes a line, and
// the period commands and the dialog views are in place. The list box's rows follow the lines
// row by row: a deletion removes its row, a new appointment inserts one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDialog>

#include "appointments/appointment_file.h"
#include "appwin/appointment_editing.h"
#include "qt/appointment_lines.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/dialog_views.h"
#include "qt/main_frame.h"
#include "qt/qt_text.h"
#include "qt/qt_ui.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

QString rowText(QAbstractItemView* list, int row) { return list->model()->index(row, 0).data().toString(); }
// What a click on the row does: the row alone selected and current.
void clickRow(QAbstractItemView* list, int row) {
  list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

struct AppointmentWindowViewTest : ::testing::Test {
  QtUi ui;
  MainWindowModel model{ui};
  MainFrame frame{model};
  QTemporaryDir dir;
  std::string name;

  void SetUp() override {
    ui.setParentWidget(&frame);
    ASSERT_TRUE(dir.isValid());
    CalendarDesk* calendars = calendarDeskOf(frame);
    ASSERT_NE(calendars, nullptr);
    ASSERT_NE(calendars->commands().loadByName(FilePath::fromNative(std::string(Q4_BIN_DIR) + "/V_Kal.VR3")), nullptr);
    frame.show();
    name = QDir(dir.path()).filePath("TEST.TQ4").toStdString();
    AppointmentDesk* desk = appointmentDeskOf(frame);
    ASSERT_NE(desk, nullptr);
    // A small file written through the store the desk uses.
    AppointmentFile* file = openAppointmentFile(desk->store(), FilePath::fromNative(name), false);
    ASSERT_NE(file, nullptr);
    const CalendarDefinition& main = *calendars->calendars().mainCalendar();
    struct Row {
      int day, hour, minute;
      const char* text;
    } rows[] = {{3, 9, 30, "Zahnarzt"}, {3, kNoTime, kNoTime, "Einkaufen"}, {4, 14, 0, "Besprechung"}};
    for (const Row& r : rows) {
      ListEntry e;
      e.record.key = {main.toDayNumber(r.day, 5, 1993), static_cast<std::uint8_t>(r.hour),
                      static_cast<std::uint8_t>(r.minute), kAppointmentKeyLength};
      e.record.text = r.text;
      e.state = kEntryChanged;
      ASSERT_TRUE(saveEntry(e, *file));
    }
    file->modified = true;
    ASSERT_TRUE(closeAppointmentFile(*file, false));
    releaseAppointmentFile(file);
  }
};

TEST_F(AppointmentWindowViewTest, OpensShowsLinesAndDeletesThroughTheMenu) {
  EXPECT_TRUE(model.isEnabled(cmd::fileLoad));
  EXPECT_TRUE(model.isEnabled(cmd::loadToday));  // a calendar is loaded
  ASSERT_TRUE(openAppointmentFileWindow(frame, FilePath::fromNative(name)));
  QApplication::processEvents();
  AppointmentWindowView* view = appointmentDeskOf(frame)->activeView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(pathFromQt(view->windowTitle()), view->model().file().dataName);
  QAbstractItemView* list = view->listBox();
  ASSERT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(fromQt(rowText(list, 0)), " 3.\t 5.\t 1993\t09:30\tZahnarzt");
  EXPECT_EQ(fromQt(rowText(list, 1)), " 3.\t 5.\t 1993\t\tEinkaufen");
  EXPECT_GT(view->statusArea()->height(), 0);
  EXPECT_TRUE(view->model().statusTexts().line1.find("Notiz: (keine)") != std::string::npos);

  // Nothing clicked yet: the focused first line counts as selected, so the selection commands
  // are on from the start (and the whole "Wiedervorlage" menu with them).
  EXPECT_TRUE(model.isPopupEnabled(kAppointmentsPopup));
  EXPECT_TRUE(model.isPopupEnabled(kRecurrencePopup));
  for (int id : {cmd::entryDelete, cmd::entryEdit, cmd::entryDate, cmd::ruleDaily, cmd::ruleYearly})
    EXPECT_TRUE(model.isEnabled(id)) << id;
  clickRow(list, 2);
  EXPECT_TRUE(model.isEnabled(cmd::entryDelete));
  EXPECT_EQ(model.dispatch(cmd::entryDelete), MainWindowModel::DispatchResult::done);
  ASSERT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(fromQt(rowText(list, 1)), " 3.\t 5.\t 1993\t\tEinkaufen");

  // The Delete key of the list deletes the selection as well.
  list->setFocus();
  clickRow(list, 0);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(list->model()->rowCount(), 1);

  // Minimized, the window stays the active one but its list loses the focus: the appointment
  // commands are off until the list has it again.
  auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->showMinimized();
  QApplication::processEvents();
  EXPECT_FALSE(model.isPopupEnabled(kAppointmentsPopup));
  EXPECT_FALSE(model.isEnabled(cmd::entryNew));
  EXPECT_EQ(model.dispatch(cmd::entryDelete), MainWindowModel::DispatchResult::disabled);
  sub->showNormal();
  QApplication::processEvents();
  EXPECT_TRUE(model.isPopupEnabled(kAppointmentsPopup));
  EXPECT_TRUE(model.isEnabled(cmd::entryNew));
}

TEST_F(AppointmentWindowViewTest, AWindowOnAFileWithATimeGridShowsTheWholeStatus) {
  AppointmentDesk* desk = appointmentDeskOf(frame);
  AppointmentFile* file = openAppointmentFile(desk->store(), FilePath::fromNative(name), false);
  ASSERT_NE(file, nullptr);
  ListEntry e;
  e.record.key = {calendarDeskOf(frame)->calendars().mainCalendar()->toDayNumber(2, 5, 1993), 10, 0,
                  kAppointmentKeyLength};
  e.record.text = "Wecker";
  e.record.duration = 120;
  e.record.alarmFlags = kAlarmWakeUp | kAlarmRunProgram;
  e.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(e, *file));
  // Where the second line of the status ends, for the focused first line (the alarm).
  auto statusEnd = [](AppointmentWindowView& view) {
    const StatusTexts s = view.model().statusTexts();
    const QFontMetrics fm(view.statusArea()->font());
    return 10 * fm.horizontalAdvance(QLatin1Char('8')) + fm.horizontalAdvance(toQt(s.line2)) +
           fm.horizontalAdvance(toQt(s.line2Right));
  };
  auto setGrid = [&] {
    file->settings.gridStart = 8 * 256;
    file->settings.gridEnd = 18 * 256;
    file->settings.gridStep = 30;
  };

  // A grid set while the window is open: the window grows with its status.
  ASSERT_TRUE(openAppointmentFileWindow(frame, FilePath::fromNative(name)));
  QApplication::processEvents();
  AppointmentWindowView* before = desk->activeView();
  ASSERT_NE(before, nullptr);
  setGrid();
  before->model().onChanged();
  QApplication::processEvents();
  ASSERT_NE(before->model().statusTexts().line2.find("Raster: von 08:00"), std::string::npos);
  EXPECT_GE(before->statusArea()->width(), statusEnd(*before));

  // A window opened on the file has room for it from the start.
  ASSERT_TRUE(openAppointmentFileWindow(frame, FilePath::fromNative(name)));
  releaseAppointmentFile(file);
  QApplication::processEvents();
  AppointmentWindowView* view = desk->activeView();
  ASSERT_TRUE(view && view != before);
  const QFontMetrics fm(view->statusArea()->font());
  EXPECT_GT(statusEnd(*view), 60 * fm.horizontalAdvance(QLatin1Char('8')));  // wider than the plain default
  EXPECT_GE(view->statusArea()->width(), statusEnd(*view));
  EXPECT_GE(view->width(), statusEnd(*view));
}

TEST_F(AppointmentWindowViewTest, ADoubleClickEditsTheLineAsEnterDoes) {
  ASSERT_TRUE(openAppointmentFileWindow(frame, FilePath::fromNative(name)));
  QApplication::processEvents();
  QAbstractItemView* list = appointmentDeskOf(frame)->activeView()->listBox();
  auto doubleClickOpensADialog = [list] {
    bool shown = false;
    QTimer::singleShot(300, [&shown] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        shown = true;
        modal->reject();
      }
    });
    QPoint at = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(400);
    return shown;
  };
  EXPECT_TRUE(doubleClickOpensADialog());
  // Without a main calendar the editor is not opened (Enter only beeps then).
  CalendarList& calendars = calendarDeskOf(frame)->calendars();
  calendars.removeCalendar(*calendars.mainCalendar());
  EXPECT_FALSE(doubleClickOpensADialog());
}

TEST_F(AppointmentWindowViewTest, RowsFollowTheLinesOneByOne) {
  ASSERT_TRUE(openAppointmentFileWindow(frame, FilePath::fromNative(name)));
  QApplication::processEvents();
  AppointmentWindowView* view = appointmentDeskOf(frame)->activeView();
  QAbstractItemView* list = view->listBox();
  QAbstractItemModel* rows = list->model();
  QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved), inserted(rows, &QAbstractItemModel::rowsInserted),
      reset(rows, &QAbstractItemModel::modelReset), changed(rows, &QAbstractItemModel::dataChanged);
  // Every row is as wide as the widest line, measured once.
  const int widest = ListLineDelegate::lineWidth(rowText(list, 2), QFontMetrics(list->font()));
  EXPECT_GE(list->sizeHintForIndex(rows->index(0, 0)).width(), widest);
  EXPECT_EQ(list->sizeHintForIndex(rows->index(0, 0)), list->sizeHintForIndex(rows->index(1, 0)));

  // Rows 0 and 2 selected in the list are the model's selection; deleting them removes two
  // rows, one at a time, and leaves the line at the former focus selected and current.
  clickRow(list, 0);
  list->selectionModel()->select(rows->index(2, 0), QItemSelectionModel::Select);
  EXPECT_EQ(view->model().selectedIndexes(), (std::vector<std::size_t>{0, 2}));
  // "2 Termine löschen?" is answered Yes.
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::Yes)->click();
  });
  view->model().command(cmd::entryDelete);
  ASSERT_EQ(removed.size(), 2);
  EXPECT_EQ(removed[0][1].toInt(), 0);
  EXPECT_EQ(removed[1][1].toInt(), 1);  // the former row 2
  EXPECT_EQ(reset.size(), 0);
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(fromQt(rowText(list, 0)), " 3.\t 5.\t 1993\t\tEinkaufen");
  EXPECT_TRUE(list->selectionModel()->isRowSelected(0, {}));
  EXPECT_EQ(list->currentIndex().row(), 0);

  // A longer appointment written meanwhile comes as one inserted row, selected, and widens
  // every row.
  ListEntry e;
  e.record.key = view->model().list().at(0).record.key;
  e.record.text = std::string(80, 'W');
  e.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(e, view->model().file()));
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(reset.size(), 0);
  EXPECT_EQ(rows->rowCount(), 2);
  const int row = inserted[0][1].toInt();
  EXPECT_EQ(rowText(list, row).right(80), QString(80, QLatin1Char('W')));
  EXPECT_TRUE(list->selectionModel()->isRowSelected(row, {}));
  EXPECT_GE(list->sizeHintForIndex(rows->index(0, 0)).width(),
            ListLineDelegate::lineWidth(rowText(list, row), QFontMetrics(list->font())));

  // Rewritten in its place, the line is one changed row.
  ListEntry rewritten = view->model().list().at(static_cast<std::size_t>(row));
  rewritten.record.text += "!";
  rewritten.state = kEntryOtherChanged;
  ASSERT_TRUE(saveEntry(rewritten, view->model().file()));
  EXPECT_EQ(changed.size(), 1);
  EXPECT_EQ(removed.size(), 2);
  EXPECT_EQ(inserted.size(), 1);
  EXPECT_TRUE(rowText(list, row).endsWith(QLatin1Char('!')));
}

TEST_F(AppointmentWindowViewTest, TheDialogViewsAreRegistered) {
  for (int id : {AppointmentDialog::kId, TimeGridDialog::kId, 121, 125}) EXPECT_NE(findDialogView(id), nullptr) << id;
}

}  // namespace
}  // namespace q4
