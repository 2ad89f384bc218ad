// The year overview: one year of the main calendar as a page of month blocks (a row per
// weekday, a column per week), with week numbers, a frame of box-drawing lines, weekend and
// holiday highlighting and the year's holidays listed under it. This file holds the grid of
// the year, the layout quantities and the printing; the dialogs and the menu command are in
// year_overview_dialogs.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calendar/calendar_definition.h"
#include "print/print_job.h"
#include "print/printer_settings.h"

namespace q4 {

inline constexpr const char* kWeekText58 = "Woche";
inline constexpr const char* kPrintingText57 = "Drucke ";
inline constexpr const char* kYearOverviewText59 = "Jahres\xFC" "bersicht";

// 13 months x 10 weekday rows x 6 week columns, indexed from 1.
class YearGrid {
 public:
  static constexpr int kMonths = 13;
  static constexpr int kRows = 10;
  static constexpr int kColumns = 6;

  struct Cell {
    std::uint8_t day = 0;  // 0 = empty
    HighlightStyle style = 0;
  };

  Cell& at(int month, int row, int column) { return cells_[index(month, row, column)]; }
  const Cell& at(int month, int row, int column) const { return cells_[index(month, row, column)]; }
  int months() const { return months_; }
  void setMonths(int months) { months_ = months; }

 private:
  static std::size_t index(int month, int row, int column) {
    return static_cast<std::size_t>(((month - 1) * kRows + (row - 1)) * kColumns + (column - 1));
  }
  std::array<Cell, kMonths * kRows * kColumns> cells_{};
  int months_ = 12;
};

// The grid of the settings' year in `calendar`: each day in the row of its weekday and the
// column of its week of the month, with weekend and holiday styles.
YearGrid buildYearGrid(const CalendarDefinition& calendar, const YearOverviewSettings& settings);

// The layout quantities, in device units of the printer, with the table font selected.
struct YearLayout {
  int cw = 0;       // width of "8"
  int lh = 0;       // line height
  int left = 0;     // margins in device units
  int top = 0;
  int right = 0;
  int bottom = 0;
  int label = 0;    // width of "Woche:"
  int weeks = 6;    // W
  int days = 7;     // D
  int perRow = 3;   // M
  int xFrame = 0;
  int xStart = 0;
  int columnWidth() const { return 3 * cw; }
  int monthStride() const { return weeks * 3 * cw + cw; }
};

YearLayout computeYearLayout(const PrintJob& printer, const CalendarSystem& calendar,
                             const YearOverviewSettings& settings);

// The width the layout needs; it fits when this is not above the printable width.
int requiredYearWidth(const YearLayout& layout, const PrintJob& printer,
                      const YearOverviewSettings& settings);

// Prints the overview of settings.year as one job on `printer`: the table and title fonts
// (a title without a font of its own is 2.5 times the table's height) are scaled together so
// that the blocks fill the printable width, or its height where that is the smaller (the
// columns are then spaced out to the width); holiday lines are cut at the margin. False when the job could not
// begin or printing stopped on a failure (the job is ended in every case).
bool printYearOverview(DrawingPrinter& printer, const CalendarDefinition& calendar,
                       const YearOverviewSettings& settings);

}  // namespace q4
