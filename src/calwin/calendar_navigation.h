// Moving a definition's current date: the navigation buttons of every calendar window and of
// the date picker, and the keys of the month grid and of the info and calculation displays.
// Every move is announced through a broadcast function, so that all calendar windows (of any
// definition and system) follow the same day.
#pragma once

#include <functional>

#include "calendar/calendar_definition.h"

namespace q4 {

// Button ids of the navigation panel.
enum class NavButton : int {
  dayOn = 301,
  dayBack = 302,
  weekOn = 303,
  weekBack = 304,
  monthBack = 305,
  monthOn = 306,
  yearBack = 307,
  yearOn = 308,
  changeDate = 309,
  startDate = 314,  // calculation windows only
};

struct NavButtonSpec {
  NavButton id;
  const char* text;
};
// The panel in its two columns, row by row: left moves back, right moves on; then "Dat&um
// ändern" alone (and "&Startdatum" in calculation windows).
extern const NavButtonSpec kNavButtons[9];
inline constexpr const char* kStartDateButtonText = "&Startdatum";

enum class GridKey { left, right, up, down, pageUp, pageDown, home, end, help, other };

enum class KeyResult {
  moved,     // the current date changed (and was broadcast)
  unchanged, // a navigation key that could not move
  help,      // show the window's help context
  passOn,    // not a key of the grid: the main window gets it
};

class CalendarNavigator {
 public:
  using Broadcast = std::function<void(DayNumber)>;
  CalendarNavigator(CalendarDefinition& definition, Broadcast broadcast)
      : definition_(definition), broadcast_(std::move(broadcast)) {}

  CalendarDefinition& definition() const { return definition_; }
  // The date steps of the buttons 301..308, each broadcast afterwards; other ids do nothing
  // here (the date input and the start date need the window).
  void press(NavButton button);
  KeyResult key(GridKey key, bool ctrl);
  // Makes a day of the shown month the current date and broadcasts it.
  void selectDay(int day);
  void broadcastCurrent() const;

 private:
  CalendarDefinition& definition_;
  Broadcast broadcast_;
};

}  // namespace q4
