/*
 * Reckons with times of day in plain minutes: packed values are taken apart into hour * 60 +
 * minute and packed again afterwards, because a difference of hour * 256 values is no number of
 * minutes.
 */
#include "appointments/time_grid.h"

#include <cstdio>
#include <cstdlib>

namespace q4 {

MinutesSum addMinutes(int hour, int minute, int n) {
  MinutesSum r;
  int sum = minute + n;
  if (sum > 0) {
    // 23:30 plus 45 gives a sum of 75: one round leaves minute 15 and hour 24, still without a
    // carry.
    while (sum >= 60) {
      sum -= 60;
      if (++hour > 24) {
        hour = 0;
        ++r.dayCarry;
      }
    }
  } else {
    while (sum < 0) {
      sum += 60;
      if (hour == 0) {
        hour = 24;
        --r.dayCarry;
      } else {
        --hour;
      }
    }
  }
  r.hour = static_cast<std::uint8_t>(hour);
  r.minute = static_cast<std::uint8_t>(sum);
  return r;
}

int minutesBetween(GridTime t1, GridTime t2) {
  return std::abs((hourOf(t1) * 60 + minuteOf(t1)) - (hourOf(t2) * 60 + minuteOf(t2)));
}

GridPosition gridPosition(GridTime t, GridTime start, GridTime end, std::uint8_t step) {
  if (t < start) return {GridPlace::tooEarly, start, start};
  if (t > end) return {GridPlace::tooLate, end, end};
  // Has to come before the division by step below.
  if (step == 0) return {GridPlace::onGrid, t, t};
  // With a start of 8:00 and a step of 45, 10:10 gives m = 610, k = 2 and below = 570, so it lies
  // between 9:30 and 10:15.
  const int s = hourOf(start) * 60 + minuteOf(start);
  const int m = hourOf(t) * 60 + minuteOf(t);
  const int k = (m - s) / step;
  const int below = s + k * step;
  auto toGrid = [](int minutes) { return gridTime(minutes / 60, minutes % 60); };
  if (below == m) return {GridPlace::onGrid, t, t};
  return {GridPlace::between, toGrid(below), toGrid(below + step)};
}

std::string formatTime(int hour, int minute) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", hour, minute);
  return buf;
}

}  // namespace q4
