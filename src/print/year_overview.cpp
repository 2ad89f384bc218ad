// The year grid, its layout and its printing; see year_overview.h.
#include "print/year_overview.h"

#include <algorithm>
#include <cmath>

namespace q4 {

namespace {

// The progress texts of the sections (string table 203..211).
constexpr const char* kSectionLeftMargin = "linker Rand";
constexpr const char* kSectionMonthNames = "Namen der Monate";
constexpr const char* kSectionWeekNumbers = "Wochennummern";
constexpr const char* kSectionDates = "Daten";
constexpr const char* kSectionFrameTop = "Rahmen oben";
constexpr const char* kSectionHolidays = "Feiertage";
constexpr const char* kSectionVerticals = "Vertikale Linien";
constexpr const char* kSectionHorizontals = "Horizontale Linien";
constexpr const char* kSectionBottom = "Unterer Abschlu\xDF";

// Rounds to the nearest pixel: 5 mm at 11.81 pixels per mm is 59.05 and becomes 59.
int roundPixels(double mm, double perMm) { return static_cast<int>(std::lround(mm * perMm)); }

// Pads with blanks on the left, so 5 in width 2 becomes " 5". A number longer than the width is
// returned whole, not cut.
std::string rightAligned(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The shapes of the frame, named after the box-drawing characters they stand for.
enum class Shape {
  horizontal,        // ─
  vertical,          // │
  doubleHorizontal,  // ═
  doubleVertical,    // ║
  topLeft,           // ╔
  topRight,          // ╗
  bottomLeft,        // ╚
  bottomRight,       // ╝
  teeDown,           // ╤
  teeUp,             // ╧
  teeRight,          // ╟
  teeLeft,           // ╢
  cross,             // ┼
  topLeftSingleArms  // ╔ with a single line from above and from the left
};

// Prints one year on a job that has already begun. An object serves a single run(), because the
// holiday lines are appended and not reset, and it keeps references to the printer, calendar and
// settings, which must outlive it.
class YearPrinter {
 public:
  YearPrinter(DrawingPrinter& printer, const CalendarDefinition& calendar,
              const YearOverviewSettings& settings)
      : p_(printer), cal_(calendar), s_(settings), year_(settings.year),
        grid_(buildYearGrid(calendar, settings)) {}

  // Prepares fonts, holiday lines and layout first and draws afterwards. The drawing methods all
  // rely on l_ and on base_ being the selected font.
  bool run() {
    base_ = s_.tableFont.isSet() ? s_.tableFont : p_.currentFont();
    if (s_.titleFont.isSet()) {
      title_ = s_.titleFont;
    } else {
      title_ = scaled(base_, kTitleScale);
    }
    // Bold is added to the title in either case, whether it has its own font or a scaled table
    // font.
    title_ = applyHighlight(title_, kStyleBold);
    wk_ = s_.weekNumbers ? 1 : 0;
    // Three months per row give 4 rows of blocks and four give 3; a 13th month adds a row of its
    // own.
    rowsOfBlocks_ = 12 / s_.monthsPerRow() + (grid_.months() > 12 ? 1 : 0);
    // Has to come before the fitting, which counts these lines to see whether the list still fits
    // on the page.
    collectHolidayLines();
    // Supplies the sizes at the unscaled fonts, from which fitToPage() computes its factor.
    measure();
    fitToPage();
    // The sections run from left to right and the first one that fails ends the printing.
    return title() && leftMargin() && monthNames() && weekNumbers() && dates() && frameAndList();
  }

 private:
  // ---- Fitting the page ----

  // A year title without a font of its own is this much taller than the table.
  static constexpr double kTitleScale = 2.5;

  static LogicalFont scaled(LogicalFont font, double factor) {
    const long height = std::lround(font.height * factor);
    // The height is stored in 16 bits, so a large factor is stopped at 32000 in either direction;
    // the sign is kept, as in -12 * 2.5 = -30.
    font.height = static_cast<std::int16_t>(std::clamp<long>(height, -32000, 32000));
    // Small heights can round to nothing, -1 * 0.4 for instance; the result is then -1, so the
    // height returned is not 0.
    if (font.height == 0) font.height = -1;
    font.width = static_cast<std::int16_t>(std::lround(font.width * factor));
    return font;
  }

  // The title's line height is taken first, then the table font is selected and stays so.
  // computeYearLayout() measures with whatever font is selected, so reversing the two would lay
  // out the table in title widths.
  void measure() {
    select(title_);
    titleLH_ = p_.lineHeight();
    select(base_);
    l_ = computeYearLayout(p_, cal_, s_);
  }

  // The lines below the title, in table lines: the blocks with their frame and, when the list
  // is kept on the page, the holiday list.
  double tableLines(bool withList) const {
    // Each row of blocks takes a month name, the weekdays, perhaps a line of week numbers, and a
    // frame line. The 2.5 is the half line above the frame and the two lines that frame() moves
    // down after it. Four rows with 7 days and week numbers give 4 * 10 + 2.5 = 42.5.
    double lines = rowsOfBlocks_ * (l_.days + wk_ + 2) + 2.5;
    // The same conditions as in frameAndList(): without a frame no list is printed, so none is
    // counted.
    if (withList && s_.frame && s_.holidayMode != HolidayMode::none && !holidayLines_.empty()) {
      // Two columns need half the rows, rounded up: 13 holidays take 7 rows, and with one blank
      // line between them 7 * 2 + 1 = 15 table lines.
      const std::size_t rows = s_.oneColumnList ? holidayLines_.size() : (holidayLines_.size() + 1) / 2;
      lines += static_cast<double>(rows) * (s_.blankLines + 1) + 1;
    }
    return lines;
  }

  int printableWidth() const { return p_.lastColumn() - l_.left - l_.right; }
  int printableHeight() const { return p_.lastRow() - l_.top - l_.bottom; }
  // requiredYearWidth() includes the margins, which printableWidth() leaves out, so they are taken
  // off again to make the two comparable.
  int tableWidth() const { return requiredYearWidth(l_, p_, s_) - l_.left - l_.right; }
  double tableHeight(bool withList) const { return titleLH_ + l_.lh * tableLines(withList); }

  bool fits(bool withList) const {
    return tableWidth() <= printableWidth() && tableHeight(withList) <= printableHeight();
  }

  // The table and title fonts grow or shrink together until the blocks fill the printable
  // width (or height, with the holiday list where it fits on the page too).
  void fitToPage() {
    // Margins that use up the page, or a font without measurable size, would make the quotients
    // below meaningless or divide by zero. The fonts then stay as they are.
    if (tableWidth() <= 0 || tableHeight(false) <= 0 || printableWidth() <= 0 || printableHeight() <= 0)
      return;
    const double byWidth = static_cast<double>(printableWidth()) / tableWidth();
    // Decided once, at the original font size. If blocks and list fit together there, the list
    // limits the enlargement; otherwise only the blocks are fitted and the list may run on to
    // further pages.
    withList_ = printableHeight() / tableHeight(true) >= 1.0;
    const double byHeight = printableHeight() / tableHeight(withList_);
    const double gridByHeight = printableHeight() / tableHeight(false);
    // The tighter direction wins: 1.6 by width and 1.3 by height give 1.3.
    double factor = std::min(byWidth, byHeight);
    // Every attempt scales from these originals, so rounding errors do not pile up from one
    // attempt to the next.
    const LogicalFont table = base_, title = title_;
    // Widths do not grow exactly in proportion to the height: a little less until it fits.
    for (int attempt = 0; attempt < 25; ++attempt) {
      base_ = scaled(table, factor);
      title_ = scaled(title, factor);
      measure();
      if (fits(withList_)) break;
      // Up to 25 attempts are made, the last at about 62 percent of the first factor (0.98 to the
      // power of 24). If even that does not fit, its fonts are the ones used.
      factor *= 0.98;
    }
    // Only where the height keeps the blocks themselves narrower than the page (landscape).
    if (gridByHeight < 0.9 * byWidth) stretchToWidth();
  }

  // On a page the height limits (landscape) the columns are spaced out to the printable width;
  // the numbers, right-aligned by blanks, stay right-aligned in their wider columns.
  void stretchToWidth() {
    // The same cell count as in requiredYearWidth(): 3 months per row with 6 weeks give 3 + 2 + 54
    // = 59 cells.
    const int cells = l_.perRow + 2 + 3 * l_.weeks * l_.perRow;
    // Dividing downwards keeps the table inside the page: (2000 - 90) / 59 is 32, which uses 1888
    // of the 1910 pixels.
    const int cw = (printableWidth() - l_.label) / cells;
    if (cw <= l_.cw) return;
    l_.cw = cw;
    // Both positions depend on the cell width and are derived again as in computeYearLayout(). A
    // later measure() would undo the stretching, so this must remain the last step of the fitting.
    l_.xFrame = l_.left + l_.label + cw;
    l_.xStart = l_.xFrame + cw;
  }

  void select(const LogicalFont& font) { p_.selectFont(font); }
  // Used in pairs with selectBase() and the same style. Style 0 skips both font changes, which
  // works because the table font is already selected between the pairs.
  void selectStyle(HighlightStyle style) {
    if (style) select(applyHighlight(base_, style));
  }
  void selectBase(HighlightStyle style) {
    if (style) select(base_);
  }
  bool write(int x, int y, const std::string& text) { return p_.writeAt(x, y, text); }
  // A flush result of zero or less counts as a failure and stops the remaining sections.
  bool endSection() { return p_.flushOutput() > 0; }
  void section(const char* name) { p_.setProgressText(name); }

  // Step of the month loops: after every M-th month back to the first column and down.
  void nextMonth(int month, int& x, int& y, int rowStep) const {
    x += l_.monthStride();
    // With three months per row the jump back happens after months 3, 6, 9 and 12. Callers pass
    // months counted from 1.
    if (month % l_.perRow == 0) {
      x = l_.xStart;
      y += rowStep;
    }
  }

  bool title() {
    select(title_);
    const bool ok = write(l_.left, l_.top, rightAligned(year_, 4));
    // Back to the table font even if writing failed, since the following sections assume it.
    select(base_);
    return ok;
  }

  bool leftMargin() {
    section(kSectionLeftMargin);
    // Two lines below the title: the first one belongs to the month names, so the labels start
    // beside the week numbers or, without them, beside the first weekday.
    int y = l_.top + titleLH_ + 2 * l_.lh;
    const std::vector<std::string>& names = cal_.weekdayNames();
    for (int row = 0; row < rowsOfBlocks_; ++row) {
      if (wk_) {
        selectStyle(s_.weekNumberStyle);
        if (!write(l_.left, y, std::string(kWeekText58) + ":")) return false;
        selectBase(s_.weekNumberStyle);
        y += l_.lh;
      }
      selectStyle(s_.weekdayStyle);
      for (int d = 0; d < l_.days; ++d) {
        // A calendar with fewer names than weekdays gets an empty name here, and only the dot is
        // printed.
        const std::string name =
            static_cast<std::size_t>(d) < names.size() ? names[static_cast<std::size_t>(d)] : "";
        if (!write(l_.left, y, name.substr(0, 2) + ".")) return false;
        // The last weekday does not advance y; the three lines added after the loop do that. With
        // week numbers and 7 days a block takes 1 + 6 + 3 = 10 lines, the same step the month
        // names and dates use.
        if (d + 1 < l_.days) y += l_.lh;
      }
      selectBase(s_.weekdayStyle);
      y += 3 * l_.lh;
    }
    return endSection();
  }

  bool monthNames() {
    section(kSectionMonthNames);
    int x = l_.xStart;
    int y = l_.top + titleLH_ + l_.lh;
    selectStyle(s_.monthNameStyle);
    for (int m = 1; m <= grid_.months(); ++m) {
      if (!write(x, y, cal_.monthName(m, year_))) return false;
      nextMonth(m, x, y, (l_.days + wk_ + 2) * l_.lh);
    }
    selectBase(s_.monthNameStyle);
    return endSection();
  }

  bool weekNumbers() {
    if (!wk_) return true;
    section(kSectionWeekNumbers);
    int x = l_.xStart;
    int y = l_.top + titleLH_ + 2 * l_.lh;
    selectStyle(s_.weekNumberStyle);
    for (int m = 1; m <= grid_.months(); ++m) {
      // The first week is asked for through day 1, because the top cell of the first column is
      // empty whenever the month starts later in the week.
      if (!write(x, y, rightAligned(cal_.weekNumber(1, m, year_), 2))) return false;
      for (int c = 2; c <= l_.weeks && c <= YearGrid::kColumns; ++c) {
        const int day = grid_.at(m, 1, c).day;
        // From the second column on a week starts in row 1, so an empty cell there means that the
        // month is over.
        if (day == 0) break;
        if (!write(x + (c - 1) * l_.columnWidth(), y, rightAligned(cal_.weekNumber(day, m, year_), 2)))
          return false;
      }
      // Matches the step days + wk_ + 2 of the other sections, as wk_ is 1 whenever this point is
      // reached.
      nextMonth(m, x, y, (l_.days + 3) * l_.lh);
    }
    selectBase(s_.weekNumberStyle);
    return endSection();
  }

  bool dates() {
    section(kSectionDates);
    int x = l_.xStart;
    // Skips the month name and, if present, the line of week numbers, which puts row 1 level with
    // the first weekday label.
    int y = l_.top + titleLH_ + (2 + wk_) * l_.lh;
    for (int m = 1; m <= grid_.months(); ++m) {
      for (int r = 1; r <= l_.days && r <= YearGrid::kRows; ++r) {
        for (int c = 1; c <= l_.weeks && c <= YearGrid::kColumns; ++c) {
          const YearGrid::Cell& cell = grid_.at(m, r, c);
          if (cell.day == 0) continue;
          selectStyle(cell.style);
          const bool ok = write(x + (c - 1) * l_.columnWidth(), y + (r - 1) * l_.lh,
                                rightAligned(cell.day, 2));
          // The table font is restored before the result is tested, so a failed write does not
          // leave the style selected.
          selectBase(cell.style);
          if (!ok) return false;
        }
      }
      nextMonth(m, x, y, (l_.days + wk_ + 2) * l_.lh);
      // Flushed after each month and not only at the end, so a failure is noticed within the long
      // section.
      if (p_.flushOutput() <= 0) return false;
    }
    return true;
  }

  // ---- The frame ----

  bool line(int x1, int y1, int x2, int y2) { return p_.drawLine(x1, y1, x2, y2); }

  // Draws one frame character with lines inside a cell of one digit width by one line height, with
  // (x, y) as its upper left corner. Neighbouring cells join because their strokes run to the cell
  // edges.
  bool cell(Shape shape, int x, int y) {
    const int w = l_.cw, h = l_.lh;
    // A cell off the printable area is left out; the rest of the frame still prints.
    if (x < 0 || y < 0 || x + w > p_.lastColumn() || y + h > p_.lastRow()) return true;
    // Single lines pass through the centre and double ones run a pixel to either side of it. A
    // cell of 10 by 20 at (100, 200) has its centre at (105, 210) and its double horizontal at 209
    // and 211.
    const int cx = x + w / 2, cy = y + h / 2;
    auto hor = [&](int yy, int xa, int xb) { return line(xa, yy, xb, yy); };
    auto ver = [&](int xx, int ya, int yb) { return line(xx, ya, xx, yb); };
    auto dhor = [&] { return hor(cy - 1, x, x + w) && hor(cy + 1, x, x + w); };
    auto dver = [&] { return ver(cx - 1, y, y + h) && ver(cx + 1, y, y + h); };
    switch (shape) {
      case Shape::horizontal: return hor(cy, x, x + w);
      case Shape::vertical: return ver(cx, y, y + h);
      case Shape::doubleHorizontal: return dhor();
      case Shape::doubleVertical: return dver();
      case Shape::topLeft:
        // The outer strokes start at (cx - 1, cy - 1) and the inner ones at (cx + 1, cy + 1), so
        // each pair meets in its own corner without crossing. The other three corners are mirror
        // images.
        return hor(cy - 1, cx - 1, x + w) && hor(cy + 1, cx + 1, x + w) && ver(cx - 1, cy - 1, y + h) &&
               ver(cx + 1, cy + 1, y + h);
      case Shape::topRight:
        return hor(cy - 1, x, cx + 1) && hor(cy + 1, x, cx - 1) && ver(cx - 1, cy + 1, y + h) &&
               ver(cx + 1, cy - 1, y + h);
      case Shape::bottomLeft:
        return ver(cx - 1, y, cy + 1) && ver(cx + 1, y, cy - 1) && hor(cy - 1, cx + 1, x + w) &&
               hor(cy + 1, cx - 1, x + w);
      case Shape::bottomRight:
        return hor(cy - 1, x, cx - 1) && hor(cy + 1, x, cx + 1) && ver(cx - 1, y, cy - 1) &&
               ver(cx + 1, y, cy + 1);
      case Shape::teeDown: return dhor() && ver(cx, cy + 1, y + h);
      case Shape::teeUp: return dhor() && ver(cx, y, cy - 1);
      case Shape::teeRight: return dver() && hor(cy, cx + 1, x + w);
      case Shape::teeLeft: return dver() && hor(cy, x, cx - 1);
      case Shape::cross: return hor(cy, x, x + w) && ver(cx, y, y + h);
      case Shape::topLeftSingleArms:
        return cell(Shape::topLeft, x, y) && ver(cx, y, cy - 1) && hor(cy, x, cx - 1);
    }
    return true;
  }

  int monthX(int i) const { return l_.xStart + i * l_.monthStride(); }
  // The cell right after a month's last week column; each week takes three cells, two for the
  // digits and one blank. Months count from 0 here, unlike in the grid.
  int separatorX(int i) const { return monthX(i) + 3 * l_.weeks * l_.cw; }
  int rightX() const { return separatorX(l_.perRow - 1); }
  // The lines between two horizontal rows: the month name, the week numbers if shown, and the
  // weekdays. With the horizontal row itself this equals the step of the text sections, which
  // keeps frame and text together.
  int verticalCells() const { return l_.days + 1 + wk_; }

  bool run(int month, int y, Shape shape) {
    for (int k = 0; k < 3 * l_.weeks; ++k)
      if (!cell(shape, monthX(month) + k * l_.cw, y)) return false;
    return true;
  }

  // A horizontal row of the frame from the left border to the right one over months
  // first..M-1 (the left end and the junctions given).
  bool horizontalRow(int y, int first, Shape left, Shape runShape, Shape junction, Shape right) {
    // When the row does not start with the first month, its left end sits on the separator before
    // month `first`.
    if (!cell(left, first == 0 ? l_.xFrame : separatorX(first - 1), y)) return false;
    for (int i = first; i < l_.perRow; ++i) {
      if (!run(i, y, runShape)) return false;
      // No junction after the last month, because the right end takes that cell.
      if (i + 1 < l_.perRow && !cell(junction, separatorX(i), y)) return false;
    }
    return cell(right, rightX(), y);
  }

  bool verticals(int y, bool onlyFirstMonth) {
    for (int k = 0; k < verticalCells(); ++k) {
      const int yy = y + k * l_.lh;
      if (!cell(Shape::doubleVertical, l_.xFrame, yy)) return false;
      // For a 13th month on its own the first separator position becomes the right border, and the
      // columns beyond it stay empty.
      if (onlyFirstMonth) {
        if (!cell(Shape::doubleVertical, separatorX(0), yy)) return false;
        continue;
      }
      for (int i = 0; i + 1 < l_.perRow; ++i)
        if (!cell(Shape::vertical, separatorX(i), yy)) return false;
      if (!cell(Shape::doubleVertical, rightX(), yy)) return false;
    }
    return true;
  }

  // Draws from top to bottom and hands back in y the place where the holiday list begins.
  // Throughout, y is the line being drawn, so each part first moves it past the previous one.
  bool frame(int& y) {
    section(kSectionFrameTop);
    // Half a line below the title, so that the strokes in the middle of the cell fall just above
    // the month names.
    const int yF = l_.top + titleLH_ + l_.lh / 2;
    if (!horizontalRow(yF, 0, Shape::topLeft, Shape::doubleHorizontal, Shape::teeDown, Shape::topRight))
      return false;
    if (!endSection()) return false;
    y = yF;
    // Counts only the rows of the first twelve months; a 13th month is handled after the loop.
    const int fullRows = 12 / l_.perRow;
    for (int r = 0; r < fullRows; ++r) {
      section(kSectionVerticals);
      y += l_.lh;
      if (!verticals(y, false) || !endSection()) return false;
      if (r + 1 < fullRows) {
        section(kSectionHorizontals);
        y += verticalCells() * l_.lh;
        if (!horizontalRow(y, 0, Shape::teeRight, Shape::horizontal, Shape::cross, Shape::teeLeft) ||
            !endSection())
          return false;
      }
    }
    section(kSectionBottom);
    y += verticalCells() * l_.lh;
    if (grid_.months() <= 12) {
      if (!horizontalRow(y, 0, Shape::bottomLeft, Shape::doubleHorizontal, Shape::teeUp,
                         Shape::bottomRight))
        return false;
    } else {
      // The 13th month stands alone under the first column: the closing row opens its block.
      if (!cell(Shape::teeRight, l_.xFrame, y) || !run(0, y, Shape::horizontal)) return false;
      // The remaining months are closed off from the first separator on. Its corner has single
      // arms above and to the left, where it meets the vertical line and the row that opens the
      // 13th month.
      if (l_.perRow > 1 &&
          !horizontalRow(y, 1, Shape::topLeftSingleArms, Shape::doubleHorizontal, Shape::teeUp,
                         Shape::bottomRight))
        return false;
      y += l_.lh;
      if (!verticals(y, true)) return false;
      y += verticalCells() * l_.lh;
      if (!cell(Shape::bottomLeft, l_.xFrame, y) || !run(0, y, Shape::doubleHorizontal) ||
          !cell(Shape::bottomRight, separatorX(0), y))
        return false;
    }
    if (!endSection()) return false;
    // One step past the closing row and one blank line.
    y += 2 * l_.lh;
    return true;
  }

  // The holiday lines of the year as the list shows them.
  void collectHolidayLines() {
    // Goes through the year day by day, so the lines come out in date order, and a day with
    // several holidays gives one line for each.
    for (int doy = 1; doy <= cal_.daysInYear(year_); ++doy) {
      for (std::int16_t index : cal_.holidaysOnDay(doy, year_)) {
        // Slots without a valid index, negative ones among them, are passed over.
        if (index < 0 || static_cast<std::size_t>(index) >= cal_.holidays().size()) continue;
        const Holiday& holiday = cal_.holidays()[static_cast<std::size_t>(index)];
        // In this mode a holiday must be a day off and its rule must apply in this year.
        // HolidayMode::none is not filtered here; tableLines() and frameAndList() look at it
        // instead.
        if (s_.holidayMode == HolidayMode::onlyActive &&
            !(holiday.rule.dayOff && holiday.rule.appliesIn(year_)))
          continue;
        const DayNumber dn = cal_.dayNumberOf(cal_.fromDayOfYear(doy, year_));
        holidayLines_.push_back(cal_.formatDate(dn) + ": " + holiday.name);
      }
    }
  }

  // The longest start of `text` that ends at `limit` at the latest when written at x.
  std::string cutTo(std::string text, int x, int limit) const {
    if (p_.textWidth(text) <= limit - x) return text;
    // A first cut based on the digit width saves measuring a long text character by character: 400
    // pixels at 20 per digit leave 21 characters, and only from there on is one dropped at a time.
    const std::size_t guess = l_.cw > 0 && limit > x ? static_cast<std::size_t>((limit - x) / l_.cw) : 0;
    if (text.size() > guess + 1) text.resize(guess + 1);
    while (!text.empty() && p_.textWidth(text) > limit - x) text.pop_back();
    return text;
  }

  bool holidayList(int y) {
    section(kSectionHolidays);
    selectStyle(s_.holidayListStyle);
    const bool two = s_.oneColumnList == 0;
    const int available = p_.lastColumn() - l_.left - l_.right;
    const int columnWidth = two ? available / 2 : available;
    const int lowest = p_.lastRow() - l_.bottom - l_.lh;
    const int step = (s_.blankLines + 1) * l_.lh;
    int lines = 0;
    for (const std::string& line : holidayLines_) {
      // Both entries of a pair share the same y, so a page break comes before the left one and
      // does not separate them.
      if (y >= lowest) {
        if (!p_.newPage()) return false;
        y = l_.top;
      }
      const bool second = two && lines % 2 == 1;
      // The right column starts one cell beyond the middle, which leaves a gap. With a left margin
      // of 50 and 1000 pixels available, the left column ends at 550 and the right one starts at
      // 550 plus a cell.
      const int x = second ? l_.left + columnWidth + l_.cw : l_.left;
      const int limit = second || !two ? p_.lastColumn() - l_.right : l_.left + columnWidth;
      const std::string text = cutTo(line, x, limit);
      if (!write(x, y, text)) return false;
      p_.setProgressText(text);
      ++lines;
      // With two columns the line moves down only after the right entry; with one column it does
      // so after every entry.
      if (!two || lines % 2 == 0) y += step;
      if (lines % 10 == 0 && p_.flushOutput() <= 0) return false;
    }
    select(base_);
    return true;
  }

  bool frameAndList() {
    if (!s_.frame) return true;
    int y = 0;
    if (!frame(y)) return false;
    if (s_.holidayMode == HolidayMode::none) return true;
    return holidayList(y);
  }

  DrawingPrinter& p_;
  const CalendarDefinition& cal_;
  const YearOverviewSettings& s_;
  int year_;
  YearGrid grid_;
  // Valid after measure(), and replaced by each attempt to fit the page.
  YearLayout l_;
  LogicalFont base_;
  LogicalFont title_;
  std::vector<std::string> holidayLines_;
  // Affects only the choice of font size; the page breaks of the list are made in holidayList()
  // from the real position.
  bool withList_ = true;
  int titleLH_ = 0;
  // Either 0 or 1, used directly as a number of lines in the position arithmetic.
  int wk_ = 1;
  int rowsOfBlocks_ = 4;
};

}  // namespace

// Places each day by weekday (row) and week (column), both counted from 1; cells without a day
// keep day 0, which the printing takes as empty.
YearGrid buildYearGrid(const CalendarDefinition& calendar, const YearOverviewSettings& s) {
  YearGrid grid;
  const int year = s.year;
  grid.setMonths(std::min(calendar.monthsInYear(year), YearGrid::kMonths));
  const int daysPerWeek = std::min(calendar.weekdaysPerWeek(), YearGrid::kRows);
  int dayOfYear = 1;
  for (int m = 1; m <= grid.months(); ++m) {
    // Weekdays count from 0 and rows from 1. In a 7-day week a month that starts on weekday 3
    // begins in row 4: days 1 to 4 fill rows 4 to 7 and day 5 opens column 2 in row 1.
    int row = calendar.weekday(1, m, year) + 1;
    int column = 1;
    for (int d = 1; d <= calendar.daysInMonth(m, year); ++d) {
      // A day outside the grid is not stored, but the counters below still move on, so the days
      // after it keep their right place and number.
      if (column <= YearGrid::kColumns && row <= YearGrid::kRows) {
        YearGrid::Cell& cell = grid.at(m, row, column);
        cell.day = static_cast<std::uint8_t>(d);
        if (row - 1 == calendar.firstWeekendDay()) {
          // Styles are combined by bits, so a holiday on a weekend shows both. Where both weekend
          // days are the same weekday, only the first style applies.
          cell.style |= s.firstWeekendStyle;
        } else if (row - 1 == calendar.secondWeekendDay()) {
          cell.style |= s.secondWeekendStyle;
        }
        if (s.holidayMode != HolidayMode::none) {
          const HolidaySlots slots = calendar.holidaysOnDay(dayOfYear, year);
          for (std::int16_t index : slots) {
            if (index < 0 || static_cast<std::size_t>(index) >= calendar.holidays().size()) continue;
            const HolidayRule& rule = calendar.holidays()[static_cast<std::size_t>(index)].rule;
            if (s.holidayMode == HolidayMode::all || (rule.dayOff && rule.appliesIn(year)))
              cell.style |= s.holidayStyle;
          }
        }
      }
      // Runs on across the months because holidaysOnDay() is asked by day of the year. It must
      // count every day, stored or not.
      ++dayOfYear;
      if (++row > daysPerWeek) {
        row = 1;
        ++column;
      }
    }
  }
  return grid;
}

// Measures with the font selected at the moment, so the table font has to be selected before the
// call.
YearLayout computeYearLayout(const PrintJob& printer, const CalendarSystem& calendar,
                             const YearOverviewSettings& s) {
  YearLayout l;
  // The width of one digit serves as the cell width for the whole table, frame included.
  l.cw = printer.textWidth("8");
  l.lh = printer.lineHeight();
  l.left = roundPixels(s.marginLeft, printer.pixelsPerMmX());
  l.right = roundPixels(s.marginRight, printer.pixelsPerMmX());
  l.top = roundPixels(s.marginTop, printer.pixelsPerMmY());
  l.bottom = roundPixels(s.marginBottom, printer.pixelsPerMmY());
  l.label = printer.textWidth(std::string(kWeekText58) + ":");
  l.weeks = std::min(calendar.maxWeeksPerMonth(), YearGrid::kColumns);
  l.days = std::min(calendar.weekdaysPerWeek(), YearGrid::kRows);
  l.perRow = s.monthsPerRow();
  // From the left: margin, label, one blank cell, the frame's cell, then the first month.
  l.xFrame = l.left + l.label + l.cw;
  l.xStart = l.xFrame + l.cw;
  return l;
}

// The result includes the margins. For 4 months per row and 6 weeks the table takes 6 + 72 = 78
// cells besides the label.
int requiredYearWidth(const YearLayout& l, const PrintJob& printer, const YearOverviewSettings& s) {
  // Label, the blank before the frame, the frame's left cell, the months with a separator cell
  // between each two, the frame's right cell.
  return l.label + roundPixels(s.marginLeft + s.marginRight, printer.pixelsPerMmX()) +
         l.cw * (l.perRow + 2) + l.cw * 3 * l.weeks * l.perRow;
}

bool printYearOverview(DrawingPrinter& printer, const CalendarDefinition& calendar,
                       const YearOverviewSettings& settings) {
  // If the job cannot be started there is nothing to end, so this returns without endJob().
  if (!printer.beginJob(std::string(kPrintingText57) + kYearOverviewText59)) return false;
  const bool ok = YearPrinter(printer, calendar, settings).run();
  // Reached after a failed run as well, so a job that was begun is also ended; the result of the
  // printing is handed back afterwards.
  printer.setProgressText(kPrintDoneText212);
  printer.endJob();
  return ok;
}

}  // namespace q4
