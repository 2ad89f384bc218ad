// The printing of the day overview; see day_overview.h.
#include "print/day_overview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calwin/info_display.h"
#include "print/line_breaking.h"
#include "print/year_overview.h"

namespace q4 {

namespace {

// Takes the nearest whole pixel, halves going away from zero: 10 mm at 11.81 pixels per mm are
// 118.1 and give 118.
int roundPixels(double mm, double perMm) { return static_cast<int>(std::lround(mm * perMm)); }

// Pads with blanks on the left up to width, so 7 in width 2 becomes " 7". A longer number is kept
// whole and then exceeds the width.
std::string rightAligned(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The text a timed appointment's time takes, blank included, so that all texts line up.
constexpr const char* kTimeSample = "88:88h ";

// Both numbers are taken modulo 100, which keeps them at two digits: the result is six characters,
// such as "09:05h", and fits the buffer with its terminating zero.
std::string timeText(std::uint8_t hour, std::uint8_t minute) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02u:%02uh", static_cast<unsigned>(hour % 100u),
                static_cast<unsigned>(minute % 100u));
  return buffer;
}

// A piece of a header or information line: its text (separator included) and its font.
struct Piece {
  std::string text;
  LogicalFont font;
  // Set for the day number at the front of an information line. printInfoLine() needs it to bring
  // two fonts of different height onto one baseline.
  bool isDate = false;
};

// A piece placed by the layout: on which line (from 0) and at which x it goes.
struct Placed {
  std::string text;
  LogicalFont font;
  bool isDate = false;
  // Counts the lines of this layout and not those of the page, so it stays valid when a page
  // change falls between two lines.
  int line = 0;
  int x = 0;
};

// A line of an appointment text or note as takeLine gave it.
struct TextLine {
  std::string text;
  bool stretch = false;  // justified: not the end of a paragraph and more text follows
};

// Shortens the last piece by the length of its separator, so that a line does not end in ", ". A
// text shorter than that becomes empty, and an empty list is left alone.
void dropLastSeparator(std::vector<Piece>& pieces, std::size_t length) {
  if (pieces.empty()) return;
  std::string& text = pieces.back().text;
  text.resize(text.size() >= length ? text.size() - length : 0);
}

// Prints one period, day after day, with y_ as the running position on the page. Each day is first
// broken into lines and measured by prepareDay(), which draws nothing, and then drawn by day();
// the height known beforehand decides about page changes. Methods returning bool give false when
// the run has to stop, and their callers pass it on at once.
class DayPrinter {
 public:
  // The main calendar is dereferenced here, so it must exist; printDayOverview() checks that
  // first. Settings and source are held by reference and must outlive the run.
  DayPrinter(DrawingPrinter& printer, const CalendarList& calendars, const DayOverviewSettings& settings,
             const DayAppointmentSource& appointments)
      : p_(printer), cals_(calendars), s_(settings), source_(appointments), main_(*calendars.mainCalendar()) {}

  // Works out the printable area in pixels and then goes through the days. For each one the order
  // is page feed, measuring, header, day: the header's place depends on the measured height of the
  // day below it.
  bool run() {
    leftX_ = roundPixels(s_.marginLeft, p_.pixelsPerMmX());
    topY_ = roundPixels(s_.marginTop, p_.pixelsPerMmY());
    rightX_ = p_.lastColumn() - roundPixels(s_.marginRight, p_.pixelsPerMmX());
    bottomY_ = p_.lastRow() - roundPixels(s_.marginBottom, p_.pixelsPerMmY());
    x0_ = leftX_ + roundPixels(s_.leftIndent, p_.pixelsPerMmX());
    // The base font has to be selected before its line height is read, since lineHeight() answers
    // for the selected font.
    selectBase();
    baseLh_ = p_.lineHeight();
    x_ = leftX_;
    y_ = topY_;
    collectCalendars();

    for (DayNumber d = s_.startDate; d <= s_.endDate; ++d) {
      const CalendarDate date = main_.fromDayNumber(d);
      const bool afterWeekend = dayBeforeIsSecondWeekendDay(main_, d);
      // The first day is already at the top of a page and gets no feed, whatever pageFeed says.
      if (d != s_.startDate) {
        // pageFeed 1 feeds before each further day, 2 after the second weekend day and 3 on the
        // first of a month; other values leave page changes to the space available. Months and
        // weekends are those of the main calendar.
        const bool feed = s_.pageFeed == 1 || (s_.pageFeed == 3 && date.day == 1) || (s_.pageFeed == 2 && afterWeekend);
        if (feed && !newPage()) return false;
      }
      // This is decided after the feed above, because the feed may have put y_ at the top of a
      // page. headerWhen 1 asks for a header after the weekend and 2 for one on the first of a
      // month.
      const bool headerDue = (y_ == topY_ && s_.headerAtPageStart) || (s_.headerWhen == 2 && date.day == 1) ||
                             (s_.headerWhen == 1 && afterWeekend);
      DayContent content;
      if (!prepareDay(d, content)) return false;
      if (headerDue) {
        // A header stays with the day it heads: both go to a fresh page when they do not fit
        // on the rest of this one.
        const int together = headerHeight(d) + content.needed;
        // At the top of a page another feed would gain no room, so the header then starts here
        // even if the day runs over.
        if (y_ != topY_ && y_ + together > bottomY_ - baseLh_ && !newPage()) return false;
        if (!header(d)) return false;
      }
      if (!day(d, content)) return false;
      if (d == s_.endDate) break;  // DayNumber's last value must not overflow
    }
    return true;
  }

 private:
  // ---- Fonts, cursor and pages ----

  void select(const LogicalFont& font) { p_.selectFont(font); }
  void selectBase() { select(s_.baseFont); }
  // Measures in the given font and then returns to the base font, so callers can go on measuring
  // base text.
  int lineHeightOf(const LogicalFont& font) {
    select(font);
    const int lh = p_.lineHeight();
    selectBase();
    return lh;
  }
  // Leaves the given font selected. Callers measure several pieces in a row and call selectBase()
  // themselves when done.
  int widthIn(const LogicalFont& font, const std::string& text) {
    select(font);
    return p_.textWidth(text);
  }

  // All text goes through here, which keeps both flags right: the page now counts as used, and a
  // header is no longer the last thing printed.
  bool write(int x, int y, const std::string& text) {
    headerJustPrinted_ = false;
    pageHasContent_ = true;
    return p_.writeAt(x, y, text);
  }

  // A new page; a page on which nothing was drawn yet is kept instead of being left empty.
  bool newPage() {
    // On a page without content only the cursor and the font are reset, so two reasons for a feed
    // at the same place give one new page.
    if (pageHasContent_ && !p_.newPage()) return false;
    pageHasContent_ = false;
    selectBase();
    x_ = leftX_;
    y_ = topY_;
    return true;
  }

  // The page change for places within a day: with headerAtPageStart the new page begins with the
  // header of day d. If a header was the last thing printed, it is not repeated.
  bool newPageInsideDay(DayNumber d) {
    if (!newPage()) return false;
    if (s_.headerAtPageStart && !headerJustPrinted_) return header(d);
    return true;
  }

  // Moves the cursor without looking at the page end; lineFeed() is the variant that does.
  void nextLine(int lh) {
    x_ = leftX_;
    y_ += lh;
  }

  bool lineFeed(int lh, DayNumber d) {
    nextLine(lh);
    // The last permitted start of a line is one base line above bottomY_, whatever height was just
    // fed. With bottomY_ 3000 and a base line of 50, a y_ of 2950 stays on the page and 2951
    // changes it.
    if (y_ > bottomY_ - baseLh_) return newPageInsideDay(d);
    return true;
  }

  // A rule of a line of height lh at the cursor's y, from x1 to x2; y stays.
  bool rule(int style, int x1, int x2, int lh) {
    // A style without rows draws nothing and does not mark the page as used. headerJustPrinted_ is
    // left as it is, so callers that need it cleared do so themselves.
    const std::vector<int> rows = ruleRows(style, lh);
    if (!rows.empty()) pageHasContent_ = true;
    for (int r : rows)
      if (!p_.drawLine(x1, y_ + r, x2, y_ + r)) return false;
    return true;
  }

  // ---- The calendars printed ----

  void collectCalendars() {
    // The order of this list is the order of the information lines, the main calendar first.
    // Comparing addresses below keeps it from being listed twice.
    printed_.push_back(&main_);
    // 1 adds the secondary calendar and 2 all others; any other value prints the main calendar
    // alone.
    if (s_.calendars == 1) {
      const CalendarDefinition* secondary = cals_.secondaryCalendar();
      if (secondary && secondary != &main_) printed_.push_back(secondary);
    } else if (s_.calendars == 2) {
      for (int i = 0; i < cals_.count(); ++i)
        if (&cals_.at(i) != &main_) printed_.push_back(&cals_.at(i));
    }
  }

  static bool dayBeforeIsSecondWeekendDay(const CalendarDefinition& c, DayNumber d) {
    // Before the calendar's first valid day there is no day to look at, so the answer is false.
    if (!c.isDayNumberValid(d - 1)) return false;
    const CalendarDate before = c.fromDayNumber(d - 1);
    return c.weekday(before.day, before.month, before.year) == c.secondWeekendDay();
  }

  // ---- The header ----

  std::vector<Piece> headerPieces(DayNumber d) {
    const CalendarDate date = main_.fromDayNumber(d);
    std::vector<Piece> pieces;
    // The month ends in one blank and the other pieces in ", ", so the length to cut depends on
    // which piece came last: "Mai " loses one character, "Mai " with "2024, " loses two.
    std::size_t lastSeparator = 2;
    auto add = [&](int bit, std::string text, std::size_t separator) {
      if (!(s_.headerPieces & (1 << bit))) return;
      pieces.push_back({std::move(text), applyHighlight(s_.headerFont, s_.headerStyles[static_cast<std::size_t>(bit)])});
      lastSeparator = separator;
    };
    add(0,
        (s_.headerMonthAsDigits ? rightAligned(date.month, 2) + "." : main_.monthName(date.month, date.year)) + " ",
        1);
    add(1, std::to_string(date.year) + ", ", 2);
    add(2, std::to_string(main_.weekNumber(date.day, date.month, date.year)) + ". " + kWeekText58 + ", ", 2);
    // In a leap year the piece is offered in any case; in other years it appears with
    // leapYearAlways set, as "kein Schaltjahr".
    const bool leap = main_.isLeapYear(date.year);
    if (s_.leapYearAlways || leap)
      add(3, (leap ? std::string(kLeapYearText65) : std::string(kNotText66) + " " + kLeapYearText65) + ", ", 2);
    add(4, std::to_string(main_.julianPeriodYearOf(d)) + ", ", 2);
    add(5, std::to_string(main_.indictionOf(d)) + ", ", 2);
    dropLastSeparator(pieces, lastSeparator);
    return pieces;
  }

  // The header's lines: the pieces in lines of the printable width, the blank lines, the rule.
  int headerLines(const std::vector<Piece>& pieces) {
    int lines = 1, x = 0;
    for (const Piece& piece : pieces) {
      const int w = widthIn(piece.font, piece.text);
      // A piece at the start of a line stays there even if it is too wide, as a new line would
      // give it no more room.
      if (x > 0 && x + w > rightX_ - leftX_) {
        ++lines;
        x = 0;
      }
      x += w;
    }
    // Measuring left the font of the last piece selected.
    selectBase();
    return lines + s_.headerBlankLines + 1;
  }

  int headerHeight(DayNumber d) { return headerLines(headerPieces(d)) * lineHeightOf(s_.headerFont); }

  // Draws the header at the cursor and leaves y_ below its rule. The pieces are built and measured
  // again here, as the page may have changed since headerHeight() was called.
  bool header(DayNumber d) {
    const std::vector<Piece> pieces = headerPieces(d);
    const int lh = lineHeightOf(s_.headerFont);
    const int needed = headerLines(pieces);
    // A header that does not fit here moves to a new page only if it would fit there. One taller
    // than a page starts where it is and is continued by the check inside the loop.
    if (y_ + needed * lh > bottomY_ - lh && topY_ + needed * lh < bottomY_ - lh && !newPage()) return false;
    x_ = leftX_;
    for (const Piece& piece : pieces) {
      const int w = widthIn(piece.font, piece.text);
      if (x_ != leftX_ && x_ + w > rightX_) nextLine(lh);
      // Plain newPage() is right here: newPageInsideDay() may print a header and would call this
      // method again from within itself.
      if (y_ > bottomY_ - lh && !newPage()) return false;
      // The font is selected after the possible page change, because newPage() switches back to
      // the base font.
      select(piece.font);
      if (!write(x_, y_, piece.text)) return false;
      x_ += w;
    }
    // One feed more than there are blank lines: the first one leaves the last line of text.
    for (int i = 0; i <= s_.headerBlankLines; ++i) nextLine(lh);
    if (p_.flushOutput() <= 0) return false;
    if (!rule(s_.headerRule, leftX_, rightX_, lh)) return false;
    y_ += lh;
    selectBase();
    // Must come after the writing, since write() clears the flag. day() uses it to keep the day
    // directly under its header.
    headerJustPrinted_ = true;
    return true;
  }

  // ---- The information line of a calendar ----

  const CalendarInfoSettings& groupOf(const CalendarDefinition* c) const {
    // The main calendar has its own settings; all other calendars share one group.
    return c == &main_ ? s_.mainInfo : s_.otherInfo;
  }
  const LogicalFont& dateFontOf(const CalendarDefinition* c) const {
    return c == &main_ ? s_.mainDateFont : s_.otherDateFont;
  }

  // Builds the information line of one calendar, beginning with the day number. The settings'
  // items bits 0 to 6 choose the next pieces and index their styles; week number and holidays have
  // settings of their own. Every piece ends in two characters of separator, so the final cut has a
  // fixed length.
  std::vector<Piece> infoPieces(const CalendarDefinition& c, DayNumber d) {
    const CalendarInfoSettings& g = groupOf(&c);
    const CalendarDate date = c.fromDayNumber(d);
    std::vector<Piece> pieces;
    pieces.push_back({rightAligned(date.day, 2) + ". ", applyHighlight(dateFontOf(&c), g.dateStyle), true});
    auto add = [&](std::string text, HighlightStyle style) {
      pieces.push_back({std::move(text) + ", ", applyHighlight(s_.baseFont, style)});
    };
    auto item = [&](int bit) { return (g.items & (1 << bit)) != 0; };
    const auto& styles = g.itemStyles;
    if (item(0))
      add((g.monthAsDigits ? std::to_string(date.month) + ". " : c.monthName(date.month, date.year) + " ") +
              std::to_string(date.year),
          styles[0]);
    if (item(1)) {
      // The weekday serves as an index into the names; a value outside them gives an empty name
      // instead of a read past the list.
      const int wd = c.weekday(date.day, date.month, date.year);
      const auto& names = c.weekdayNames();
      add(wd >= 0 && static_cast<std::size_t>(wd) < names.size() ? names[static_cast<std::size_t>(wd)] : "",
          styles[1]);
    }
    if (item(2)) add(std::string(1, c.typeLetter()), styles[2]);
    if (item(3)) add("JD: " + std::to_string(d), styles[3]);
    if (item(4))
      add(std::string(kDayNumberText68) + " " + std::to_string(c.dayOfYear(date.day, date.month, date.year)),
          styles[4]);
    // A day off has no place among the working days: its counts would name the day before.
    const bool dayOff = c.isDayOffDate(d);
    if (item(5) && !dayOff)
      add(std::to_string(c.workingDayOfMonth(date.day, date.month, date.year)) + ". " + kWorkingDayOfMonthText69,
          styles[5]);
    if (item(6) && !dayOff)
      add(std::to_string(c.workingDayOfYear(date.day, date.month, date.year)) + ". " + kWorkingDayOfYearText70,
          styles[6]);
    // 0 prints the week number on each day and 1 on the day after the second weekend day, where a
    // new week begins; other values leave it out.
    if (g.weekNumber == 0 || (g.weekNumber == 1 && dayBeforeIsSecondWeekendDay(c, d)))
      add(std::to_string(c.weekNumber(date.day, date.month, date.year)) + ". " + kCalendarWeekText71,
          g.weekNumberStyle);
    if (g.holidays != HolidayMode::none) {
      const int doy = c.dayOfYear(date.day, date.month, date.year);
      for (std::int16_t index : c.holidaysOnDay(doy, date.year)) {
        // An index that points outside the calendar's holiday list is passed over.
        if (index < 0 || static_cast<std::size_t>(index) >= c.holidays().size()) continue;
        const Holiday& h = c.holidays()[static_cast<std::size_t>(index)];
        // Unless all holidays are wanted, a holiday is named only if its rule makes a day off and
        // applies in this year.
        if (g.holidays == HolidayMode::all || (h.rule.dayOff && h.rule.appliesIn(date.year)))
          add(h.name, g.holidayStyle);
      }
    }
    dropLastSeparator(pieces, 2);
    return pieces;
  }

  // Places the pieces in lines from leftX to rightX: a piece that would pass rightX begins a
  // new line, and one longer than a whole line is cut where it stops fitting.
  std::vector<Placed> layout(const std::vector<Piece>& pieces, int& lines) {
    std::vector<Placed> out;
    int line = 0, x = leftX_;
    for (const Piece& piece : pieces) {
      std::string rest = piece.text;
      // At the left edge there is no point in a new line; a piece that is too wide there goes on
      // to the cutting loop.
      if (x != leftX_ && x + widthIn(piece.font, rest) > rightX_) {
        ++line;
        x = leftX_;
      }
      while (!rest.empty() && x + widthIn(piece.font, rest) > rightX_) {
        // At least one character is taken per round, even if it does not fit, so the loop ends for
        // any width. With room for four characters "ABCDEF" becomes "ABCD" and, on the next line,
        // "EF".
        std::size_t n = 1;
        while (n < rest.size() && x + widthIn(piece.font, rest.substr(0, n + 1)) <= rightX_) ++n;
        out.push_back({rest.substr(0, n), piece.font, piece.isDate, line, x});
        rest.erase(0, n);
        ++line;
        x = leftX_;
      }
      // Nothing is left when the piece's last character was itself wider than a line and has been
      // placed by the loop.
      if (rest.empty()) continue;
      out.push_back({rest, piece.font, piece.isDate, line, x});
      x += widthIn(piece.font, rest);
    }
    lines = line + 1;
    selectBase();
    return out;
  }

  // A measured information line, kept from prepareDay() to printInfoLine() so that the height
  // counted and the lines drawn come from the same layout.
  struct InfoLine {
    std::vector<Placed> placed;
    int lines = 1;
    // Line height of the date font with its highlighting applied, which may differ from that of
    // the base font.
    int dateLh = 0;
  };

  InfoLine infoLine(const CalendarDefinition& c, DayNumber d) {
    InfoLine info;
    info.placed = layout(infoPieces(c, d), info.lines);
    info.dateLh = lineHeightOf(applyHighlight(dateFontOf(&c), groupOf(&c).dateStyle));
    return info;
  }

  // The first line takes the taller of date and base font, further lines the base height. Three
  // lines with base 40 and date 60 need 2 * 40 + 60 = 140.
  int infoHeight(const InfoLine& info) const { return (info.lines - 1) * baseLh_ + std::max(info.dateLh, baseLh_); }

  // Draws the pieces in order, feeding lines until the cursor has reached a piece's line. Each
  // feed may change the page and print a header, so the font is selected again for each piece.
  bool printInfoLine(const InfoLine& info, DayNumber d) {
    const int firstStep = std::max(info.dateLh, baseLh_);
    int line = 0;
    for (const Placed& piece : info.placed) {
      while (line < piece.line) {
        if (!lineFeed(line == 0 ? firstStep : baseLh_, d)) return false;
        ++line;
      }
      // The date and the rest of the first line stand on one baseline.
      int dy = 0;
      // The smaller font is moved down by the difference: with date 60 and base 40 the other
      // pieces stand 20 pixels lower. Further lines hold base-height text and need no shift.
      if (line == 0) {
        if (piece.isDate && info.dateLh < baseLh_) dy = baseLh_ - info.dateLh;
        if (!piece.isDate && info.dateLh > baseLh_) dy = info.dateLh - baseLh_;
      }
      select(piece.font);
      if (!write(piece.x, y_ + dy, piece.text)) return false;
    }
    selectBase();
    // Leaves the cursor on the line after the last one. If everything stood on the first line, its
    // larger step still has to be made.
    return lineFeed(line == 0 ? firstStep : baseLh_, d);
  }

  // ---- Appointments ----

  std::vector<TextLine> breakText(const std::string& text, int width) {
    std::vector<TextLine> out;
    std::vector<char> buffer(text.size() + 2);
    const auto measure = [this](std::string_view s) { return p_.textWidth(std::string(s)); };
    std::size_t cursor = 0;
    while (!atEndOfText(text, cursor)) {
      const TakenLine taken = takeLine(measure, text, cursor, width, s_.hyphenation != 0, buffer);
      // The last line of a paragraph or of the whole text is not stretched, as a few words would
      // be pulled across the full width.
      out.push_back({std::string(buffer.data(), taken.length),
                     s_.justified && !taken.endOfParagraph && !atEndOfText(text, cursor)});
    }
    return out;
  }

  struct PrintedAppointment {
    std::string time;  // empty: none
    int textX = 0;
    std::vector<TextLine> lines;  // text and note; at least one line
  };

  std::vector<PrintedAppointment> appointmentsOf(const std::vector<DayAppointment>& list) {
    std::vector<PrintedAppointment> out;
    // One sample width is used for all times, so the texts of timed appointments start at the same
    // x even where digits differ in width. Appointments without a time start at x0_.
    const int timeWidth = p_.textWidth(kTimeSample);
    for (const DayAppointment& a : list) {
      PrintedAppointment printed;
      const bool timed = a.hour != 255;
      if (timed) printed.time = timeText(a.hour, a.minute);
      printed.textX = x0_ + (timed ? timeWidth : 0);
      const int width = rightX_ - printed.textX;
      printed.lines = breakText(a.text, width);
      // An appointment without text still keeps its line, so that the next one is not
      // written over its time.
      if (printed.lines.empty()) printed.lines.push_back({});
      if (s_.insertNotes && a.note) {
        // The note is broken to the same width as the text and follows it as further lines, so it
        // counts in the day's height without special treatment.
        std::vector<TextLine> note = breakText(*a.note, width);
        printed.lines.insert(printed.lines.end(), note.begin(), note.end());
      }
      out.push_back(std::move(printed));
    }
    return out;
  }

  // Writes a line stretched to rightX: the spare width goes to every character alike, and
  // what remains of it to the blanks between words.
  bool writeJustified(int x, const std::string& text) {
    const int spare = rightX_ - x - p_.textWidth(text);
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    // Blanks at the end were removed before counting; they would otherwise take a share of the
    // spare width that nobody sees.
    const int gaps = static_cast<int>(std::count(trimmed.begin(), trimmed.end(), ' '));
    // Without spare width there is nothing to distribute, and an empty trimmed text would lead to
    // a division by zero below.
    if (spare <= 0 || trimmed.empty()) return write(x, y_, text);
    const int chars = static_cast<int>(trimmed.size());
    // Example: spare 25 and "aaa bbb cc" with 10 characters and 2 blanks. Each character gets 2, 5
    // remain, and the blanks get 3 and 2 of them: 10 * 2 + 5 = 25.
    const int perChar = spare / chars;
    const int rest = spare - perChar * chars;
    int gapIndex = 0;
    // Each call returns the share of the next blank, so it must be called once per blank and from
    // left to right. The first rest % gaps blanks get one pixel more.
    auto gapExtra = [&] {
      if (gaps == 0) return 0;
      const int extra = rest / gaps + (gapIndex < rest % gaps ? 1 : 0);
      ++gapIndex;
      return extra;
    };
    std::size_t i = 0;
    while (i < trimmed.size()) {
      if (trimmed[i] == ' ') {
        // Blanks are not drawn; they only move x by their own width and their two shares.
        x += p_.textWidth(" ") + perChar + gapExtra();
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < trimmed.size() && trimmed[j] != ' ') ++j;
      const std::string word = trimmed.substr(i, j - i);
      // With no extra width per character a word can be written in one piece. Otherwise each
      // character is placed singly to make room after it.
      if (perChar == 0) {
        if (!write(x, y_, word)) return false;
        x += p_.textWidth(word);
      } else {
        for (char ch : word) {
          const std::string one(1, ch);
          if (!write(x, y_, one)) return false;
          x += p_.textWidth(one) + perChar;
        }
      }
      i = j;
    }
    return true;
  }

  bool printAppointment(const PrintedAppointment& a, DayNumber d) {
    // The time is written without a feed, so the first line of text lands beside it. On a page
    // change within the appointment it is not repeated.
    if (!a.time.empty() && !write(x0_, y_, a.time)) return false;
    for (const TextLine& line : a.lines) {
      // An empty line draws nothing but still takes its height, as prepareDay() counted it.
      if (!line.text.empty()) {
        const bool ok = line.stretch ? writeJustified(a.textX, line.text) : write(a.textX, y_, line.text);
        if (!ok) return false;
      }
      if (!lineFeed(baseLh_, d)) return false;
    }
    return true;
  }

  // ---- One day ----

  // What a day prints and the height it needs.
  struct DayContent {
    std::vector<InfoLine> infos;
    std::vector<PrintedAppointment> appointments;
    int needed = 0;
  };

  // Lays out the day and adds up its height in pixels without drawing. It runs before header and
  // page decisions, and day() must later print exactly these parts for the sum to hold.
  bool prepareDay(DayNumber d, DayContent& content) {
    for (const CalendarDefinition* c : printed_) {
      // A calendar in which this day does not exist gets no information line.
      if (!c->isDayNumberValid(d)) continue;
      content.infos.push_back(infoLine(*c, d));
      content.needed += infoHeight(content.infos.back());
    }
    // An empty source means that no appointments are wanted; a source that returns false ends the
    // run.
    if (source_) {
      std::vector<DayAppointment> list;
      if (!source_(d, list)) return false;
      content.appointments = appointmentsOf(list);
    }
    for (const PrintedAppointment& a : content.appointments)
      content.needed += static_cast<int>(a.lines.size()) * baseLh_;
    // The additional line is the one that holds the rule at the end of the day.
    content.needed += (s_.writingLines + 1) * baseLh_;
    return true;
  }

  // Settles whether the day starts on this page, then draws information lines, appointments,
  // writing lines and the closing rule. Every line ends in lineFeed(), so a day longer than a page
  // continues on the next.
  bool day(DayNumber d, const DayContent& content) {
    p_.setProgressText(main_.formatDate(d));
    const int needed = content.needed;
    // A day that fits on a fresh page is not begun at the foot of this one; a day taller than
    // a page starts where it is. A day right under its header was placed with it.
    const bool offPage = y_ > bottomY_ - baseLh_;
    const bool fitsFreshPage = needed <= bottomY_ - baseLh_ - topY_;
    if (offPage ||
        (!headerJustPrinted_ && y_ != topY_ && y_ + needed > bottomY_ - baseLh_ && fitsFreshPage)) {
      if (!newPageInsideDay(d)) return false;
    }

    for (const InfoLine& info : content.infos)
      if (!printInfoLine(info, d)) return false;
    for (const PrintedAppointment& a : content.appointments)
      if (!printAppointment(a, d)) return false;
    for (int i = 1; i <= s_.writingLines; ++i) {
      if (s_.ruleDistance > 0 && i % s_.ruleDistance == 0) {
        // rule() does not go through write(), so the flag is cleared by hand; otherwise a page
        // change among the writing lines would leave out the header.
        headerJustPrinted_ = false;
        if (!rule(s_.writingLineRule, x0_, rightX_, baseLh_)) return false;
      }
      if (!lineFeed(baseLh_, d)) return false;
    }
    if (!rule(s_.dayRule, leftX_, rightX_, baseLh_)) return false;
    headerJustPrinted_ = false;
    // Steps past the rule without a page check. The next day tests its position itself, so no page
    // is begun after the last day.
    y_ += baseLh_;
    return true;
  }

  DrawingPrinter& p_;
  const CalendarList& cals_;
  const DayOverviewSettings& s_;
  const DayAppointmentSource& source_;
  const CalendarDefinition& main_;
  std::vector<const CalendarDefinition*> printed_;
  // The printable area in device pixels; x0_ is the indented left edge of appointments and
  // writing-line rules.
  int leftX_ = 0, topY_ = 0, rightX_ = 0, bottomY_ = 0, x0_ = 0;
  int x_ = 0, y_ = 0;
  int baseLh_ = 1;
  // True from the end of header() until something is printed below it. It prevents a second header
  // and a page change between header and day.
  bool headerJustPrinted_ = false;
  // Tells newPage() whether the current page has been drawn on; write() and rule() set it.
  bool pageHasContent_ = false;
};

}  // namespace

// Computes the rows from the middle m, the distance t and the thickness g, all fractions of the
// line height. For lh 36 (m 18, t 4, g 2) a double rule fills 12 to 14 and 22 to 24, a single one
// 16 to 20. An unknown style gives no rows, as does the style for none.
std::vector<int> ruleRows(int style, int lh) {
  const int m = lh / 2, t = lh / 9, g = lh / 18;
  std::vector<int> rows;
  auto span = [&](int from, int to) {
    for (int r = from; r <= to; ++r) rows.push_back(r);
  };
  switch (style) {
    case kRuleStyleFull: span(0, lh); break;
    case kRuleStyleHalf: span(lh / 4, lh / 4 + lh / 2); break;
    case kRuleStyleDouble:
      // Below a line height of 18 t is at most 1 and the bands would run together, so single rows
      // are used: for lh 17 rows 7 and 9.
      if (t > 1) {
        span(m - t - g, m - t);
        span(m + t, m + t + g);
      } else {
        rows = {m - 1, m + 1};
      }
      break;
    case kRuleStyleSingle:
      if (t > 1) {
        span(m - g, m + g);
      } else {
        rows = {m};
      }
      break;
    default: break;
  }
  return rows;
}

void settlePeriod(DayOverviewSettings& s, const CalendarSystem& main) {
  // Zeros are replaced before the comparison, so a start of 0 with an end in the past also comes
  // out in order. A second call leaves dates that are set and in order unchanged.
  if (s.startDate == 0) s.startDate = main.currentDayNumber();
  if (s.endDate == 0) s.endDate = main.currentDayNumber();
  if (s.endDate < s.startDate) std::swap(s.startDate, s.endDate);
}

bool printDayOverview(DrawingPrinter& printer, const CalendarList& calendars, DayOverviewSettings& settings,
                      const DayAppointmentSource& appointments) {
  const CalendarDefinition* main = calendars.mainCalendar();
  if (!main) return false;
  // The period is settled before the check, since a date of 0 stands for today and must not be
  // judged as a day number.
  settlePeriod(settings, *main);
  if (!main->isDayNumberValid(settings.startDate) || !main->isDayNumberValid(settings.endDate)) {
    showError(printer.ui(), kPeriodInvalidText67);
    return false;
  }
  if (!printer.hasDeviceContext() && !printer.createDeviceContext()) return false;
  printer.selectFont(settings.baseFont);
  if (!printer.beginJob(kDayOverviewTitle)) return false;
  // Read after selecting the base font, so an unset header or date font takes over the font the
  // printer really uses. All fonts must be filled in before DayPrinter measures with them.
  const LogicalFont current = printer.currentFont();
  for (LogicalFont* font : {&settings.baseFont, &settings.headerFont, &settings.mainDateFont, &settings.otherDateFont})
    if (!font->isSet()) *font = current;
  // The result is held back until the job is ended, which has to happen after a failed run too.
  const bool ok = DayPrinter(printer, calendars, settings, appointments).run();
  printer.setProgressText(kPrintDoneText212);
  printer.endJob();
  return ok;
}

}  // namespace q4
