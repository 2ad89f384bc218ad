// The appointment window in the frame, offscreen: a small file opens in a window whose list
// box shows the list lines and whose status area shows the focused appointment; the menu
// follows the selection and the list's focus, a command through the frame deletes a line, and
// the period commands and the dialog views are in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QDialog>

#include "appointments/appointment_file.h"
#include "appwin/appointment_editing.h"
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
    ASSERT_NE(calendars->commands().loadByName(std::string(Q4_BIN_DIR) + "/V_Kal.VR3"), nullptr);
    frame.show();
    name = QDir(dir.path()).filePath("TEST.TQ4").toStdString();
    AppointmentDesk* desk = appointmentDeskOf(frame);
    ASSERT_NE(desk, nullptr);
    // A small file written through the store the desk uses.
    AppointmentFile* file = openAppointmentFile(desk->store(), name, false);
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
  ASSERT_TRUE(openAppointmentFileWindow(frame, name));
  QApplication::processEvents();
  AppointmentWindowView* view = appointmentDeskOf(frame)->activeView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(fromQt(view->windowTitle()), view->model().file().dataName);
  QListWidget* list = view->listBox();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(fromQt(list->item(0)->text()), " 3.\t 5.\t 1993\t09:30\tZahnarzt");
  EXPECT_EQ(fromQt(list->item(1)->text()), " 3.\t 5.\t 1993\t\tEinkaufen");
  EXPECT_GT(view->statusArea()->height(), 0);
  EXPECT_TRUE(view->model().statusTexts().line1.find("Notiz: (keine)") != std::string::npos);

  // Nothing selected: the selection commands are off; a selected line switches them on.
  EXPECT_TRUE(model.isPopupEnabled(kAppointmentsPopup));
  EXPECT_FALSE(model.isEnabled(cmd::entryDelete));
  list->setCurrentRow(2);
  list->item(2)->setSelected(true);
  EXPECT_TRUE(model.isEnabled(cmd::entryDelete));
  EXPECT_EQ(model.dispatch(cmd::entryDelete), MainWindowModel::DispatchResult::done);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(fromQt(list->item(1)->text()), " 3.\t 5.\t 1993\t\tEinkaufen");

  // The Delete key of the list deletes the selection as well.
  list->setFocus();
  list->setCurrentRow(0);
  list->item(0)->setSelected(true);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(list->count(), 1);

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

TEST_F(AppointmentWindowViewTest, ADoubleClickEditsTheLineAsEnterDoes) {
  ASSERT_TRUE(openAppointmentFileWindow(frame, name));
  QApplication::processEvents();
  QListWidget* list = appointmentDeskOf(frame)->activeView()->listBox();
  auto doubleClickOpensADialog = [list] {
    bool shown = false;
    QTimer::singleShot(300, [&shown] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        shown = true;
        modal->reject();
      }
    });
    QPoint at = list->visualItemRect(list->item(0)).center();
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

TEST_F(AppointmentWindowViewTest, TheDialogViewsAreRegistered) {
  for (int id : {AppointmentDialog::kId, TimeGridDialog::kId, 121, 125}) EXPECT_NE(findDialogView(id), nullptr) << id;
}

}  // namespace
}  // namespace q4
