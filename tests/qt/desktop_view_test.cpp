// The desktop of the frame, offscreen: a calendar window, an info window and an appointment
// window are saved, a new frame restored from the file has the same windows with the same
// titles and places; closing the frame runs the closing sequence, which saves the desktop and
// writes the profile entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "appointments/appointment_file.h"
#include "platform/profile.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/desktop_view.h"
#include "qt/main_frame.h"
#include "qt/occupancy_view.h"
#include "platform/codepage.h"
#include "qt/qt_ui.h"
#include "qt_test_app.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"
#include "shell/run_settings.h"

namespace q4 {
namespace {

// The members are built in this order because the model takes the ui and the frame takes the
// model.
struct Frame {
  QtUi ui;
  MainWindowModel model{ui};
  MainFrame frame{model};
  MemoryProfile profile;
  Frame() {
    ui.setParentWidget(&frame);
    setDesktopProfile(frame, profile);
    // Switches the question at closing off, so that close() runs through without a dialog; the
    // exit dialog's test switches it on again.
    profile.writeString("Q4", "FrageFensterSpeichern", "0");
  }
};

struct Shown {
  QString title;
  QRect geometry;
  bool minimized;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// Creation order does not change when a window is activated, so two lists can be compared entry by
// entry. A restored frame therefore also has to create its windows in the saved order.
std::vector<Shown> shownWindows(MainFrame& frame) {
  std::vector<Shown> out;
  for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList(QMdiArea::CreationOrder))
    out.push_back({sub->windowTitle(), sub->geometry(), sub->isMinimized()});
  return out;
}

// GoogleTest finds this overload by its name and prints readable windows when a comparison fails.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << s.title.toStdString() << " " << s.geometry.x() << "," << s.geometry.y() << " " << s.geometry.width()
      << "x" << s.geometry.height() << (s.minimized ? " minimized" : "");
}

// Closes every modal shown while it lives and counts them.
class ModalCounter {
 public:
  // A modal dialog blocks the test in its own event loop, but timers still fire there. Every 5 ms
  // the active modal, if visible, is counted and closed, which lets the blocked call go on.
  ModalCounter() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      ++count_;
      modal->close();
    });
    timer_.start(5);
  }
  int count() const { return count_; }

 private:
  QTimer timer_;
  int count_ = 0;
};

struct DesktopViewTest : ::testing::Test {
  QTemporaryDir dir;
  std::string fileName;
  std::string desktop;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Set before a frame is built, so the desktop file of the per-user directory lands in the
    // temporary directory and not in the person's own.
    qputenv("Q4_HOME", QDir(dir.path()).filePath("home").toUtf8());
    desktop = QDir(dir.path()).filePath("Q4.DSK").toStdString();
    fileName = QDir(dir.path()).filePath("PRIVAT.TQ4").toStdString();
  }
  void TearDown() override { qunsetenv("Q4_HOME"); }

  // A frame with the default calendar, its month and info windows and a window on a new file;
  // with `everyKind` also a calculation window and a minimized overview of the file.
  void fill(Frame& f, bool everyKind = false) {
    CalendarDesk* calendars = calendarDeskOf(f.frame);
    ASSERT_NE(calendars, nullptr);
    ASSERT_NE(calendars->commands().loadByName(FilePath::fromNative(std::string(Q4_BIN_DIR) + "/V_Kal.VR3")), nullptr);
    f.frame.setGeometry(40, 30, 900, 700);
    f.frame.show();
    f.model.dispatch(cmd::calendarShow);
    f.model.dispatch(cmd::calendarInfo);
    AppointmentDesk* desk = appointmentDeskOf(f.frame);
    ASSERT_NE(desk, nullptr);
    AppointmentFile* file = openAppointmentFile(desk->store(), FilePath::fromNative(fileName), false);
    ASSERT_NE(file, nullptr);
    // One entry at 9:30 on day 2451545; the restored appointment window and the overview are later
    // checked against it.
    ListEntry e;
    e.record.key = {2451545, 9, 30, kAppointmentKeyLength};
    e.record.text = "Zahnarzt";
    e.state = kEntryChanged;
    ASSERT_TRUE(saveEntry(e, *file));
    file->modified = true;
    ASSERT_TRUE(closeAppointmentFile(*file, false));
    // The file is closed and released first, so the window below opens it by name.
    releaseAppointmentFile(file);
    ASSERT_TRUE(openAppointmentFileWindow(f.frame, FilePath::fromNative(fileName)));
    if (everyKind) {
      f.model.dispatch(cmd::calendarCalculations);
      // The overview covers 31 days starting at the entry's day, so the entry falls on its first
      // day.
      auto* overview = new OccupancyView(desk->store(), calendars->calendars(), FilePath::fromNative(upperAscii(fileName)), 2451545, 31);
      f.frame.addChildWindow(overview);
      desk->adoptWindow(overview);
    }
    QApplication::processEvents();
    const QList<QMdiSubWindow*> subs = f.frame.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    // Month, info and appointment window make 3; the calculation window and the overview make 5.
    // The tests rely on these positions, such as 2 for the appointment window.
    ASSERT_EQ(subs.size(), everyKind ? 5 : 3);
    // Each window gets a rectangle of its own, so two windows swapped at restoring would show up
    // in the comparison.
    subs[0]->setGeometry(10, 20, 330, 260);
    subs[1]->setGeometry(350, 20, 300, 200);
    subs[2]->setGeometry(30, 300, 500, 250);
    if (everyKind) {
      subs[3]->setGeometry(400, 250, 300, 200);
      subs[4]->showMinimized();
    }
    QApplication::processEvents();
  }
};

TEST_F(DesktopViewTest, ARestoredFrameHasTheSameWindowsInTheSamePlaces) {
  std::vector<Shown> saved;
  {
    // The first frame lives in its own block and is gone before the second is built, so what the
    // second shows can only come from the file.
    Frame first;
    fill(first, true);
    saved = shownWindows(first.frame);
    ASSERT_TRUE(saveDesktop(first.frame, FilePath::fromNative(desktop)));
  }
  Frame second;
  RunSettings settings;
  // A leftover value that restoring has to clear, since the saved run had no printer settings
  // name.
  settings.printerSettingsName = FilePath::fromNative("stale");
  ASSERT_TRUE(restoreDesktop(second.frame, FilePath::fromNative(desktop), settings));
  EXPECT_TRUE(second.model.isRestored());
  second.frame.show();
  QApplication::processEvents();
  EXPECT_EQ(shownWindows(second.frame), saved);
  EXPECT_EQ(second.frame.geometry(), QRect(40, 30, 900, 700));
  EXPECT_FALSE(settings.printerSettingsName);
  CalendarDesk* calendars = calendarDeskOf(second.frame);
  ASSERT_EQ(calendars->calendars().count(), 1);
  EXPECT_EQ(calendars->calendars().mainCalendar()->fileName(), calendars->calendars().at(0).fileName());
  const QList<QMdiSubWindow*> subs = second.frame.mdiArea()->subWindowList(QMdiArea::CreationOrder);
  auto* appointments = qobject_cast<AppointmentWindowView*>(subs[2]->widget());
  ASSERT_NE(appointments, nullptr);
  EXPECT_EQ(appointments->model().lines().size(), 1u);
  auto* overview = qobject_cast<OccupancyView*>(subs.last()->widget());
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(overview->marks().firstDay(), 2451545);
  EXPECT_EQ(overview->marks().dayCount(), 31);
  // Day index 0 is 2451545, and 9 * 60 + 30 = 570 is the entry's minute of the day.
  EXPECT_TRUE(overview->marks().taken(0, 9 * 60 + 30));
}

TEST_F(DesktopViewTest, ClosingTheFrameSavesTheDesktopAndWritesTheProfile) {
  std::vector<Shown> saved;
  {
    Frame first;
    fill(first);
    saved = shownWindows(first.frame);
    EXPECT_TRUE(first.frame.close());
    EXPECT_EQ(first.profile.readString("Q4", "SaveDeskTop", ""), "1");
    EXPECT_TRUE(first.frame.mdiArea()->subWindowList().isEmpty());
  }
  Frame second;
  RunSettings settings;
  // Without a path, restoring reads the place that closing the first frame wrote to.
  ASSERT_TRUE(restoreDesktop(second.frame, settings));  // from the per-user directory
  EXPECT_EQ(shownWindows(second.frame), saved);

  // Without the save-desktop flag nothing is written, and the entry says so.
  second.model.setSaveDesktopFlag(false);
  // The first frame's file is removed, so a file found after closing could only be a new one.
  QFile::remove(QString::fromStdString(desktopFilePath().native()));
  EXPECT_TRUE(second.frame.close());
  EXPECT_EQ(second.profile.readString("Q4", "SaveDeskTop", ""), "0");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(desktopFilePath().native())));
}

TEST_F(DesktopViewTest, TheExitDialogCancelsOrDecidesAboutTheDesktop) {
  Frame f;
  f.profile.writeString("Q4", "FrageFensterSpeichern", "1");
  fill(f);
  // Prepares the answer to the next exit dialog: notes how the box was preset, unticks it if asked
  // and presses the named button. The handler runs later, so it copies its arguments, and preset
  // must point to a variable that is still alive then.
  auto answer = [](bool untick, const char* button, bool* preset) {
    testing::whenModalShown([=](QWidget* modal) {
      auto* box = modal->findChild<QCheckBox*>("saveDesktopBox");
      ASSERT_NE(box, nullptr);
      *preset = box->isChecked();
      if (untick) box->setChecked(false);
      modal->findChild<QPushButton*>(button)->click();
    });
  };
  // Starts as false, so a true afterwards shows that the dialog came and that its box was ticked.
  bool preset = false;
  answer(false, "cancelButton", &preset);
  EXPECT_FALSE(f.frame.close());
  EXPECT_TRUE(preset);
  EXPECT_EQ(f.frame.mdiArea()->subWindowList().size(), 3);
  // The fallback "missing" tells an entry that was never written from one written as "0".
  EXPECT_EQ(f.profile.readString("Q4", "SaveDeskTop", "missing"), "missing");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(desktopFilePath().native())));

  // The second answer unticks the box and confirms: the frame closes, the flag goes off and the
  // entry says "0", with no desktop file.
  answer(true, "okButton", &preset);
  EXPECT_TRUE(f.frame.close());
  EXPECT_FALSE(f.model.saveDesktopFlag());
  EXPECT_EQ(f.profile.readString("Q4", "SaveDeskTop", ""), "0");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(desktopFilePath().native())));
}

TEST_F(DesktopViewTest, TheShowStateComesBackAndMinimizedWindowsAreArranged) {
  {
    Frame first;
    fill(first);
    first.frame.showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(first.model.showState(), 2);
    QMdiSubWindow* calendar = first.frame.mdiArea()->subWindowList(QMdiArea::CreationOrder).first();
    calendar->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(first.model.isEnabled(cmd::windowArrangeIcons));
    // Moved away from the lower left corner, so that arranging has something to do.
    calendar->move(200, 100);
    first.model.dispatch(cmd::windowArrangeIcons);
    EXPECT_EQ(calendar->x(), 0);
    // QRect::bottom() is y + height - 1: an icon at y 570 with height 30 gives 599, and one more
    // is a viewport height of 600.
    EXPECT_EQ(calendar->geometry().bottom() + 1, first.frame.mdiArea()->viewport()->height());
    ASSERT_TRUE(saveDesktop(first.frame, FilePath::fromNative(desktop)));
  }
  Frame second;
  RunSettings settings;
  ASSERT_TRUE(restoreDesktop(second.frame, FilePath::fromNative(desktop), settings));
  EXPECT_EQ(second.model.showState(), 2);
  EXPECT_TRUE(second.frame.mdiArea()->subWindowList(QMdiArea::CreationOrder).first()->isMinimized());
}

TEST_F(DesktopViewTest, WhatIsGoneIsNamedAndLeftOutAndTheRestComesBack) {
  // A copy under its own name makes a second calendar that can be deleted without touching the
  // default one.
  const std::string copy = QDir(dir.path()).filePath("KAL.VR3").toStdString();
  ASSERT_TRUE(QFile::copy(QString::fromStdString(std::string(Q4_BIN_DIR) + "/V_Kal.VR3"), QString::fromStdString(copy)));
  {
    Frame first;
    fill(first);  // the default calendar's month and info windows and a file's window
    CalendarDesk* desk = calendarDeskOf(first.frame);
    CalendarDefinition* second = desk->commands().loadByName(FilePath::fromNative(copy));
    ASSERT_NE(second, nullptr);
    desk->windows().open(*second, CalendarWindowKind::month);
    ASSERT_EQ(first.frame.mdiArea()->subWindowList().size(), 4);
    ASSERT_TRUE(saveDesktop(first.frame, FilePath::fromNative(desktop)));
  }
  // Deleted only after saving, so the desktop file still names the calendar and its window.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(copy)));
  RunSettings settings;
  Frame second;
  {
    // The counter lives only in this block, so it closes no dialog that comes later.
    ModalCounter modals;
    EXPECT_TRUE(restoreDesktop(second.frame, FilePath::fromNative(desktop), settings));
    // One message for the calendar, none for its window; the rest is there.
    EXPECT_EQ(modals.count(), 1);
  }
  EXPECT_EQ(calendarDeskOf(second.frame)->calendars().count(), 1);
  // Of the 4 saved windows only the one on the deleted calendar is left out.
  EXPECT_EQ(second.frame.mdiArea()->subWindowList().size(), 3);

  // A window on a file that is gone before the next saving is not named at all.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(fileName)));
  ASSERT_TRUE(saveDesktop(second.frame, FilePath::fromNative(desktop)));
  Frame third;
  {
    ModalCounter modals;
    EXPECT_TRUE(restoreDesktop(third.frame, FilePath::fromNative(desktop), settings));
    EXPECT_EQ(modals.count(), 0);
  }
  // The month and info windows remain; the window on the deleted file is gone.
  EXPECT_EQ(third.frame.mdiArea()->subWindowList().size(), 2);

  // A damaged file is refused as a whole: the start-up then takes it for no desktop at all.
  QFile damaged(QString::fromStdString(desktop));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("\x01\x00kaputt");
  damaged.close();
  Frame fourth;
  {
    ModalCounter modals;
    EXPECT_FALSE(restoreDesktop(fourth.frame, FilePath::fromNative(desktop), settings));
    EXPECT_EQ(modals.count(), 1);
  }
  // The refusal leaves the frame empty, with no calendar loaded halfway.
  EXPECT_EQ(calendarDeskOf(fourth.frame)->calendars().count(), 0);
}

}  // namespace
}  // namespace q4
