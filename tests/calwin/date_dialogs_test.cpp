// pickDate and pickPeriod on the main calendar: the picked date comes back, the main
// calendar's date is put back and broadcast, and the period's buttons pick their dates.
#include "calwin/date_dialogs.h"

#include <gtest/gtest.h>

#include "calwin_fixture.h"

namespace q4 {
namespace {

using testing::kJan1st2000;
using testing::loadDefaultDefinition;
using testing::plainDefinition;
using testing::ScriptedUi;

// Both calendars sit in one list and the Julian one has an open month window, so a date set in the
// main calendar can be seen arriving in another. ui is declared before windows because windows is
// built from it.
struct DateDialogsTest : ::testing::Test {
  ScriptedUi ui;
  CalendarList list;
  CalendarWindowList windows{ui};
  CalendarDefinition* main = nullptr;
  CalendarDefinition* julian = nullptr;
  void SetUp() override {
    // The list takes over both definitions, so these pointers are valid only as long as it keeps
    // the objects in place.
    julian = &list.addCalendar(plainDefinition('J'));
    main = &list.addCalendar(loadDefaultDefinition());
    windows.open(*julian, CalendarWindowKind::month);
  }
};

TEST_F(DateDialogsTest, PickDateGivesThePickedDayAndPutsTheCalendarBack) {
  // Scripts only queue up here; pickDate below runs this one when it shows its dialog.
  ui.answerDialogAs<PickDateDialog>([this](PickDateDialog& d) {
    EXPECT_EQ(d.caption, kStartDateCaption);
    EXPECT_EQ(&d.calendar, main);
    // A week and a day on: 1 January + 7 + 1 is 9 January, day number kJan1st2000 + 8.
    d.press(NavButton::weekOn);
    EXPECT_EQ(d.key(GridKey::right, false), KeyResult::moved);
    // The move is broadcast while the picker is open.
    EXPECT_EQ(julian->currentDayNumber(), kJan1st2000 + 8);
    EXPECT_EQ(d.grid.currentDay(), 9);
    return kDialogOk;
  });
  EXPECT_EQ(pickDate(list, windows, kStartDateCaption), kJan1st2000 + 8);
  EXPECT_EQ(main->currentDayNumber(), kJan1st2000);
  EXPECT_EQ(julian->currentDayNumber(), kJan1st2000);

  ui.answerDialogAs<PickDateDialog>([](PickDateDialog& d) {
    d.press(NavButton::yearOn);
    return kDialogCancel;
  });
  // Cancel gives 0 for no date, and the year step made in the picker is undone.
  EXPECT_EQ(pickDate(list, windows, kEndDateCaption), 0);
  EXPECT_EQ(main->currentDayNumber(), kJan1st2000);
}

TEST_F(DateDialogsTest, PickPeriodPicksStartAndEnd) {
  DayNumber start = kJan1st2000, end = kJan1st2000 + 30;
  // A button closes the period dialog with its own code; pickPeriod then runs the date picker and
  // shows the period dialog again, so the two kinds of script must alternate in this order.
  ui.answerDialogAs<PickPeriodDialog>([](PickPeriodDialog& d) {
    EXPECT_EQ(d.startText, " 1. 1. 2000");
    EXPECT_EQ(d.endText, "31. 1. 2000");
    return kPeriodStartButton;
  });
  ui.answerDialogAs<PickDateDialog>([](PickDateDialog& d) {
    EXPECT_EQ(d.caption, "Startdatum eingeben");
    d.press(NavButton::dayOn);
    return kDialogOk;
  });
  ui.answerDialogAs<PickPeriodDialog>([](PickPeriodDialog& d) {
    EXPECT_EQ(d.startText, " 2. 1. 2000");
    return kPeriodEndButton;
  });
  ui.answerDialogAs<PickDateDialog>([](PickDateDialog&) { return kDialogCancel; });
  ui.answerDialogAs<PickPeriodDialog>([](PickPeriodDialog& d) {
    EXPECT_EQ(d.endText, "31. 1. 2000");  // a cancelled pick keeps the date
    return kDialogOk;
  });
  EXPECT_TRUE(pickPeriod(list, windows, start, end));
  EXPECT_EQ(start, kJan1st2000 + 1);
  EXPECT_EQ(end, kJan1st2000 + 30);

  ui.answerDialogAs<PickPeriodDialog>([](PickPeriodDialog&) { return kDialogCancel; });
  EXPECT_FALSE(pickPeriod(list, windows, start, end));
  EXPECT_TRUE(ui.exhausted());
}

}  // namespace
}  // namespace q4
