// The calendar windows in the frame, offscreen: each kind opens from its menu command, the
// month grid paints its title and the inverted current day, a navigation button and a key
// move the date, and the info and calculation displays show their lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>

#include "calwin/info_display.h"
#include "qt/calendar_commands_view.h"
#include "qt/calendar_controls.h"
#include "qt/calendar_window_view.h"
#include "qt/main_frame.h"
#include "qt/qt_ui.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

struct CalendarWindowsTest : ::testing::Test {
  QtUi ui;
  MainWindowModel model{ui};
  MainFrame frame{model};
  CalendarDesk* desk = nullptr;
  CalendarDefinition* calendar = nullptr;

  void SetUp() override {
    ui.setParentWidget(&frame);
    desk = calendarDeskOf(frame);
    ASSERT_NE(desk, nullptr);
    calendar = desk->commands().loadByName(FilePath::fromNative(std::string(Q4_BIN_DIR) + "/V_Kal.VR3"));
    ASSERT_NE(calendar, nullptr);
    calendar->setCurrent(15, 2, 2010);
    frame.show();
  }

  CalendarWindowView* open(int command) {
    model.dispatch(command);
    QApplication::processEvents();
    QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow();
    if (!sub) sub = frame.mdiArea()->subWindowList().last();
    return qobject_cast<CalendarWindowView*>(sub->widget());
  }
};

// Is the pixel dark (text or the inverted day's background)?
bool dark(const QImage& image, QPoint at) { return qGray(image.pixel(at)) < 80; }

TEST_F(CalendarWindowsTest, MonthGridPaintsTitleAndInvertedCurrentDay) {
  EXPECT_TRUE(frame.action(cmd::calendarShow)->isEnabled());
  CalendarWindowView* view = open(cmd::calendarShow);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), QString::fromStdString("Kalender - " + calendar->fileName().native()));
  MonthGridWidget* grid = view->grid();
  ASSERT_NE(grid, nullptr);

  auto checkPainted = [&](int day, const char* title) {
    const QImage image = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The title band holds exactly the title, centred as the grid draws it.
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      QPainter p(&expected);
      p.setFont(grid->font());
      p.setPen(Qt::black);
      p.drawText(QRect(0, 0, grid->columnWidth() * 7, grid->titleBand()), Qt::AlignCenter,
                 QString::fromLatin1(title));
    }
    // (The focused frame's 3-pixel pen reaches into the band's last rows.)
    const QRect band(0, 0, image.width(), grid->titleBand() - 2);
    EXPECT_EQ(image.copy(band), expected.copy(band)) << title;
    // The current day's cell is black behind white digits; its neighbour is white.
    MonthGrid& model = view->model()->grid();
    auto [column, row] = *model.cellOfDay(day);
    const QRect r = grid->cellRect(column, row);
    EXPECT_TRUE(dark(image, r.topLeft() + QPoint(2, 2))) << day;
    const int other = day == 1 ? 2 : day - 1;
    auto [c2, r2] = *model.cellOfDay(other);
    EXPECT_FALSE(dark(image, grid->cellRect(c2, r2).topLeft() + QPoint(2, 2))) << other;
  };
  checkPainted(15, " Februar 2010 ");

  // A navigation button and a key in the grid.
  QTest::mouseClick(view->panel()->button(NavButton::dayOn), Qt::LeftButton);
  EXPECT_EQ(calendar->currentDate(), (CalendarDate{16, 2, 2010}));
  checkPainted(16, " Februar 2010 ");
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(calendar->currentDate(), (CalendarDate{16, 3, 2010}));
  checkPainted(16, " M\xE4rz 2010 ");
  // The buttons' Alt keys act in their own window.
  QTest::keyClick(grid, Qt::Key_G, Qt::AltModifier);  // "Ta&g ->"
  QTest::qWait(150);
  EXPECT_EQ(calendar->currentDate(), (CalendarDate{17, 3, 2010}));
  // A click on a day cell picks it.
  const QRect first = grid->cellRect(1, 1);  // Monday 1 March 2010
  QTest::mouseClick(grid, Qt::LeftButton, {}, first.center());
  EXPECT_EQ(calendar->currentDate(), (CalendarDate{1, 3, 2010}));
  EXPECT_EQ(view->holidayList()->count(), 0);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);  // March 2011: no holiday either
  calendar->setCurrent(1, 5, 2010);
  desk->windows().broadcastDate(calendar->currentDayNumber());
  ASSERT_EQ(view->holidayList()->count(), 5);
  EXPECT_EQ(view->holidayList()->item(0)->text(), " 1. 5.: 1. Mai");
}

TEST_F(CalendarWindowsTest, InfoAndCalculationWindowsShowTheirLines) {
  calendar->setCurrent(1, 1, 2000);
  CalendarWindowView* info = open(cmd::calendarInfo);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->display(), nullptr);
  EXPECT_EQ(info->display()->lines(), infoLines(*calendar));
  EXPECT_EQ(info->display()->lines()[0], "Samstag,  1. 1. 2000 (Neujahr)");
  const QImage before = info->display()->grab().toImage();
  QTest::keyClick(info->display(), Qt::Key_Left);  // the display answers the grid's keys
  EXPECT_EQ(calendar->currentDate(), (CalendarDate{31, 12, 1999}));
  EXPECT_EQ(info->display()->lines()[0].substr(0, 8), "Freitag,");
  EXPECT_NE(info->display()->grab().toImage(), before);

  CalendarWindowView* calc = open(cmd::calendarCalculations);
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(desk->windows().startDate(), calendar->currentDayNumber());
  ASSERT_NE(calc->panel()->button(NavButton::startDate), nullptr);
  QTest::mouseClick(calc->panel()->button(NavButton::yearOn), Qt::LeftButton);
  EXPECT_EQ(calc->display()->lines()[2], "=     366 Tag(e)");
  QTest::mouseClick(calc->panel()->button(NavButton::startDate), Qt::LeftButton);
  EXPECT_EQ(calc->display()->lines()[2], "=       0 Tag(e)");
  // The info window followed the broadcast.
  EXPECT_EQ(info->display()->lines()[0].substr(0, 8), "Sonntag,");
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 2);

  // Removing the definition closes its windows.
  model.dispatch(cmd::calendarRemove);
  QApplication::processEvents();
  EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 0);
  EXPECT_EQ(desk->windows().count(), 0);
  EXPECT_FALSE(frame.action(cmd::calendarShow)->isEnabled());
}

TEST_F(CalendarWindowsTest, MinimizingAndClosingAView) {
  CalendarWindowView* view = open(cmd::calendarShow);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(desk->windows().count(), 1);
  auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  ASSERT_NE(sub, nullptr);
  frame.mdiArea()->setActiveSubWindow(sub);
  EXPECT_EQ(desk->windows().activeWindow(), view->model());
  EXPECT_FALSE(frame.action(cmd::windowArrangeIcons)->isEnabled());
  sub->showMinimized();
  EXPECT_TRUE(view->model()->isMinimized());
  EXPECT_TRUE(frame.action(cmd::windowArrangeIcons)->isEnabled());
  sub->showNormal();
  EXPECT_FALSE(frame.action(cmd::windowArrangeIcons)->isEnabled());
  frame.mdiArea()->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(desk->windows().count(), 0);
}

}  // namespace
}  // namespace q4
