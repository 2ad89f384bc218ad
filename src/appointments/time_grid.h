// Arithmetic on times of day as the time grid sees them: 16-bit values hour * 256 + minute (so
// that numeric order is time order), adding minutes with a day carry, the distance of two
// times, and where a time lies against a grid of start, end and step.
//
// Hours run from 0 to 24 within a day: a forward sum may end at 24:xx of the same day (an
// appointment from 23:30 lasting 45 minutes ends at 24:15); only past 24:59 does the day carry.
#pragma once

#include <cstdint>
#include <string>

namespace q4 {

using GridTime = std::uint16_t;  // hour * 256 + minute

constexpr GridTime gridTime(int hour, int minute) {
  return static_cast<GridTime>(hour * 256 + minute);
}
constexpr int hourOf(GridTime t) { return t >> 8; }
constexpr int minuteOf(GridTime t) { return t & 0xFF; }

struct MinutesSum {
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  int dayCarry = 0;  // != 0: the result lies on another day, outside every grid

  GridTime time() const { return gridTime(hour, minute); }
};

MinutesSum addMinutes(int hour, int minute, int n);
inline MinutesSum addMinutes(GridTime t, int n) { return addMinutes(hourOf(t), minuteOf(t), n); }

// The absolute difference in minutes.
int minutesBetween(GridTime t1, GridTime t2);

enum class GridPlace { onGrid, between, tooEarly, tooLate };

struct GridPosition {
  GridPlace place = GridPlace::onGrid;
  GridTime earlier = 0;  // for onGrid both are the time itself
  GridTime later = 0;    // may lie after the end when the step does not divide the span
};

// Computed in whole minutes, so any step of 1..255 works (a step of 0 makes every time
// "onGrid" between start and end).
GridPosition gridPosition(GridTime t, GridTime start, GridTime end, std::uint8_t step);

// "HH:MM" as list lines and dialogs show a time.
std::string formatTime(int hour, int minute);
inline std::string formatTime(GridTime t) { return formatTime(hourOf(t), minuteOf(t)); }

}  // namespace q4
