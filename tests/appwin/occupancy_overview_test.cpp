/*
 * Stored appointments become minute marks, one row per day from a start day, and the tests check
 * where those marks fall and how they stay current. A test writes entries with fill, constructs an
 * OccupancyGrid on the file and compares rows through runs. Construction already computes the
 * marks; compute is called again after a setting is changed or a read fault is planted. A live
 * grid is expected to follow saves and renames and report them through callbacks, which are set
 * before the action.
 */
#include "appwin/occupancy_overview.h"

#include <gtest/gtest.h>

#include "appwin_fixture.h"

using namespace q4::path_literals;

namespace q4::testing {
namespace {

constexpr std::int32_t kJan1 = kFriday - 6;  // 1 January 2000

class OccupancyGridTest : public AppwinTest {
 public:
  static ListEntry lasting(std::int32_t day, int hour, int minute, int duration) {
    ListEntry e = at(day, "T", hour, minute);
    e.record.duration = static_cast<std::int16_t>(duration);
    return e;
  }
  // The taken minutes of a row as [first, last] runs.
  static std::vector<std::pair<int, int>> runs(const OccupancyGrid& g, int row) {
    std::vector<std::pair<int, int>> out;
    for (int m = 0; m < kMinutesPerDay; ++m) {
      if (!g.taken(row, m)) continue;
      // Run ends are inclusive: 30 minutes from midnight give {0, 29}. A gap of even one minute
      // starts a new run.
      if (!out.empty() && out.back().second == m - 1) out.back().second = m;
      else out.push_back({m, m});
    }
    return out;
  }
  using Runs = std::vector<std::pair<int, int>>;
};

TEST_F(OccupancyGridTest, MarksTimedAppointmentsOfTheMonthOnly) {
  fill("/A.TQ4", {lasting(kJan1, 0, 0, 30), lasting(kJan1 + 3, 23, 50, 30),
                  at(kJan1 + 5, "untimed"), lasting(kJan1 - 1, 10, 0, 60),
                  lasting(kJan1 + 31, 10, 0, 60), lasting(kJan1 + 7, 8, 0, 0),
                  lasting(kJan1 + 30, 23, 0, 120)});
  OccupancyGrid g(rig.store, "/A.TQ4"_path, kJan1, 31);
  ASSERT_NE(g.file(), nullptr);
  EXPECT_EQ(runs(g, 0), (Runs{{0, 29}}));
  // Past midnight the mark goes on in the next row.
  EXPECT_EQ(runs(g, 3), (Runs{{1430, 1439}}));
  // 23:50 is minute 1430, so 10 of the 30 minutes fit before midnight and 20 remain for this row.
  EXPECT_EQ(runs(g, 4), (Runs{{0, 19}}));
  EXPECT_TRUE(runs(g, 5).empty());
  // Stored with duration 0, read back as 1 minute.
  EXPECT_EQ(runs(g, 7), (Runs{{480, 480}}));
  // The last day's overrun lands in the row after the month; the next month's own
  // appointment is not shown.
  EXPECT_EQ(runs(g, 30), (Runs{{1380, 1439}}));
  // 60 of the 120 minutes from 23:00 spill over. The 10:00 entry of this same day would show as
  // 600 to 659.
  EXPECT_EQ(runs(g, 31), (Runs{{0, 59}}));
  for (int r : {1, 2, 6, 32, 35}) EXPECT_TRUE(runs(g, r).empty()) << r;
}

TEST_F(OccupancyGridTest, TimeGridGivesEveryAppointmentItsStep) {
  fill("/A.TQ4", {lasting(kJan1 + 1, 9, 0, 120), lasting(kJan1 + 2, 9, 0, 5)});
  OccupancyGrid g(rig.store, "/A.TQ4"_path, kJan1, 31);
  ASSERT_NE(g.file(), nullptr);
  // A grid step takes the place of the stored duration, so 120 and 5 minutes both become 15, from
  // 540 to 554. Construction has already used the old setting, hence the second compute.
  g.file()->settings.gridStep = 15;
  ASSERT_TRUE(g.compute());
  EXPECT_EQ(runs(g, 1), (Runs{{540, 554}}));
  EXPECT_EQ(runs(g, 2), (Runs{{540, 554}}));
}

TEST_F(OccupancyGridTest, NothingPastTheLastRow) {
  // Row 35 is the last of 36, so the 540 minutes past midnight have no row to go on in.
  fill("/A.TQ4", {lasting(kJan1 + 35, 23, 0, 600)});
  OccupancyGrid g(rig.store, "/A.TQ4"_path, kJan1, 36);
  EXPECT_EQ(runs(g, 35), (Runs{{1380, 1439}}));
}

TEST_F(OccupancyGridTest, FollowsSavesOfItsFileAndMonthOnly) {
  fill("/A.TQ4", {});
  fill("/B.TQ4", {});
  OccupancyGrid g(rig.store, "/A.TQ4"_path, kJan1, 31);
  int redraws = 0;
  g.onMarksChanged = [&] { ++redraws; };
  AppointmentFile* a = openAppointmentFile(rig.store, FilePath::fromNative("/A.TQ4"), false);
  AppointmentFile* b = openAppointmentFile(rig.store, FilePath::fromNative("/B.TQ4"), false);
  // Opening the file again yields the object the grid holds, so saving through a changes the
  // grid's own file.
  ASSERT_EQ(a, g.file());

  ListEntry other = lasting(kJan1 + 2, 10, 0, 30);
  other.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(other, *b));
  ListEntry later = lasting(kJan1 + 40, 10, 0, 30);
  later.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(later, *a));
  ListEntry untimed = at(kJan1 + 2, "untimed");
  untimed.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(untimed, *a));
  EXPECT_EQ(redraws, 0);
  EXPECT_TRUE(runs(g, 2).empty());

  ListEntry mine = lasting(kJan1 + 2, 10, 0, 30);
  mine.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(mine, *a));
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(runs(g, 2), (Runs{{600, 629}}));

  // Moving it out of the month: the removed version is announced, and the mark goes.
  mine.record.key.day = kJan1 + 40;
  mine.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(mine, *a));
  // The old and the new version may each be announced, so only a lower bound is checked: one
  // redraw from before plus at least one.
  EXPECT_GE(redraws, 2);
  EXPECT_TRUE(runs(g, 2).empty());

  releaseAppointmentFile(a);
  releaseAppointmentFile(b);
}

TEST_F(OccupancyGridTest, RenameOfItsFileRenamesTheWindow) {
  using namespace path_literals;
  fill("/A.TQ4", {});
  OccupancyGrid g(rig.store, "/a.tq4"_path, kJan1, 31);
  EXPECT_EQ(g.title(), "/a.tq4");
  EXPECT_EQ(g.fileName(), "/a.tq4"_path);  // no file of another spelling to take the name of
  int renamed = 0;
  g.onRenamed = [&] { ++renamed; };
  rig.store.events.send({StoreMessage::fileRenamed, nullptr, nullptr, "/B.TQ4"_path, "/C.TQ4"_path});
  EXPECT_EQ(renamed, 0);
  rig.store.events.send({StoreMessage::fileRenamed, nullptr, nullptr, "/a.tq4"_path, "/D.TQ4"_path});
  EXPECT_EQ(renamed, 1);
  EXPECT_EQ(g.fileName(), "/D.TQ4"_path);
  EXPECT_EQ(g.title(), "/D.TQ4");
}

TEST_F(OccupancyGridTest, AReadErrorIsRetriedOrEndsWithTheMarksMadeSoFar) {
  fill("/A.TQ4", {lasting(kJan1 + 1, 8, 0, 10), lasting(kJan1 + 2, 8, 0, 10)});
  OccupancyGrid g(rig.store, "/A.TQ4"_path, kJan1, 31);
  // Opened before the fault is planted, so that the reads it counts are those of compute.
  ASSERT_TRUE(ensureOpen(*g.file()));
  testing::Fault once = testing::failAt(1, testing::FsOp::read);
  once.pathContains = ".TQ4";
  fs.addFault(once);
  ui.answer(MessageAnswer::yes);
  EXPECT_TRUE(g.compute());
  EXPECT_EQ(runs(g, 1), (Runs{{480, 489}}));
  EXPECT_EQ(runs(g, 2), (Runs{{480, 489}}));
  fs.clearFaults();

  testing::Fault second = testing::failAt(2, testing::FsOp::read, 162, true);
  second.pathContains = ".TQ4";
  fs.addFault(second);
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(g.compute());
  EXPECT_EQ(runs(g, 1), (Runs{{480, 489}}));
  // Row 2 was marked by the first compute, so a new one starts from an empty grid and not from the
  // previous marks.
  EXPECT_TRUE(runs(g, 2).empty());
  fs.clearFaults();
}

TEST_F(OccupancyGridTest, HourLabelsLeaveOutTheFirstVisibleHour) {
  const auto width = [](const std::string& text) { return 6 * static_cast<int>(text.size()); };
  std::vector<HourLabel> labels = occupancyHourLabels(0, 50, width);
  ASSERT_EQ(labels.size(), 24u);
  EXPECT_EQ(labels.front().text, "01:00");
  // Five characters at 6 make a width of 30, so the label is centred on 50 + 60 with 15 to its
  // left.
  EXPECT_EQ(labels.front().left, 50 + 60 - 15);
  EXPECT_EQ(labels.back().text, "24:00");
  labels = occupancyHourLabels(20, 50, width);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels.front().text, "21:00");
  EXPECT_TRUE(occupancyHourLabels(25, 50, width).empty());
}

TEST_F(OccupancyGridTest, DayLabelsAreTabbedDatesOrDayNumbers) {
  const CalendarDefinition* main = calendars.mainCalendar();
  ASSERT_NE(main, nullptr);
  const std::string label = occupancyDayLabel(main, kJan1);
  EXPECT_EQ(std::count(label.begin(), label.end(), '\t'), 2) << label;
  EXPECT_EQ(label.substr(0, label.find('\t')), main->formatDate(kJan1).substr(0, label.find('\t')));
  // Without a calendar, or for a day such as -5, the bare day number is shown. Both tabs stay, so
  // the label keeps its three columns.
  EXPECT_EQ(occupancyDayLabel(nullptr, kJan1), std::to_string(kJan1) + "\t\t");
  EXPECT_EQ(occupancyDayLabel(main, -5), "-5\t\t");
}

}  // namespace
}  // namespace q4::testing
