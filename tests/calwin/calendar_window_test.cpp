// Calendar windows: captions, navigation buttons and keys, the broadcast across definitions
// of different systems, the date input, clicks, minimizing and closing.
#include "calwin/calendar_window.h"

#include <gtest/gtest.h>

#include "calwin/parse_date.h"
#include "calwin_fixture.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::kJan1st2000;
using testing::loadDefaultDefinition;
using testing::plainDefinition;
using testing::ScriptedUi;

struct CalendarWindowTest : ::testing::Test {
  ScriptedUi ui;
  CalendarWindowList windows{ui};
  std::unique_ptr<CalendarDefinition> g = loadDefaultDefinition();
};

TEST_F(CalendarWindowTest, CaptionsHelpContextsAndFocus) {
  // The fixture loads the definition without a check, so a failed load ends the test here and not
  // in a null dereference.
  ASSERT_TRUE(g);
  g->setFileName("/DATA/V_KAL.VR3"_path);
  CalendarWindow& month = windows.open(*g, CalendarWindowKind::month);
  CalendarWindow& info = windows.open(*g, CalendarWindowKind::info);
  CalendarWindow& calc = windows.open(*g, CalendarWindowKind::calculations);
  EXPECT_EQ(month.caption(), "Kalender - /DATA/V_KAL.VR3");
  EXPECT_EQ(info.caption(), "Informationen - /DATA/V_KAL.VR3");
  EXPECT_EQ(calc.caption(), "Berechnungen - /DATA/V_KAL.VR3");
  EXPECT_EQ(month.helpContext(), 72);
  EXPECT_EQ(info.helpContext(), 74);
  EXPECT_EQ(calc.helpContext(), 73);
  // The control that gets the focus depends on the kind of window.
  EXPECT_EQ(month.focusControlId(), 310);
  EXPECT_EQ(calc.focusControlId(), 313);
  // A second window of the same kind activates the first.
  int activated = 0;
  month.onActivate = [&] { ++activated; };
  // There is one window for each pair of definition and kind: open() hands back the existing one,
  // calls its onActivate and leaves the count at 3.
  EXPECT_EQ(&windows.open(*g, CalendarWindowKind::month), &month);
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(windows.count(), 3);

  int captions = 0;
  info.onCaptionChanged = [&] { ++captions; };
  g->setFileName("/DATA/NEU.VR3"_path);
  // The file name belongs to the definition, which does not tell its windows about a change; the
  // broadcast does that. Whoever renames a definition has to send it.
  windows.broadcastRenamed(*g);
  EXPECT_EQ(captions, 1);
  EXPECT_EQ(info.caption(), "Informationen - /DATA/NEU.VR3");
}

TEST_F(CalendarWindowTest, ButtonsAndKeysMoveTheDateAndBroadcastIt) {
  CalendarWindow& w = windows.open(*g, CalendarWindowKind::month);
  int repaints = 0;
  w.onRepaint = [&] { ++repaints; };
  auto date = [&] { return g->currentDate(); };
  // Setting the date on the definition directly goes past the windows, so repaints counts only the
  // button press that follows.
  g->setCurrent(31, 1, 2000);
  w.press(NavButton::monthOn);  // cut to the last day of February
  EXPECT_EQ(date(), (CalendarDate{29, 2, 2000}));
  EXPECT_EQ(repaints, 1);
  w.press(NavButton::weekBack);
  EXPECT_EQ(date(), (CalendarDate{22, 2, 2000}));
  w.press(NavButton::dayOn);
  w.press(NavButton::yearOn);
  EXPECT_EQ(date(), (CalendarDate{23, 2, 2001}));

  // Some cases show rules that differ by key. Ctrl+Up from 29 February 2000 runs over to 1 March
  // 1999, while Ctrl+Left from 31 March is cut to 29 February. Page keys move ten years, with Ctrl
  // a hundred. A target outside 1582 to 2399, such as 2300 + 100 = 2400, leaves the date alone and
  // reports unchanged.
  struct Case {
    GridKey key;
    bool ctrl;
    CalendarDate from;
    CalendarDate to;
    KeyResult result;
  } cases[] = {
      {GridKey::up, true, {29, 2, 2000}, {1, 3, 1999}, KeyResult::moved},
      {GridKey::left, false, {1, 3, 2000}, {29, 2, 2000}, KeyResult::moved},
      {GridKey::left, true, {31, 3, 2000}, {29, 2, 2000}, KeyResult::moved},
      {GridKey::down, false, {28, 2, 2000}, {6, 3, 2000}, KeyResult::moved},
      {GridKey::pageUp, false, {1, 1, 2000}, {1, 1, 1990}, KeyResult::moved},
      {GridKey::pageDown, true, {1, 1, 2000}, {1, 1, 2100}, KeyResult::moved},
      {GridKey::pageDown, true, {1, 1, 2300}, {1, 1, 2300}, KeyResult::unchanged},
      {GridKey::pageUp, true, {1, 1, 1600}, {1, 1, 1600}, KeyResult::unchanged},
      {GridKey::end, false, {1, 1, 2000}, {31, 12, 2399}, KeyResult::moved},
      {GridKey::help, false, {1, 1, 2000}, {1, 1, 2000}, KeyResult::help},
      {GridKey::other, true, {1, 1, 2000}, {1, 1, 2000}, KeyResult::passOn},
  };
  std::vector<int> help;
  windows.onHelp = [&](int context) { help.push_back(context); };
  for (const Case& c : cases) {
    // Each case starts from its own date, so the cases do not depend on their order.
    g->setCurrent(c.from.day, c.from.month, c.from.year);
    EXPECT_EQ(w.key(c.key, c.ctrl), c.result) << static_cast<int>(c.key);
    EXPECT_EQ(date(), c.to) << static_cast<int>(c.key);
  }
  // One entry for the single help key in the table, with the help context of the month window.
  EXPECT_EQ(help, (std::vector<int>{72}));
}

TEST_F(CalendarWindowTest, HomeBroadcastReachesOtherSystemsWhereTheDayIsValid) {
  auto j = plainDefinition('J');
  auto f = plainDefinition('F');
  // Kept as a day number because the broadcast below must leave this definition's date as it is.
  const DayNumber fBefore = f->currentDayNumber();
  CalendarWindow& gw = windows.open(*g, CalendarWindowKind::month);
  CalendarWindow& jw = windows.open(*j, CalendarWindowKind::info);
  CalendarWindow& fw = windows.open(*f, CalendarWindowKind::month);
  int frenchRepaints = 0;
  fw.onRepaint = [&] { ++frenchRepaints; };
  // Opening the French window broadcast its own date, 22 September 1792.
  EXPECT_EQ(g->currentDate(), (CalendarDate{22, 9, 1792}));
  EXPECT_TRUE(fw.isValid());

  // Home goes to the first Gregorian day, 1 January 1582. The Julian definition follows to the
  // same day, ten days earlier by its own count. The French calendar begins only in 1792, so its
  // date stays, its window turns invalid and it is not repainted.
  EXPECT_EQ(gw.key(GridKey::home, false), KeyResult::moved);
  EXPECT_EQ(g->currentDate(), (CalendarDate{1, 1, 1582}));
  EXPECT_TRUE(gw.isValid());
  EXPECT_EQ(j->currentDate(), (CalendarDate{22, 12, 1581}));
  EXPECT_TRUE(jw.isValid());
  EXPECT_EQ(f->currentDayNumber(), fBefore);
  EXPECT_FALSE(fw.isValid());
  EXPECT_EQ(frenchRepaints, 0);
}

TEST_F(CalendarWindowTest, DateInputReadsTheTypedDate) {
  CalendarWindow& w = windows.open(*g, CalendarWindowKind::month);
  // The year is what matters here: the input "24.12." names none and takes 1995 from the current
  // date.
  g->setCurrent(1, 2, 1995);
  ui.answerInput("24.12.");
  w.press(NavButton::changeDate);
  EXPECT_EQ(g->currentDate(), (CalendarDate{24, 12, 1995}));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Datum \xE4ndern");
  EXPECT_EQ(ui.shown()[0].text, "Neues Datum:");

  // February has no 31st day, so one message appears and the date stays. The input is not asked
  // for a second time; otherwise the script would run out of answers.
  ui.answerInput("31.2.2000").answer(MessageAnswer::ok);
  w.press(NavButton::changeDate);
  EXPECT_EQ(g->currentDate(), (CalendarDate{24, 12, 1995}));
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, kDateInvalidText);
  EXPECT_EQ(ui.lastMessage()->caption, "Fehler!");

  // An empty optional is a cancelled input: it changes nothing and brings no message.
  ui.answerInput(std::nullopt);
  w.press(NavButton::changeDate);
  EXPECT_EQ(g->currentDate(), (CalendarDate{24, 12, 1995}));
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(CalendarWindowTest, ClickPicksADayOfTheShownMonth) {
  CalendarWindow& w = windows.open(*g, CalendarWindowKind::month);
  g->setCurrent(15, 2, 2010);
  // The date was set past the window, so the grid must be brought to February 2010 before a click
  // can be matched to a day.
  w.grid().refresh();
  // The cells are 20 by 14. x = 43 falls into the third column. y = 41 lies 25 for the part above
  // the weeks, 14 for the first week and 2 into the second. February 2010 begins on a Monday, so
  // this is Wednesday the 10th.
  EXPECT_TRUE(w.click(2 * 20 + 3, 14 + 11 + 14 + 2, 20, 14));  // column 3, week 2
  EXPECT_EQ(g->currentDate(), (CalendarDate{10, 2, 2010}));
  // This point lies above the weeks and hits no day, so click() returns false and the date stays.
  EXPECT_FALSE(w.click(3, 4, 20, 14));
  EXPECT_EQ(g->currentDate(), (CalendarDate{10, 2, 2010}));
}

TEST_F(CalendarWindowTest, MinimizedWindowsCountAndClosingByDefinition) {
  auto j = plainDefinition('J');
  std::vector<bool> icons;
  // The callback reports only the change between no minimized window and some, not each window.
  windows.onIconsPresent = [&](bool present) { icons.push_back(present); };
  CalendarWindow& a = windows.open(*g, CalendarWindowKind::month);
  CalendarWindow& b = windows.open(*g, CalendarWindowKind::info);
  windows.open(*j, CalendarWindowKind::month);
  a.setMinimized(true);
  b.setMinimized(true);
  a.setMinimized(false);
  // Minimizing b adds no call because a was already an icon, and restoring a adds none because b
  // still is one.
  EXPECT_EQ(icons, (std::vector<bool>{true}));
  windows.setActiveWindow(&b);
  int closed = 0;
  a.onClose = [&] { ++closed; };
  b.onClose = [&] { ++closed; };
  // Closing the last minimized window must also report that no icons are left, and closing the
  // active one must clear activeWindow().
  windows.closeWindowsOf(*g);  // b was still minimized
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(icons, (std::vector<bool>{true, false}));
  EXPECT_EQ(windows.activeWindow(), nullptr);
  ASSERT_EQ(windows.count(), 1);
  EXPECT_EQ(&windows.windows()[0]->definition(), j.get());
}

TEST_F(CalendarWindowTest, StartDateIsSharedByCalculationWindows) {
  g->setCurrent(24, 12, 2000);
  EXPECT_EQ(windows.startDate(), 0);
  windows.open(*g, CalendarWindowKind::month);
  EXPECT_EQ(windows.startDate(), 0);
  // 0 stands for no start date yet. Opening a calculations window fills it with the current date
  // of its definition; the month window before it did not.
  CalendarWindow& calc = windows.open(*g, CalendarWindowKind::calculations);
  EXPECT_EQ(windows.startDate(), g->currentDayNumber());
  g->setCurrent(1, 1, 2000);
  int repaints = 0;
  calc.onRepaint = [&] { ++repaints; };
  // The new current date alone does not move the start date; the button copies it over and
  // repaints the window once.
  calc.press(NavButton::startDate);
  EXPECT_EQ(windows.startDate(), kJan1st2000);
  EXPECT_EQ(repaints, 1);
}

}  // namespace
}  // namespace q4
