// The month grid's cell table and texts; see month_grid.h.
#include "calwin/month_grid.h"

#include <algorithm>

namespace q4 {

namespace {

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

// Keeps a reference, so the definition must outlive the grid. The table stays empty until
// refresh() or rebuild() is called.
MonthGrid::MonthGrid(const CalendarDefinition& definition) : definition_(definition) {}

// The cap keeps a definition with more weekdays than the table has columns from writing past the
// end of a table row.
int MonthGrid::columns() const { return std::min(definition_.weekdaysPerWeek(), kGridColumns); }
int MonthGrid::rows() const { return std::min(definition_.maxWeeksPerMonth(), kGridRows); }

// built_ forces the first build. Later only month and year are compared, so changed names or
// holidays go unnoticed here and need rebuild().
bool MonthGrid::refresh() {
  const CalendarDate current = definition_.currentDate();
  if (built_ && current.month == month_ && current.year == year_) return false;
  rebuild();
  return true;
}

void MonthGrid::rebuild() {
  const CalendarDate current = definition_.currentDate();
  month_ = current.month;
  year_ = current.year;
  built_ = true;
  cells_.fill(0);
  const int cols = columns();
  const int lastRow = rows();
  // weekday() counts from 0, columns from 1. With seven weekdays and a first day of weekday 5, day
  // 1 goes to column 6, day 3 to column 1 of row 2, and day 31 to column 1 of row 6.
  int column = definition_.weekday(1, month_, year_) + 1;
  int row = 1;
  const int days = definition_.daysInMonth(month_, year_);
  for (int day = 1; day <= days && row <= lastRow; ++day) {
    // The stride is the full kGridColumns even when fewer columns are in use, as cell() expects:
    // row 2, column 1 is index 10.
    cells_[static_cast<std::size_t>((row - 1) * kGridColumns + (column - 1))] =
        static_cast<std::uint8_t>(day);
    if (++column > cols) {
      column = 1;
      ++row;
    }
  }
  holidayLines_.clear();
  definition_.holidayLinesOfMonth(month_, year_, holidayLines_);
  // Indexed by the day itself, so entry 0 stays false and days above 31 are not recorded.
  daysOff_.fill(false);
  for (int day = 1; day <= days && day < static_cast<int>(daysOff_.size()); ++day)
    daysOff_[static_cast<std::size_t>(day)] = definition_.isDayOffDate(definition_.toDayNumber(day, month_, year_));
}

bool MonthGrid::isDayOff(int day) const {
  return day > 0 && day < static_cast<int>(daysOff_.size()) && daysOff_[static_cast<std::size_t>(day)];
}

int MonthGrid::cell(int column, int row) const {
  if (column < 1 || column > kGridColumns || row < 1 || row > kGridRows) return 0;
  return cells_[static_cast<std::size_t>((row - 1) * kGridColumns + (column - 1))];
}

// Empty cells hold 0, so without this test a search for day 0 would find the first empty cell.
std::optional<std::pair<int, int>> MonthGrid::cellOfDay(int day) const {
  if (day <= 0) return std::nullopt;
  for (int row = 1; row <= kGridRows; ++row)
    for (int column = 1; column <= kGridColumns; ++column)
      if (cell(column, row) == day) return std::make_pair(column, row);
  return std::nullopt;
}

// The definition's date may have moved to another month since the last rebuild; its day would then
// mark a wrong cell, hence the 0.
int MonthGrid::currentDay() const {
  const CalendarDate current = definition_.currentDate();
  if (!built_ || current.month != month_ || current.year != year_) return 0;
  return current.day;
}

std::string MonthGrid::title() const {
  return " " + definition_.monthName(month_, year_) + rightAligned(std::to_string(year_), 5) + " ";
}

std::vector<std::string> MonthGrid::headerNames() const {
  std::vector<std::string> names;
  const std::vector<std::string>& all = definition_.weekdayNames();
  for (int i = 0; i < columns(); ++i) {
    const std::string name = i < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(i)] : "";
    names.push_back(rightAligned(name.substr(0, 2), 2));
  }
  return names;
}

std::string MonthGrid::dayText(int day) {
  return day <= 0 ? std::string("  ") : rightAligned(std::to_string(day), 2);
}

// Negative x is refused up front because division truncates toward zero and would place -3 in
// column 1. With columnWidth 20, rowHeight 16 and titleBand 11, the point (45, 60) gives column 3,
// and 33 pixels below the header give row 3.
std::optional<int> MonthGrid::dayAt(int x, int y, int columnWidth, int rowHeight,
                                    int titleBand) const {
  if (columnWidth <= 0 || rowHeight <= 0 || x < 0) return std::nullopt;
  const int below = y - rowHeight - titleBand;
  if (below < 0) return std::nullopt;
  const int column = x / columnWidth + 1;
  const int row = below / rowHeight + 1;
  if (column > columns() || row > rows()) return std::nullopt;
  const int day = cell(column, row);
  if (day == 0) return std::nullopt;
  return day;
}

}  // namespace q4
