// The month occupancy overview in the frame, offscreen: command 149 of an appointment window
// asks for the month and opens the overview, which paints the taken minutes as strokes and
// labels the days and hours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "appointments/appointment_file.h"
#include "calendar/calendar_definition.h"
#include "calwin/parse_date.h"
#include "platform/clock.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/main_frame.h"
#include "qt/occupancy_view.h"
#include "qt/qt_ui.h"
#include "qt_test_app.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"
#include "scripted_ui.h"
#include "../appointments/store_fixture.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

TEST(OccupancyViewTest, Command149OpensTheMonthAndPaintsTheTakenMinutes) {
  QtUi ui;
  MainWindowModel model{ui};
  MainFrame frame{model};
  QTemporaryDir dir;
  ui.setParentWidget(&frame);
  ASSERT_TRUE(dir.isValid());
  CalendarDesk* calendars = calendarDeskOf(frame);
  ASSERT_NE(calendars, nullptr);
  ASSERT_NE(calendars->commands().loadByName(FilePath::fromNative(std::string(Q4_BIN_DIR) + "/V_Kal.VR3")), nullptr);
  frame.show();
  const std::string name = QDir(dir.path()).filePath("OCC.TQ4").toStdString();
  AppointmentDesk* desk = appointmentDeskOf(frame);
  ASSERT_NE(desk, nullptr);
  const CalendarDefinition& main = *calendars->calendars().mainCalendar();
  {
    AppointmentFile* file = openAppointmentFile(desk->store(), FilePath::fromNative(name), false);
    ASSERT_NE(file, nullptr);
    ListEntry e;
    e.record.key = {main.toDayNumber(3, 5, 1993), 9, 31, kAppointmentKeyLength};
    e.record.text = "Zahnarzt";
    e.record.duration = 10;
    e.state = kEntryChanged;
    ASSERT_TRUE(saveEntry(e, *file));
    file->modified = true;
    ASSERT_TRUE(closeAppointmentFile(*file, false));
    releaseAppointmentFile(file);
  }
  ASSERT_TRUE(openAppointmentFileWindow(frame, FilePath::fromNative(name)));
  QApplication::processEvents();
  testing::whenModalShown([](QWidget* modal) {
    modal->findChild<QLineEdit*>("edit101")->setText("5");
    modal->findChild<QLineEdit*>("edit102")->setText("1993");
    static_cast<QDialog*>(modal)->accept();
  });
  EXPECT_EQ(model.dispatch(cmd::entryOverview), MainWindowModel::DispatchResult::done);
  QApplication::processEvents();
  auto* view = frame.findChild<OccupancyView*>("occupancyView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->marks().firstDay(), main.toDayNumber(1, 5, 1993));
  EXPECT_EQ(view->marks().dayCount(), 31);
  EXPECT_TRUE(view->marks().taken(2, 9 * 60 + 31));
  EXPECT_FALSE(view->marks().taken(2, 9 * 60 + 41));

  // Scrolled to 09:00, the stroke of 09:31 stands 31 pixels into the grid, on the third row.
  OccupancyGridWidget* grid = view->grid();
  grid->horizontalScrollBar()->setValue(9 * 60);
  grid->verticalScrollBar()->setValue(0);
  EXPECT_EQ(grid->firstVisibleHour(), 9);
  QApplication::processEvents();
  const QImage image = grid->grab().toImage();
  const int h = view->rowHeight();
  ASSERT_GT(image.width(), 45);
  ASSERT_GT(image.height(), 3 * h);
  EXPECT_EQ(image.pixelColor(31, 2 * h + h / 2), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(31, 1 * h + h / 2), QColor(Qt::white));  // the day before
  EXPECT_EQ(image.pixelColor(42, 2 * h + h / 2), QColor(Qt::white));  // after 10 minutes
  EXPECT_EQ(image.pixelColor(31, 2 * h), QColor(Qt::white));          // a pixel free at the top

  // The keys scroll by a day or an hour, with Ctrl by a page; Home and End go to the ends.
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(grid->firstVisibleHour(), 0);
  EXPECT_EQ(grid->firstVisibleRow(), 0);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_EQ(grid->firstVisibleRow(), 1);
  EXPECT_EQ(grid->firstVisibleHour(), 1);
  QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_GT(grid->firstVisibleHour(), 2);
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->maximum());
  EXPECT_GT(grid->firstVisibleRow(), 10);
}

// However far the bars go, by page or to the end, the grid starts on a whole hour and a whole
// day, so that every stroke stands under its hour label and beside its day label.
TEST(OccupancyViewTest, ScrollingKeepsTheStrokesUnderTheirLabels) {
  testing::FakeFileSystem fs;
  fs.putFile("/d/.keep", "x");
  testing::ScriptedUi ui;
  testing::StoreRig rig(fs, ui);
  const DayNumber first = 2451545;  // 1 January 2000
  AppointmentFile* file = openAppointmentFile(rig.store, FilePath::fromNative("/d/occ.tq4"), false);
  ASSERT_NE(file, nullptr);
  const auto save = [&](int row, int hour, int minute) {
    ListEntry e = testing::makeEntry(first + row, hour, minute, "Termin");
    e.record.duration = 5;
    e.file = file;
    ASSERT_TRUE(saveEntry(e, *file));
  };
  save(30, 23, 10);
  CalendarList calendars;
  {
    OccupancyView view(rig.store, calendars, "/d/occ.tq4"_path, first, 31);
    view.resize(view.labelWidth() + 700, view.rowHeight() * 12);
    view.show();
    QApplication::processEvents();
    OccupancyGridWidget* grid = view.grid();
    const int h = view.rowHeight();
    const auto black = [&](int x, int y) {
      const QImage image = grid->viewport()->grab().toImage();
      return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
             image.pixelColor(x, y) == QColor(Qt::black);
    };
    // The five minutes from hour:minute on the row, where the labels say they are.
    const auto expectStroke = [&](int row, int hour, int minute) {
      const int x = 60 * (hour - grid->firstVisibleHour()) + minute;
      const int y = (row - grid->firstVisibleRow()) * h + h / 2;
      EXPECT_FALSE(black(x - 1, y)) << x << "," << y;
      EXPECT_TRUE(black(x, y)) << x << "," << y;
      EXPECT_TRUE(black(x + 4, y)) << x << "," << y;
      EXPECT_FALSE(black(x + 5, y)) << x << "," << y;
    };

    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(grid->horizontalScrollBar()->value() % 60, 0);
    EXPECT_EQ(grid->verticalScrollBar()->value() % h, 0);
    // The end shows the day's last minute and the month's last day.
    EXPECT_LT(kMinutesPerDay - 1 - 60 * grid->firstVisibleHour(), grid->viewport()->width());
    EXPECT_LT((31 - grid->firstVisibleRow()) * h, grid->viewport()->height() + h);
    expectStroke(30, 23, 10);

    QTest::keyClick(&view, Qt::Key_Home);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ControlModifier);
    const int hour = grid->firstVisibleHour(), row = grid->firstVisibleRow();
    EXPECT_GT(hour, 1);
    EXPECT_GT(row, 1);
    save(row + 1, hour + 1, 10);
    expectStroke(row + 1, hour + 1, 10);

    // A bar dragged between two hours shows the earlier one whole.
    grid->horizontalScrollBar()->setValue(60 * hour + 25);
    EXPECT_EQ(grid->firstVisibleHour(), hour);
    expectStroke(row + 1, hour + 1, 10);
  }
  releaseAppointmentFile(file);
}

TEST(OccupancyMonthTest, AnInvalidMonthIsRefusedAndAskedAgainAsLeft) {
  FixedClock clock{2451551};  // 7 January 2000
  CalendarList calendars;
  calendars.addCalendar(newDefinition("/K.VR3"_path, 'G', clock));
  CalendarDefinition& main = *calendars.mainCalendar();
  const DayNumber today = main.currentDayNumber();
  testing::ScriptedUi ui;
  std::vector<std::string> offered;
  ui.answerDialogAs<OccupancyMonthDialog>([&](OccupancyMonthDialog& d) {
      offered.push_back(d.month + "/" + d.year);
      d.month = "13";
      return kDialogOk;
    })
      .answer(MessageAnswer::ok)
      .answerDialogAs<OccupancyMonthDialog>([&](OccupancyMonthDialog& d) {
        offered.push_back(d.month + "/" + d.year);
        d.month = "2";
        return kDialogOk;
      });
  DayNumber firstDay = 0;
  int dayCount = 0;
  ASSERT_TRUE(askOccupancyMonth(ui, calendars, firstDay, dayCount));
  EXPECT_EQ(offered, (std::vector<std::string>{"1/2000", "13/2000"}));
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{kDateInvalidText}));
  EXPECT_EQ(firstDay, main.toDayNumber(1, 2, 2000));
  EXPECT_EQ(dayCount, 29);
  EXPECT_EQ(main.currentDayNumber(), today);

  ui.answerDialogAs<OccupancyMonthDialog>([](OccupancyMonthDialog&) { return kDialogCancel; });
  EXPECT_FALSE(askOccupancyMonth(ui, calendars, firstDay, dayCount));
  EXPECT_TRUE(ui.exhausted());
}

}  // namespace
}  // namespace q4
