// Navigation of the current date; see calendar_navigation.h.
#include "calwin/calendar_navigation.h"

namespace q4 {

// Turns navigation buttons, grid keys and picked days into changes of a definition's current date
// and announces the new day as a DayNumber. The date lives in the definition alone: a step changes
// it there first, and broadcastCurrent then reads it back. A date button broadcasts even when the
// date could not move, whereas a key compares the day before and after and stays quiet if they are
// equal.
const NavButtonSpec kNavButtons[9] = {
    {NavButton::dayBack, "<- T&ag"},    {NavButton::dayOn, "Ta&g ->"},
    {NavButton::weekBack, "<- &Woche"}, {NavButton::weekOn, "W&oche ->"},
    {NavButton::monthBack, "<- &Monat"}, {NavButton::monthOn, "Mo&nat ->"},
    {NavButton::yearBack, "<- &Jahr"},  {NavButton::yearOn, "Jah&r ->"},
    {NavButton::changeDate, "Dat&um \xE4ndern"},
};

// The broadcast function may be empty, and calling an empty std::function would throw.
void CalendarNavigator::broadcastCurrent() const {
  if (broadcast_) broadcast_(definition_.currentDayNumber());
}

void CalendarNavigator::press(NavButton button) {
  // The week length comes from the definition, so in a calendar with five weekdays a week step
  // moves five days.
  const int week = definition_.weekdaysPerWeek();
  switch (button) {
    case NavButton::dayBack: definition_.addDaysToCurrent(-1); break;
    case NavButton::dayOn: definition_.addDaysToCurrent(1); break;
    case NavButton::weekBack: definition_.addDaysToCurrent(-week); break;
    case NavButton::weekOn: definition_.addDaysToCurrent(week); break;
    case NavButton::monthBack: definition_.addMonthToCurrent(false); break;
    case NavButton::monthOn: definition_.addMonthToCurrent(true); break;
    case NavButton::yearBack: definition_.addYearsToCurrent(-1); break;
    case NavButton::yearOn: definition_.addYearsToCurrent(1); break;
    // Returns instead of breaking, so that nothing is broadcast: these two buttons are handled by
    // the window before it passes the others on.
    case NavButton::changeDate:
    case NavButton::startDate: return;
  }
  broadcastCurrent();
}

KeyResult CalendarNavigator::key(GridKey key, bool ctrl) {
  // Kept to detect a key without effect: End on the last day of the range sets the same day again
  // and yields unchanged, with no broadcast.
  const DayNumber before = definition_.currentDayNumber();
  const int week = definition_.weekdaysPerWeek();
  switch (key) {
    // Ctrl turns each step into a larger one: day to month for left and right, week to year for up
    // and down, 10 to 100 years for the page keys.
    case GridKey::left:
      ctrl ? definition_.addMonthToCurrent(false) : definition_.addDaysToCurrent(-1);
      break;
    case GridKey::right:
      ctrl ? definition_.addMonthToCurrent(true) : definition_.addDaysToCurrent(1);
      break;
    case GridKey::up:
      ctrl ? definition_.addYearsToCurrent(-1) : definition_.addDaysToCurrent(-week);
      break;
    case GridKey::down:
      ctrl ? definition_.addYearsToCurrent(1) : definition_.addDaysToCurrent(week);
      break;
    case GridKey::pageUp: definition_.addYearsToCurrent(ctrl ? -100 : -10); break;
    case GridKey::pageDown: definition_.addYearsToCurrent(ctrl ? 100 : 10); break;
    case GridKey::home: definition_.setCurrentDayNumber(definition_.minDayNumber()); break;
    case GridKey::end: definition_.setCurrentDayNumber(definition_.maxDayNumber()); break;
    case GridKey::help: return KeyResult::help;
    case GridKey::other: return KeyResult::passOn;
  }
  if (definition_.currentDayNumber() == before) return KeyResult::unchanged;
  broadcastCurrent();
  return KeyResult::moved;
}

void CalendarNavigator::selectDay(int day) {
  const CalendarDate current = definition_.currentDate();
  // The day is combined with the current month and year, so a number that month does not have is
  // dropped without a broadcast.
  if (!definition_.isDateValid(day, current.month, current.year)) return;
  definition_.setCurrent(day, current.month, current.year);
  broadcastCurrent();
}

}  // namespace q4
