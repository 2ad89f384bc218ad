// Placement on the time grid and without it: the grid arithmetic, every dialog of the
// placement answered by script, the chain of moves over days, and the resulting keys as the
// index holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "appointments/placement.h"
#include "appointments/placement_dialogs.h"
#include "appointments/placement_index.h"
#include "calendar/calendar_definition.h"
#include "platform/clock.h"
#include "store_fixture.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;
using testing::StoreRig;

// A Friday, so that offsets 1 and 2 in the expected layouts are the weekend and offset 3 is
// Monday.
constexpr std::int32_t kFriday = 2451551;  // 7 January 2000

// The hour runs from 0 to 24, so a day wraps after 25 * 60 = 1500 minutes. 0:10 minus 30 gives
// -20, and adding 1500 gives 1480, which is 24:40 with a carry of -1.
TEST(GridArithmetic, AddMinutesCarriesDaysOnlyPast24) {
  struct Case { int h, m, n; int hour, minute, carry; };
  const Case cases[] = {
      {23, 30, 45, 24, 15, 0},  // ends at 24:15 of the same day
      {24, 59, 1, 0, 0, 1},     {0, 10, -30, 24, 40, -1}, {8, 0, 30, 8, 30, 0},
      {8, 0, -30, 7, 30, 0},    {9, 10, 0, 9, 10, 0},     {10, 0, 150, 12, 30, 0},
  };
  for (const Case& c : cases) {
    MinutesSum r = addMinutes(c.h, c.m, c.n);
    EXPECT_EQ(std::make_tuple(int(r.hour), int(r.minute), r.dayCarry), std::make_tuple(c.hour, c.minute, c.carry))
        << c.h << ":" << c.m << " + " << c.n;
  }
  // The distance has no sign: the first call has the later time in front, the second the earlier
  // one, and both results are positive.
  EXPECT_EQ(minutesBetween(gridTime(11, 0), gridTime(10, 0)), 60);
  EXPECT_EQ(minutesBetween(gridTime(9, 45), gridTime(11, 5)), 80);
}

// Grid points are counted in steps from the start, not from the full hour. 11:50 is 230 minutes
// after 8:00; five steps of 45 make 225, hence 11:45, and the sixth gives 12:30. The later
// neighbour is not cut at the grid end. Outside the grid both neighbours are the nearer end, and
// the end itself counts as on the grid.
TEST(GridArithmetic, GridPositionAgainstStartEndAndStep) {
  struct Case { GridTime t; int step; GridPlace place; GridTime earlier, later; };
  const GridTime s = gridTime(8, 0), e = gridTime(12, 0);
  const Case cases[] = {
      {gridTime(9, 0), 30, GridPlace::onGrid, gridTime(9, 0), gridTime(9, 0)},
      {gridTime(9, 10), 30, GridPlace::between, gridTime(9, 0), gridTime(9, 30)},
      {gridTime(7, 45), 30, GridPlace::tooEarly, s, s},
      {gridTime(12, 15), 30, GridPlace::tooLate, e, e},
      {gridTime(11, 50), 45, GridPlace::between, gridTime(11, 45), gridTime(12, 30)},
      {gridTime(12, 0), 30, GridPlace::onGrid, e, e},
      {gridTime(11, 59), 250, GridPlace::between, gridTime(8, 0), gridTime(12, 10)},  // wide steps work
  };
  for (const Case& c : cases) {
    GridPosition p = gridPosition(c.t, s, e, static_cast<std::uint8_t>(c.step));
    EXPECT_EQ(p.place, c.place) << formatTime(c.t);
    EXPECT_EQ(formatTime(p.earlier), formatTime(c.earlier)) << formatTime(c.t);
    EXPECT_EQ(formatTime(p.later), formatTime(c.later)) << formatTime(c.t);
  }
}

// Gives each test an empty appointment file, a calendar and a scripted user. The tests set the
// grid, store occupants with put(), queue dialog answers, call place() and compare layout().
class PlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = openAppointmentFile(rig.store, FilePath::fromNative("/T.TQ4"), false);
    ASSERT_NE(file, nullptr);
    calendar = newDefinition("/K.VR3"_path, 'G', clock);  // Saturday and Sunday off
  }
  // An answer left in the script means that an expected question did not come, so it fails the
  // test here without a check in each test.
  void TearDown() override {
    releaseAppointmentFile(file);
    EXPECT_TRUE(ui.exhausted());
  }
  // Starts again on an empty file (for tables of cases).
  void fresh() {
    // TearDown comes first because it releases the open file before its data and index are
    // removed. It also checks the script, so the answers queued for one case must be used up
    // before the next begins. The script's record of shown messages is not cleared.
    TearDown();
    fs.remove("/T.TQ4");
    fs.remove("/T.TDX");
    SetUp();
  }
  // Changes the settings of the open file in memory. For confirm, the tests here expect a
  // ConfirmMoveDialog for a move within the day at 0, for a move to another day at 1, and none at
  // 2. Without a call to this helper the tests run the placement without a grid.
  void grid(int fromH, int toH, int step, bool laterFirst = true, int confirm = 2, bool changeDay = false,
            bool skipHolidays = false) {
    FileSettings& st = file->settings;
    st.gridStart = gridTime(fromH, 0);
    st.gridEnd = gridTime(toH, 0);
    st.gridStep = static_cast<std::uint8_t>(step);
    st.moveLaterFirst = laterFirst;
    st.confirmMoves = static_cast<std::uint8_t>(confirm);
    st.changeDay = changeDay;
    st.skipHolidays = skipHolidays;
  }
  // In a collision the larger priority number keeps its time. The defaults give an appointment of
  // lowest priority that may not be moved, so a test that wants an occupant to give way must pass
  // movable as true.
  static ListEntry entry(std::int32_t day, int h, int m, const std::string& text, int priority = 0,
                         bool movable = false, int duration = 30) {
    ListEntry e = testing::makeEntry(day, h, m, text);
    e.record.priority = static_cast<std::uint16_t>(priority);
    e.record.moveAllowed = movable;
    e.record.duration = static_cast<std::int16_t>(duration);
    return e;
  }
  // Stored directly, without placement.
  void put(const ListEntry& e) {
    // saveEntry takes an entry it may change, so a copy marked as changed is passed. A failed
    // assertion leaves only this helper, and the calling test goes on.
    ListEntry copy = e;
    copy.state = kEntryChanged;
    ASSERT_TRUE(saveEntry(copy, *file));
  }
  // Aims at the entry's own date and time. Tests that need allOrNothing or the written record
  // number call placeAppointment directly.
  PlacementResult place(const ListEntry& e, bool noSkip = false) {
    return placeAppointment(e, e.record.key, noSkip, target());
  }
  PlacementTarget target() { return PlacementTarget{*file, calendar.get(), {}}; }
  // "text@day+offset hh:mm" for every appointment in index order, days counted from kFriday.
  std::vector<std::string> layout() {
    // Appointments without a time print as "--". Since the list follows the index, comparing it
    // checks the key order as well as the times, and appointments that share a key appear as
    // separate items.
    std::vector<std::string> out;
    for (const auto& [number, r] : testing::recordsInIndexOrder(*file)) {
      std::string t = r.key.hasTime() ? formatTime(r.key.hour, r.key.minute) : "--";
      out.push_back(r.text + "@" + std::to_string(r.key.day - kFriday) + " " + t);
    }
    return out;
  }
  AppointmentRecord recordWithText(const std::string& text) {
    for (const auto& [number, r] : testing::recordsInIndexOrder(*file))
      if (r.text == text) return r;
    // Records a failure but does not stop the test; the default record returned lets the caller's
    // next comparison run.
    ADD_FAILURE() << "no appointment " << text;
    return {};
  }
  template <class D>
  void answer(std::function<int(D&)> fill) { ui.answerDialogAs<D>(std::move(fill)); }
  void answerChoice120(int choice) {
    answer<GridMismatchDialog>([choice](GridMismatchDialog& d) { d.choice = choice; return kDialogOk; });
  }

  FakeFileSystem fs;
  ScriptedUi ui;
  // Holds on to fs and ui, so it must be declared after them: members are built in this order and
  // destroyed in reverse.
  StoreRig rig{fs, ui};
  FixedClock clock{kFriday};
  std::unique_ptr<CalendarDefinition> calendar;
  // Set by SetUp and handed back by TearDown; a test must not release it itself.
  AppointmentFile* file = nullptr;
};

// Both appointments have the same day and no time, yet no dialog is queued: without a time there
// is neither a grid position nor a collision to ask about, although a grid is set.
TEST_F(PlacementTest, AnUntimedAppointmentIsWrittenWithoutAnyCheck) {
  grid(8, 12, 30);
  put(entry(kFriday, kNoTime, kNoTime, "frei"));
  EXPECT_EQ(place(entry(kFriday, kNoTime, kNoTime, "auch frei")), kPlaced);
  EXPECT_EQ(layout(), (std::vector<std::string>{"frei@0 --", "auch frei@0 --"}));
}

TEST_F(PlacementTest, TheNewOneTakesTheTimeAndTheOccupantMovesPastAFixedOne) {
  // The slots are 8:00, 8:30 and 9:00. "neu" with priority 5 displaces "alt" with 1, and "alt"
  // cannot push away "fest", which has priority 2 and may not move. It therefore goes on to 9:00,
  // showing that the grid end is a usable slot.
  grid(8, 9, 30, true, 0);
  put(entry(kFriday, 8, 0, "alt", 1, true));
  put(entry(kFriday, 8, 30, "fest", 2, false));
  std::string question;
  answer<ConfirmMoveDialog>([&](ConfirmMoveDialog& d) { question = d.question; return kDialogOk; });
  EXPECT_EQ(place(entry(kFriday, 8, 0, "neu", 5)), kPlaced);
  EXPECT_EQ(layout(), (std::vector<std::string>{"neu@0 08:00", "fest@0 08:30", "alt@0 09:00"}));
  // One question covers the whole way from 8:00 to 9:00; the occupied slot in between is not
  // mentioned.
  EXPECT_EQ(question, "Soll Termin alt am  7. 1. 2000 um 08:00h  auf den  7. 1. 2000 um 09:00h  verlegt werden?");
}

TEST_F(PlacementTest, ALowerMovableOccupantOnTheWayMovesOnInTheChain) {
  grid(8, 10, 30);
  put(entry(kFriday, 8, 0, "a", 3, true));
  put(entry(kFriday, 8, 30, "b", 1, true));
  // "a" with priority 3 is pushed to 8:30 and there meets "b" with 1, which may move and goes on
  // to 9:00. Each displaced appointment is compared with the next occupant by its own priority,
  // not by that of "neu".
  EXPECT_EQ(place(entry(kFriday, 8, 0, "neu", 5)), kPlaced);
  EXPECT_EQ(layout(), (std::vector<std::string>{"neu@0 08:00", "a@0 08:30", "b@0 09:00"}));
}

TEST_F(PlacementTest, WithoutDayChangeTheSearchTurnsAtTheGridEnd) {
  grid(8, 10, 30);
  put(entry(kFriday, 9, 0, "alt", 1, true));
  put(entry(kFriday, 9, 30, "x", 9));
  put(entry(kFriday, 10, 0, "y", 9));
  // Moving later, "alt" finds 9:30 and 10:00 held by priority 9, and 10:00 is the grid end. The
  // search then goes back from 9:00 in the other direction and takes 8:30.
  EXPECT_EQ(place(entry(kFriday, 9, 0, "neu", 5)), kPlaced);
  EXPECT_EQ(layout(), (std::vector<std::string>{"alt@0 08:30", "neu@0 09:00", "x@0 09:30", "y@0 10:00"}));
}

// All three slots are taken, and "alt" with priority 1 cannot displace the two with 9. The
// question comes before anything is written, so skipping and cancelling both leave the old layout
// without "neu".
TEST_F(PlacementTest, AFullDayAsksBeforeAnyMove) {
  struct Case { int choice; PlacementResult result; std::vector<std::string> layout; };
  const std::vector<std::string> full = {"alt@0 08:00", "x@0 08:30", "y@0 09:00"};
  const Case cases[] = {
      {NoFreeTimeDialog::doubleBook, kPlaced, {"alt@0 08:00", "neu@0 08:00", "x@0 08:30", "y@0 09:00"}},
      {NoFreeTimeDialog::changeDay, kPlaced, {"neu@0 08:00", "x@0 08:30", "y@0 09:00", "alt@1 08:00"}},
      {NoFreeTimeDialog::skip, kPlacementSkipped, full},
      {NoFreeTimeDialog::cancel, kPlacementCancelled, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // The cases write different layouts, so each must begin on an empty file; the settings and
    // occupants are then set up again.
    fresh();
    grid(8, 9, 30);
    put(entry(kFriday, 8, 0, "alt", 1, true));
    put(entry(kFriday, 8, 30, "x", 9));
    put(entry(kFriday, 9, 0, "y", 9));
    std::string date;
    answer<NoFreeTimeDialog>([&](NoFreeTimeDialog& d) {
      date = d.dateText + " " + d.timeText + " " + d.text;
      d.choice = c.choice;
      return kDialogOk;
    });
    EXPECT_EQ(place(entry(kFriday, 8, 0, "neu", 5)), c.result);
    // The dialog names the appointment being placed and its wanted time, although it is "alt" that
    // finds no free slot.
    EXPECT_EQ(date, " 7. 1. 2000 08:00 neu");
    EXPECT_EQ(layout(), c.layout);
  }
}

TEST_F(PlacementTest, DayChangeOverTheWeekendLandsOnMondayAndIsConfirmed) {
  grid(8, 9, 30, true, 1, true, true);
  put(entry(kFriday, 9, 0, "alt", 1, true));
  std::string question;
  answer<ConfirmMoveDialog>([&](ConfirmMoveDialog& d) { question = d.question; return kDialogOk; });
  // "alt" sits on the grid end, so its next slot is the grid start of the following day. Saturday
  // and Sunday are days off and skipHolidays is set, which leads to Monday, 10 January, at offset
  // 3.
  EXPECT_EQ(place(entry(kFriday, 9, 0, "neu", 5)), kPlaced);
  EXPECT_EQ(layout(), (std::vector<std::string>{"neu@0 09:00", "alt@3 08:00"}));
  EXPECT_NE(question.find("auf den 10. 1. 2000 um 08:00h"), std::string::npos) << question;
}

TEST_F(PlacementTest, MovingEarlierChangesToTheGridEndOfThePreviousDay) {
  grid(8, 9, 30, false, 2, true, false);
  put(entry(kFriday, 8, 0, "alt", 1, true));
  // The mirror image of moving later: 8:00 is the grid start, so the next earlier slot is the grid
  // end, 9:00, of the day before. With confirm at 2 even the change of day is not asked about.
  EXPECT_EQ(place(entry(kFriday, 8, 0, "neu", 5)), kPlaced);
  EXPECT_EQ(layout(), (std::vector<std::string>{"alt@-1 09:00", "neu@0 08:00"}));
}

TEST_F(PlacementTest, OfEqualPrioritiesTheOneBeingPlacedMoves) {
  grid(8, 10, 30);
  put(entry(kFriday, 8, 0, "alt", 3, true));
  // With 3 against 3 the occupant stays, and "neu" takes 8:30. No question is due because "neu"
  // was created movable; a fixed one leads to the dialog tested next.
  EXPECT_EQ(place(entry(kFriday, 8, 0, "neu", 3, true)), kPlaced);
  EXPECT_EQ(layout(), (std::vector<std::string>{"alt@0 08:00", "neu@0 08:30"}));
}

// Neither "alt" nor "neu" may move, so priority does not settle it and the user decides. With
// moveOld even an occupant of priority 9 gives way to a newcomer of priority 1.
TEST_F(PlacementTest, AFixedOccupantAsksWhoMoves) {
  struct Case { int choice; PlacementResult result; std::vector<std::string> layout; };
  const Case cases[] = {
      {NoMoveAllowedDialog::moveOld, kPlaced, {"neu@0 08:00", "alt@0 08:30"}},
      {NoMoveAllowedDialog::moveNew, kPlaced, {"alt@0 08:00", "neu@0 08:30"}},
      {NoMoveAllowedDialog::doubleBook, kPlaced, {"alt@0 08:00", "neu@0 08:00"}},
      {NoMoveAllowedDialog::skip, kPlacementSkipped, {"alt@0 08:00"}},
      {NoMoveAllowedDialog::cancel, kPlacementCancelled, {"alt@0 08:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    fresh();
    grid(8, 10, 30);
    put(entry(kFriday, 8, 0, "alt", 9, false));
    std::string texts;
    answer<NoMoveAllowedDialog>([&](NoMoveAllowedDialog& d) {
      texts = d.oldText + "/" + d.newText + "/" + d.timeText;
      d.choice = c.choice;
      return kDialogOk;
    });
    EXPECT_EQ(place(entry(kFriday, 8, 0, "neu", 1)), c.result);
    EXPECT_EQ(texts, "alt/neu/08:00");
    EXPECT_EQ(layout(), c.layout);
    if (c.choice == NoMoveAllowedDialog::moveNew) {
      // Choosing to move the new one also stores it as movable, although it was created as fixed.
      EXPECT_EQ(recordWithText("neu").moveAllowed, 1);
    }
  }
}

TEST_F(PlacementTest, AnIgnoredOrCancelledConfirmationKeepsTheNewOneAndDropsTheMoves) {
  for (int button : {ConfirmMoveDialog::kIgnore, kDialogCancel}) {
    fresh();
    grid(8, 10, 30, true, 0);
    put(entry(kFriday, 8, 0, "alt", 1, true));
    answer<ConfirmMoveDialog>([button](ConfirmMoveDialog&) { return button; });
    // Without allOrNothing "neu" is stored whatever the answer about the move is, so refusing it
    // leaves both at 8:00. The result still says skipped or cancelled; a caller must not take it
    // to mean that nothing was written.
    EXPECT_EQ(place(entry(kFriday, 8, 0, "neu", 5)),
              button == kDialogCancel ? kPlacementCancelled : kPlacementSkipped);
    EXPECT_EQ(layout(), (std::vector<std::string>{"alt@0 08:00", "neu@0 08:00"}));
  }
  // All or nothing: the new one waits for the moves it causes, and a refusal leaves the file
  // as it was; confirmed, it is written before the moves and every record number is its own.
  for (int button : {ConfirmMoveDialog::kIgnore, kDialogCancel, kDialogOk}) {
    fresh();
    grid(8, 10, 30, true, 0);
    put(entry(kFriday, 8, 0, "alt", 1, true));
    answer<ConfirmMoveDialog>([button](ConfirmMoveDialog&) { return button; });
    PlacementTarget t = target();
    t.allOrNothing = true;
    // Starts at 0 so that a refused placement, which must leave the file alone, can be told from
    // one that wrote something.
    std::int32_t written = 0;
    const ListEntry e = entry(kFriday, 8, 0, "neu", 5);
    PlacementResult r = placeAppointment(e, e.record.key, false, t, written);
    if (button == kDialogOk) {
      EXPECT_EQ(r, kPlaced);
      EXPECT_EQ(written, 2);
      EXPECT_EQ(layout(), (std::vector<std::string>{"neu@0 08:00", "alt@0 08:30"}));
    } else {
      EXPECT_EQ(written, 0);
      EXPECT_EQ(layout(), (std::vector<std::string>{"alt@0 08:00"}));
    }
  }
}

TEST_F(PlacementTest, ATimeOffTheGridAsksWhatToDo) {
  // The last row pairs a valid choice with the Cancel button and expects a cancelled placement:
  // the button outranks the choice.
  struct Case { int choice; int button; PlacementResult result; std::string at; };
  const Case cases[] = {
      {GridMismatchDialog::enterAsIs, kDialogOk, kPlaced, "neu@0 09:10"},
      {GridMismatchDialog::earlier, kDialogOk, kPlaced, "neu@0 09:00"},
      {GridMismatchDialog::later, kDialogOk, kPlaced, "neu@0 09:30"},
      {GridMismatchDialog::skip, kDialogOk, kPlacementSkipped, ""},
      {GridMismatchDialog::cancel, kDialogOk, kPlacementCancelled, ""},
      {GridMismatchDialog::later, kDialogCancel, kPlacementCancelled, ""},
  };
  grid(8, 12, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // Keeps a copy of the dialog's texts, because they are compared after the placement has
    // returned.
    GridMismatchDialog shown;
    answer<GridMismatchDialog>([&](GridMismatchDialog& d) {
      shown = d;
      d.choice = c.choice;
      return c.button;
    });
    ListEntry e = entry(kFriday, 9, 10, "neu");
    EXPECT_EQ(place(e), c.result);
    EXPECT_EQ(shown.timeText + "|" + shown.earlierText + "|" + shown.laterText, "09:10|09:00|09:30");
    auto l = layout();
    EXPECT_EQ(l.empty() ? "" : l[0], c.at);
    if (!l.empty()) {
      // Deletes what this case stored, addressed by record number alone, so that the next case
      // again finds an empty file. Otherwise the leftover could show up as l[0] or stand in the
      // way.
      ListEntry gone;
      IndexHit hit;
      indexFirst(*file, hit);
      gone.recordNumber = hit.recordNumber;
      gone.state = kEntryDeleted;
      saveEntry(gone, *file);
    }
  }
}

TEST_F(PlacementTest, TooEarlyAndTooLateShowOneNeighbourAndNoSkipHidesSkipping) {
  grid(8, 12, 30);
  std::vector<std::string> shown;
  // Both answers choose "later". For 7:45 that is the grid start. For 12:15 the dialog shows no
  // later time, and the appointment still lands on the grid end, 12:00.
  for (int i = 0; i < 2; ++i)
    answer<GridMismatchDialog>([&](GridMismatchDialog& d) {
      shown.push_back(d.timeText + "|" + d.earlierText + "|" + d.laterText + (d.skipHidden ? "|noskip" : ""));
      d.choice = GridMismatchDialog::later;
      return kDialogOk;
    });
  EXPECT_EQ(place(entry(kFriday, 7, 45, "frueh"), true), kPlaced);
  EXPECT_EQ(place(entry(kFriday, 12, 15, "spaet")), kPlaced);
  EXPECT_EQ(shown, (std::vector<std::string>{"07:45(zu fr\xFC" "h)!||08:00|noskip", "12:15(zu sp\xE4t)!|12:00|"}));
  EXPECT_EQ(layout(), (std::vector<std::string>{"frueh@0 08:00", "spaet@0 12:00"}));
}

TEST_F(PlacementTest, AnEntryMovedToItsOwnTimeIsNoCollision) {
  grid(8, 12, 30);
  put(entry(kFriday, 8, 0, "selbst", 1));
  IndexHit hit;
  ASSERT_TRUE(indexFirst(*file, hit));
  ListEntry e;
  // The record number marks the entry as the stored one. Without it, the placement would meet the
  // old record at 8:00 as a foreign occupant; with it, the text is replaced in place and no second
  // appointment appears.
  e.recordNumber = hit.recordNumber;
  ASSERT_TRUE(readRecord(*file, hit.recordNumber, e.record));
  e.record.text = "selbst, anders";
  EXPECT_EQ(place(e), kPlaced);
  EXPECT_EQ(layout(), (std::vector<std::string>{"selbst, anders@0 08:00"}));
}

TEST_F(PlacementTest, WithoutGridAnExactCollisionIsRefused) {
  put(entry(kFriday, 10, 0, "da"));
  // OK only acknowledges the collision and skips the appointment, while Cancel ends the placement.
  // Neither pass writes, so the second can run on the same file.
  for (int button : {kDialogOk, kDialogCancel}) {
    std::string texts;
    answer<CollisionDialog>([&](CollisionDialog& d) { texts = d.text + "/" + d.otherText; return button; });
    EXPECT_EQ(place(entry(kFriday, 10, 0, "neu")), button == kDialogOk ? kPlacementSkipped : kPlacementCancelled);
    EXPECT_EQ(texts, "neu/da");
  }
  EXPECT_EQ(layout(), (std::vector<std::string>{"da@0 10:00"}));
}

TEST_F(PlacementTest, WithoutGridAnOverlapCanShortenTheFirstAppointment) {
  put(entry(kFriday, 10, 0, "lang", 0, false, 90));
  put(entry(kFriday, 12, 0, "mittag", 0, false, 30));
  std::vector<std::string> shown;
  for (int i = 0; i < 2; ++i)
    answer<OverlapDialog>([&](OverlapDialog& d) {
      shown.push_back(d.firstText + " " + d.firstStart + "-" + d.firstEnd + " / " + d.secondText + " " + d.secondStart);
      return kDialogOk;
    });
  // 11:00 lasting 90 minutes overlaps the one before (until 11:30) and the one after (12:00).
  EXPECT_EQ(place(entry(kFriday, 11, 0, "neu", 0, false, 90)), kPlaced);
  EXPECT_EQ(shown, (std::vector<std::string>{"lang 10:00-11:30 / neu 11:00", "neu 11:00-12:30 / mittag 12:00"}));
  // Each OK cuts the earlier appointment of the pair to end where the later one starts: "lang"
  // from 90 to 60 minutes (10:00 to 11:00), then "neu" from 90 to 60 (11:00 to 12:00). The later
  // one of a pair keeps its duration.
  EXPECT_EQ(recordWithText("lang").duration, 60);
  EXPECT_EQ(recordWithText("neu").duration, 60);
  EXPECT_EQ(recordWithText("mittag").duration, 30);

  answer<OverlapDialog>([](OverlapDialog&) { return kDialogCancel; });
  // "neu" now lasts until 12:00, so 11:30 falls into it. Cancelling stores nothing, and the count
  // stays at three.
  EXPECT_EQ(place(entry(kFriday, 11, 30, "zu spaet", 0, false, 10)), kPlacementCancelled);
  EXPECT_EQ(layout().size(), 3u);
}

// Shortening the one before, then refusing the one after: in the windows the first stays
// shortened; all or nothing, neither is written. Passing over skips the new one (cancels it
// with noSkip).
TEST_F(PlacementTest, AnOverlapRefusedAfterAShorteningAndAnOverlapPassedOver) {
  struct Case {
    bool allOrNothing;
    int second;  // the answer to the question about the one after
    bool noSkip;
    PlacementResult result;
    int firstDuration;
  };
  const Case cases[] = {
      {false, kDialogCancel, false, kPlacementCancelled, 60},
      {true, kDialogCancel, false, kPlacementCancelled, 90},
      {true, OverlapDialog::kPassOver, false, kPlacementSkipped, 90},
      {true, OverlapDialog::kPassOver, true, kPlacementCancelled, 90},
  };
  for (const Case& c : cases) {
    fresh();
    put(entry(kFriday, 10, 0, "lang", 0, false, 90));
    put(entry(kFriday, 12, 0, "mittag", 0, false, 30));
    // The first question is about "lang" and the new one, the second about the new one and
    // "mittag"; the answers are queued in that order.
    answer<OverlapDialog>([&](OverlapDialog& d) {
      EXPECT_EQ(d.skipHidden, c.noSkip);
      return kDialogOk;
    });
    answer<OverlapDialog>([&](OverlapDialog&) { return c.second; });
    PlacementTarget t = target();
    t.allOrNothing = c.allOrNothing;
    const ListEntry e = entry(kFriday, 11, 0, "neu", 0, false, 90);
    EXPECT_EQ(placeAppointment(e, e.record.key, c.noSkip, t), c.result);
    EXPECT_EQ(layout(), (std::vector<std::string>{"lang@0 10:00", "mittag@0 12:00"}));
    // 60 shows that the agreed shortening was stored before the second question was refused, 90
    // that it was held back until all questions were answered.
    EXPECT_EQ(recordWithText("lang").duration, c.firstDuration);
  }
}

TEST_F(PlacementTest, TheTimeGridCheckAsksOnceForEveryOffGridAppointment) {
  // Without a grid the check has nothing to compare with, so it gives this one message and asks
  // about no appointment.
  ui.answer(MessageAnswer::ok);
  checkTimeGrid(target());
  ASSERT_EQ(ui.messages(), (std::vector<std::string>{"Kein Zeitraster definiert!"}));
  grid(8, 12, 30);
  put(entry(kFriday, 8, 0, "gut"));
  // put() bypasses the placement, which would have asked about these times. "eins" and "zwei"
  // share one key, so a walk that went from key to key would miss the second.
  put(entry(kFriday, 9, 10, "eins"));
  put(entry(kFriday, 9, 10, "zwei"));
  put(entry(kFriday, 10, 5, "drei"));
  put(entry(kFriday, kNoTime, kNoTime, "ohne"));
  std::vector<std::string> asked;
  auto choose = [&](int choice) {
    // choice is copied because the answer runs only after choose() has returned; asked outlives
    // the check and can be taken by reference.
    answer<GridMismatchDialog>([&, choice](GridMismatchDialog& d) {
      asked.push_back(d.text);
      d.choice = choice;
      return kDialogOk;
    });
  };
  choose(GridMismatchDialog::skip);
  choose(GridMismatchDialog::skip);
  choose(GridMismatchDialog::later);
  checkTimeGrid(target());
  // "drei" changes its key from 10:05 to 10:30 during the walk and must not be met a second time.
  // "gut" lies on the grid and "ohne" has no time, so neither is asked about.
  EXPECT_EQ(asked, (std::vector<std::string>{"eins", "zwei", "drei"}));
  EXPECT_EQ(layout(), (std::vector<std::string>{"gut@0 08:00", "eins@0 09:10", "zwei@0 09:10", "drei@0 10:30",
                                                "ohne@0 --"}));
}

}  // namespace
}  // namespace q4

namespace q4 {
namespace {

// Every file call of a placement with a move fails once in turn (the retry report is
// cancelled): reopened, the file holds every appointment, each once.
TEST(PlacementFaults, AFailedWriteLosesNoAppointment) {
  // Each round lets the n-th call fail. The loop has no upper bound of its own: it ends with the
  // first n that lies beyond the last call.
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    testing::FakeFileSystem fs;
    testing::PolicyUi ui;
    bool struck = false;
    {
      testing::StoreRig rig(fs, ui);
      AppointmentFile* file = openAppointmentFile(rig.store, FilePath::fromNative("/T.TQ4"), false);
      ASSERT_NE(file, nullptr);
      file->settings.gridStart = gridTime(8, 0);
      file->settings.gridEnd = gridTime(10, 0);
      file->settings.gridStep = 30;
      file->settings.moveLaterFirst = 1;
      file->settings.confirmMoves = 2;
      // "neu" with priority 5 pushes "a" to 8:30, which pushes "b" to 9:00. A single placement
      // thus has to write three appointments, and the fault can fall between them.
      for (auto [h, m, text, prio] : {std::tuple{8, 0, "a", 1}, std::tuple{8, 30, "b", 0}}) {
        ListEntry e = testing::makeEntry(kFriday, h, m, text);
        e.record.priority = static_cast<std::uint16_t>(prio);
        e.record.moveAllowed = 1;
        e.state = kEntryChanged;
        ASSERT_TRUE(saveEntry(e, *file));
      }
      ListEntry e = testing::makeEntry(kFriday, 8, 0, "neu");
      e.record.priority = 5;
      // Opens the file before the count is reset, so that n counts the calls of the placement and
      // not those of the opening.
      ASSERT_TRUE(ensureOpen(*file));
      fs.resetCounts();
      fs.addFault(testing::failAt(n, testing::FsOp::any, 162));
      placeAppointment(e, e.record.key, false, PlacementTarget{*file, nullptr, {}});
      // Read before the faults are cleared; the release after it then runs without faults.
      struck = fs.faultStruck();
      fs.clearFaults();
      releaseAppointmentFile(file);
    }
    testing::StoreRig again(fs, ui);
    AppointmentFile* file = openAppointmentFile(again.store, FilePath::fromNative("/T.TQ4"), false);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> texts = testing::indexTexts(*file);
    std::sort(texts.begin(), texts.end());
    // "neu" may be missing, depending on where the fault fell, but must not be there twice. It is
    // taken out so that the old two can be compared exactly.
    EXPECT_LE(std::count(texts.begin(), texts.end(), "neu"), 1);
    texts.erase(std::remove(texts.begin(), texts.end(), "neu"), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
    releaseAppointmentFile(file);
    // Tested last, so the round in which no fault struck is checked like the others.
    if (!struck) break;
  }
}

}  // namespace
}  // namespace q4
