// The month grid of a calendar window and of the date picker, without its pixels: the 60-byte
// cell table (10 weekday columns x 6 week rows, each cell a day of the month or 0), the title
// and weekday header texts, the holiday lines of the month for the list box below the grid,
// which days are off, and which cell a mouse position hits.
//
// The table is rebuilt when the definition's current date moves to another month, or on
// request after the definition's names or holidays changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_definition.h"

namespace q4 {

constexpr int kGridColumns = 10;
constexpr int kGridRows = 6;
// Pixels above the header row in the mouse-hit rule (the title band).
constexpr int kGridTitleBand = 11;

class MonthGrid {
 public:
  explicit MonthGrid(const CalendarDefinition& definition);

  // Rebuilds the table and the holiday lines if the current date lies in another month than
  // the one they were built for; true when it rebuilt.
  bool refresh();
  // Rebuilds them unconditionally (names, weekend or holidays changed).
  void rebuild();

  int month() const { return month_; }
  int year() const { return year_; }
  int columns() const;  // the system's weekday count
  int rows() const;     // maxWeeksPerMonth
  // Day in a cell (column 1..10, row 1..6); 0 for an empty cell or one outside the table.
  int cell(int column, int row) const;
  const std::array<std::uint8_t, kGridColumns * kGridRows>& cells() const { return cells_; }
  // Column and row (1-based) of a day of the table's month; none when it is not in the table.
  std::optional<std::pair<int, int>> cellOfDay(int day) const;
  // The day of the current date when the table shows its month, else 0.
  int currentDay() const;

  // " " + month name + year right-aligned in 5 + " ".
  std::string title() const;
  // Each weekday name cut to 2 characters; shorter ones padded with leading blanks.
  std::vector<std::string> headerNames() const;
  // A day right-aligned in 2 characters; an empty cell is two blanks.
  static std::string dayText(int day);
  const std::vector<std::string>& holidayLines() const { return holidayLines_; }
  // Whether a day of the table's month is off (an enabled weekend day or a day-off holiday);
  // the grid shows those days in bold.
  bool isDayOff(int day) const;

  // The day under a point of the grid (column = x div columnWidth + 1, row = (y - rowHeight -
  // titleBand) div rowHeight + 1); none in the title or header band, outside the table and on
  // an empty cell.
  std::optional<int> dayAt(int x, int y, int columnWidth, int rowHeight,
                           int titleBand = kGridTitleBand) const;

 private:
  const CalendarDefinition& definition_;
  std::array<std::uint8_t, kGridColumns * kGridRows> cells_{};
  std::vector<std::string> holidayLines_;
  std::array<bool, 32> daysOff_{};  // by day of the month
  int month_ = 0;
  int year_ = 0;
  bool built_ = false;
};

}  // namespace q4
