// The year overview against the recording device (10 units per character, lines of 20 units,
// 10 units per millimetre): the grid, the placement of labels, names, week numbers and days,
// the frame, the holiday list and the dialog's checks and endings.
#include "print/year_overview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "calendar/calendar_list.h"
#include "calendar_fixtures.h"
#include "fake_print_device.h"
#include "platform/clock.h"
#include "print/year_overview_dialogs.h"
#include "scripted_ui.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakePrinter;
using testing::holidayRule;
using testing::PrintCall;
using testing::ScriptedUi;
using testing::setGermanNames;

// Prints year overviews on a recording device and compares the recorded texts and lines with
// positions worked out by hand. The function here supplies a calendar. YearOverviewTest combines
// it with settings for 2026, either through buildYearGrid, which places days and styles without
// printing, or through a DrawingPrinter and printYearOverview. YearCommandTest builds on that
// fixture and runs the whole command: queued answers change the dialog's fields and press its
// buttons, and the test then looks at the settings, the messages and the printing. Answers are
// used up in order, so they must be queued before run().
std::unique_ptr<CalendarDefinition> german(Clock& clock, char letter = 'G') {
  auto def = newDefinition("/D/V_KAL.VR3"_path, letter, clock);
  // The 'H' calendar leaves here without German names or holidays; its test looks only at labels
  // and month positions.
  if (letter == 'H') return def;
  setGermanNames(*def);
  // The rules give 1 January, and 3 and 6 April around Easter Sunday, 5 April 2026. Muttertag is
  // the entry that does not count as a day off, which is what tells HolidayMode::all from
  // onlyActive in the tests.
  def->setHolidays({{holidayRule('D', 1), "Neujahr"},
                    {holidayRule('O', -2), "Karfreitag"},
                    {holidayRule('O', 1), "Ostermontag"},
                    {holidayRule('W', 128, 0, 0, 0, 6), "Muttertag"},
                    {holidayRule('D', 359), "1. Weihnachtstag"}});
  return def;
}

// Sets the measures on which the expected positions rest: 10 units per character and 20 per line.
// Changing them here invalidates the coordinates in the tests below.
class YearOverviewTest : public ::testing::Test {
 protected:
  YearOverviewTest() {
    printer.config.charWidth = 10;
    printer.config.lineHeight = 20;
    settings.year = 2026;
  }
  // Takes the table font from the printer into the settings and then prints. A failing ASSERT
  // leaves only this helper, so the calling test goes on to its own checks.
  void print(const CalendarDefinition& calendar) {
    DrawingPrinter p(ui, printer.factory());
    takeTableFont(p, settings);
    ASSERT_TRUE(printYearOverview(p, calendar, settings));
  }
  int countTexts(const std::string& text) const {
    int n = 0;
    for (const PrintCall* c : printer.texts()) n += c->text == text;
    return n;
  }
  std::vector<const PrintCall*> textsAtY(int y) const {
    std::vector<const PrintCall*> out;
    for (const PrintCall* c : printer.texts())
      if (c->y1 == y) out.push_back(c);
    return out;
  }

  // The date makes 2026 the current year, which the dialog test with year 0 expects to see.
  FixedClock clock{gregorian::toDayNumber(20, 12, 2026)};
  FakePrinter printer;
  ScriptedUi ui;
  YearOverviewSettings settings;
};

// Layout of the fixture: left = top = 50, label "Woche:" = 60, xFrame = 120, xStart = 130;
// month stride 6 x 30 + 10 = 190; the title line ends at 70.
constexpr int kXStart = 130;
constexpr int kStride = 190;

TEST_F(YearOverviewTest, TheGridPutsEachDayInTheRowOfItsWeekdayWithItsStyles) {
  auto cal = german(clock);
  YearGrid grid = buildYearGrid(*cal, settings);
  ASSERT_EQ(grid.months(), 12);
  // 1 March 2026 is a Sunday, the last weekday: the month spans all six week columns.
  EXPECT_EQ(grid.at(3, 7, 1).day, 1);
  // The arguments are month, weekday row and week column. As the 1st fills only the Sunday of
  // column 1, Monday the 2nd already opens column 2, and Tuesday the 31st lands in column 6.
  EXPECT_EQ(grid.at(3, 1, 2).day, 2);
  EXPECT_EQ(grid.at(3, 2, 6).day, 31);
  // Day 0 marks a cell that belongs to no day of the month.
  EXPECT_EQ(grid.at(3, 1, 1).day, 0);
  // Weekend styles: Saturday none, Sunday italic; holidays italic (Neujahr on a Thursday).
  EXPECT_EQ(grid.at(3, 6, 1).style, 0);
  EXPECT_EQ(grid.at(3, 7, 1).style, kStyleItalic);
  EXPECT_EQ(grid.at(1, 4, 1).style, kStyleItalic);

  // Saturday, Sunday and holidays now have different styles, so a result shows which of them
  // contributed.
  settings.firstWeekendStyle = kStyleBold;
  settings.holidayStyle = kStyleUnderline;
  struct Case {
    HolidayMode mode;
    HighlightStyle mothersDay;  // 10 May 2026, a Sunday, not a day off
    HighlightStyle newYear;
  };
  // Muttertag falls on a Sunday and combines both styles when it counts. Neujahr is a Thursday, so
  // without holidays it has no style at all.
  for (const Case& c : {Case{HolidayMode::all, kStyleItalic | kStyleUnderline, kStyleUnderline},
                        Case{HolidayMode::onlyActive, kStyleItalic, kStyleUnderline},
                        Case{HolidayMode::none, kStyleItalic, 0}}) {
    settings.holidayMode = c.mode;
    // The styles are fixed when the grid is built, so a changed mode needs a new grid.
    grid = buildYearGrid(*cal, settings);
    EXPECT_EQ(grid.at(5, 7, 2).day, 10);
    EXPECT_EQ(grid.at(5, 7, 2).style, c.mothersDay) << static_cast<int>(c.mode);
    EXPECT_EQ(grid.at(1, 4, 1).style, c.newYear) << static_cast<int>(c.mode);
    EXPECT_EQ(grid.at(1, 6, 1).style, kStyleBold) << "3 January, a Saturday";
  }
}

TEST_F(YearOverviewTest, MonthsPerRowDecideTheRowsOfBlocks) {
  auto cal = german(clock);
  auto hebrew = german(clock, 'H');
  struct Case {
    const CalendarDefinition* calendar;
    int year;
    std::int16_t threePerRow;
    int rows;
  };
  // Three or four months stand in a row, and a started row counts: 12 months give 4 or 3 rows, 13
  // months give 5 or 4. Each row has one "Woche:" label, which is what is counted.
  for (const Case& c : {Case{cal.get(), 2026, 0, 3}, Case{cal.get(), 2026, 1, 4},
                        Case{hebrew.get(), 5784, 1, 5}, Case{hebrew.get(), 5784, 0, 4}}) {
    // Clearing also means that after the loop only the last case is recorded, the Hebrew year with
    // four months in a row.
    printer.calls.clear();
    settings.year = static_cast<std::int16_t>(c.year);
    settings.threePerRow = c.threePerRow;
    print(*c.calendar);
    EXPECT_EQ(countTexts("Woche:"), c.rows) << c.year << " " << c.threePerRow;
  }
  // The 13th month of the Hebrew leap year stands alone in the first column of its own row.
  const PrintCall* thirteenth = printer.findText("13");
  ASSERT_NE(thirteenth, nullptr);
  EXPECT_EQ(thirteenth->x1, kXStart);
  // Top margin, title line and one line more give 90, where the first month names stand. Three
  // rows of blocks follow with 10 lines each, so the 13th month is at 90 + 600 = 690.
  EXPECT_EQ(thirteenth->y1, 50 + 20 + 20 + 3 * (7 + 1 + 2) * 20);
}

TEST_F(YearOverviewTest, TitleLabelsNamesWeekNumbersAndDaysLieOnTheirLines) {
  auto cal = german(clock);
  print(*cal);
  const PrintCall* title = printer.findText("2026");
  ASSERT_NE(title, nullptr);
  // The default margins of 5 mm are 50 units.
  EXPECT_EQ(std::make_pair(title->x1, title->y1), std::make_pair(50, 50));
  EXPECT_EQ(title->font.weight, 700);

  const PrintCall* label = printer.findText("Woche:");
  // The week numbers have their own line below the month names at 90, and the Monday row follows
  // at 130.
  EXPECT_EQ(std::make_pair(label->x1, label->y1), std::make_pair(50, 110));
  EXPECT_EQ(label->font.weight, 700) << "the week-number style";
  const PrintCall* monday = printer.findText("Mo.");
  EXPECT_EQ(std::make_pair(monday->x1, monday->y1), std::make_pair(50, 130));
  // Weekday labels are printed once for a row of blocks, not for each month, and the default of
  // three months a row gives four rows.
  EXPECT_EQ(countTexts("So."), 4);

  const PrintCall* march = printer.findText("M\xe4rz");
  // March is the third block: 130 + 2 * 190 = 510.
  EXPECT_EQ(std::make_pair(march->x1, march->y1), std::make_pair(kXStart + 2 * kStride, 90));
  EXPECT_TRUE(march->font.weight == 700 && march->font.underline);

  // Week numbers of March 2026: the 1st (a Sunday, last row) is in week 9, the following
  // columns show the weeks of their Mondays.
  std::vector<std::pair<int, std::string>> weeks;
  // The line at 110 holds the week numbers of three months and the label, so only the texts
  // between 510 and 700 belong to March.
  for (const PrintCall* c : textsAtY(110))
    if (c->x1 >= kXStart + 2 * kStride && c->x1 < kXStart + 3 * kStride) weeks.push_back({c->x1, c->text});
  const int x = kXStart + 2 * kStride;
  // Numbers are padded to two characters, hence " 9", and the columns lie 30 units apart.
  EXPECT_EQ(weeks, (std::vector<std::pair<int, std::string>>{
                       {x, " 9"}, {x + 30, "10"}, {x + 60, "11"}, {x + 90, "12"}, {x + 120, "13"},
                       {x + 150, "14"}}));

  // 31 March: Tuesday row, sixth column; Sundays in italics.
  bool found = false;
  for (const PrintCall* c : textsAtY(130 + 20))
    if (c->text == "31" && c->x1 == x + 150) found = true;
  EXPECT_TRUE(found);
  // The Sunday row lies at 130 + 6 * 20 = 250. The check is limited to January, because the
  // weekday label to its left has a style of its own.
  for (const PrintCall* c : textsAtY(130 + 6 * 20)) {
    if (c->x1 < kXStart || c->x1 >= kXStart + kStride) continue;
    EXPECT_TRUE(c->font.italic) << c->text;
  }
}

TEST_F(YearOverviewTest, WithoutWeekNumbersTheBlocksMoveUp) {
  auto cal = german(clock);
  settings.weekNumbers = 0;
  print(*cal);
  EXPECT_EQ(countTexts("Woche:"), 0);
  // Without the week-number line the weekdays start one line higher, at 110 instead of 130.
  EXPECT_EQ(printer.findText("Mo.")->y1, 110);
  // A row of blocks shrinks from 10 lines to 9, so April, the first month of the second row,
  // stands at 90 + 180 = 270.
  EXPECT_EQ(printer.findText("April")->y1, 90 + (7 + 2) * 20);
}

TEST_F(YearOverviewTest, TheHolidayListFollowsTheModeAndTheFrame) {
  auto cal = german(clock);
  struct Case {
    std::int16_t frame;
    HolidayMode mode;
    bool newYearListed;
    bool mothersDayListed;
  };
  // The last case shows that the list depends on the frame as well: without it not even
  // HolidayMode::all lists a holiday.
  for (const Case& c : {Case{1, HolidayMode::all, true, true}, Case{1, HolidayMode::onlyActive, true, false},
                        Case{1, HolidayMode::none, false, false}, Case{0, HolidayMode::all, false, false}}) {
    printer.calls.clear();
    settings.frame = c.frame;
    settings.holidayMode = c.mode;
    print(*cal);
    EXPECT_EQ(printer.findText(" 1. 1. 2026: Neujahr") != nullptr, c.newYearListed) << c.frame;
    EXPECT_EQ(printer.findText("10. 5. 2026: Muttertag") != nullptr, c.mothersDayListed) << c.frame;
    EXPECT_EQ(printer.lines().empty(), c.frame == 0);
  }
}

TEST_F(YearOverviewTest, ATwoColumnListWithBlankLinesPairsTheHolidays) {
  auto cal = german(clock);
  settings.blankLines = 3;
  print(*cal);
  const PrintCall* first = printer.findText(" 1. 1. 2026: Neujahr");
  const PrintCall* second = printer.findText(" 3. 4. 2026: Karfreitag");
  const PrintCall* third = printer.findText(" 6. 4. 2026: Ostermontag");
  ASSERT_TRUE(first && second && third);
  // Available width 2000 - 1 - 50 - 50 = 1899, columns of 949.
  EXPECT_EQ(first->y1, second->y1);
  EXPECT_EQ(first->x1, 50);
  // 1899 / 2 is rounded down to 949, and the second column starts one character width of 10 after
  // the first.
  EXPECT_EQ(second->x1, 50 + 949 + 10);
  // Three blank lines put the next pair four lines lower.
  EXPECT_EQ(third->y1, first->y1 + 4 * 20);
  EXPECT_EQ(third->x1, 50);
  EXPECT_EQ(printer.progressTexts.back(),
            "Fertig!\nAb jetzt k\xF6nnen Sie sich bei Windows bzw. dem Druckertreiber f\xFCr die "
            "Wartezeit bedanken!");
}

TEST_F(YearOverviewTest, LongHolidayListsBreakThePageAndLinesAreCutToTheColumn) {
  auto cal = german(clock);
  std::vector<Holiday> many;
  // 300 entries of more than 200 characters force both effects at once: page breaks and cut lines.
  for (int d = 1; d <= 300; ++d) many.push_back({holidayRule('D', d, false), "Tag " + std::to_string(d) + std::string(200, 'x')});
  cal->setHolidays(many);
  settings.oneColumnList = 1;
  print(*cal);
  // Date and "Tag 1" take 18 characters, so 171 of the 200 x remain in a line of 189.
  const PrintCall* first = printer.findText(std::string(" 1. 1. 2026: Tag 1") + std::string(189 - 18, 'x'));
  ASSERT_NE(first, nullptr) << "1899 / 10 = 189 characters a line";
  int pages = 1;
  // Pages are recorded from 0, so the highest number plus one is the count.
  for (const PrintCall* c : printer.texts()) pages = std::max(pages, c->page + 1);
  EXPECT_EQ(pages, 3);
  // A line must end above the bottom margin: last row 2799, less 50 for the margin and 20 for the
  // line itself.
  for (const PrintCall* c : printer.texts()) EXPECT_LE(c->y1, 2799 - 50 - 20) << c->text;
  EXPECT_EQ(printer.newPages, 3) << "two inside the list and the last one";
}

TEST_F(YearOverviewTest, TheFrameClosesEveryRowAndCellsOffThePageAreLeftOut) {
  auto cal = german(clock);
  print(*cal);
  // Every line lies inside the frame's rectangle: from xFrame to the right border cell, from
  // the top row (yF = 80) to the bottom row of the fourth row of blocks.
  const int right = kXStart + 3 * kStride;  // the end of the right border cell
  const int bottom = 80 + 4 * (7 + 2 + 1) * 20 + 20;
  // The minimum starts above any coordinate on the page and the maximum at 0, so the first line
  // recorded replaces both.
  int minX = 1 << 30, maxX = 0, minY = 1 << 30, maxY = 0;
  for (const PrintCall* l : printer.lines()) {
    minX = std::min({minX, l->x1, l->x2});
    maxX = std::max({maxX, l->x1, l->x2});
    minY = std::min({minY, l->y1, l->y2});
    maxY = std::max({maxY, l->y1, l->y2});
  }
  // Frame cells are 10 wide and 20 high. A doubled line runs one unit to either side of the cell's
  // middle, so the outer left one is at 120 + 5 - 1 = 124.
  EXPECT_EQ(minX, 120 + 5 - 1);   // the outer line of the doubled left border
  // The same on the other side: the cell ends at 700, its middle is 695 and the outer line is at
  // 696.
  EXPECT_EQ(maxX, right - 5 + 1);
  EXPECT_EQ(minY, 80 + 9);   // the upper line of the doubled top border
  // The corner cell ends at 900 and its middle is 890, so its vertical arms reach down to 891.
  EXPECT_EQ(maxY, bottom - 10 + 1);  // the vertical arms of the bottom corners

  // On a page too narrow for the right border, those cells are skipped without error.
  printer.calls.clear();
  // With a width of 700 the last column is 699, and the border cell from 690 to 700 no longer
  // fits. Nothing may then be drawn beyond 690.
  printer.config.horizontalResolution = right;
  print(*cal);
  for (const PrintCall* l : printer.lines()) EXPECT_LE(std::max(l->x1, l->x2), right - 10);
}

TEST_F(YearOverviewTest, AFailureStopsThePrintingAndStillEndsTheJob) {
  auto cal = german(clock);
  printer.config.failFlushAt = 2;  // after the month names
  ui.answer(MessageAnswer::ok);
  DrawingPrinter p(ui, printer.factory());
  EXPECT_FALSE(printYearOverview(p, *cal, settings));
  // The twelve month names are the last texts recorded and Januar is the first of them, so nothing
  // was written after the failing flush.
  EXPECT_EQ(printer.findText("Januar"), printer.texts()[printer.texts().size() - 12]);
  EXPECT_EQ(printer.findText("Neujahr"), nullptr);
  // The failed document is aborted, and the dialog is still closed exactly once.
  EXPECT_EQ(printer.count(PrintCall::Kind::abortDocument), 1);
  EXPECT_EQ(printer.count(PrintCall::Kind::closeDialog), 1);
  EXPECT_EQ(ui.lastMessage()->text, "Unbekannter Drucker-Fehler");
}

// ---- The command and its dialog ----

class YearCommandTest : public YearOverviewTest {
 protected:
  // The command works on the calendar list, so the German calendar has to be in it before run().
  YearCommandTest() { calendars.addCalendar(german(clock)); }
  // Answers dialog 112 with a change and a button.
  void answer(std::function<void(YearOverviewDialog&)> change, int button) {
    // The change is captured by value because it is applied only during run(), when this
    // function's parameters no longer exist.
    ui.answerDialogAs<YearOverviewDialog>([change, button](YearOverviewDialog& d) {
      change(d);
      return button;
    });
  }
  void run() { runYearOverviewCommand(ui, calendars, settings, printer.factory()); }
  // Scripts "&Jahr" with a font chosen and "S&til" with a new month-name style.
  LogicalFont chooseTitleFontAndMonthStyle(HighlightStyle monthStyle) {
    LogicalFont chosen;
    chosen.height = -50;
    chosen.faceName = "Titel";
    printer.config.fontChoice = chosen;
    // The order must match the command's: the main dialog is left by the font button, shown again
    // and left by the styles button, and only then does the styles dialog take its answer. The
    // main dialog then returns once more, so the caller has to queue the answer that closes it.
    answer([](YearOverviewDialog&) {}, YearOverviewDialog::kTitleFont);
    answer([](YearOverviewDialog&) {}, YearOverviewDialog::kStyles);
    ui.answerDialogAs<YearStylesDialog>([monthStyle](YearStylesDialog& d) {
      // Index 5 is the month-name style, as the stored monthNameStyle shows in the test with Ok.
      d.styles[5] = monthStyle;
      return kDialogOk;
    });
    return chosen;
  }
  CalendarList calendars;
};

TEST_F(YearCommandTest, OpeningTakesTheCurrentYearAndThePrinterFontAndOkKeepsThem) {
  // Year 0 stands for no year chosen yet and is replaced by the current one when the dialog opens.
  settings.year = 0;
  std::string shownYear;
  ui.answerDialogAs<YearOverviewDialog>([&](YearOverviewDialog& d) {
    shownYear = d.year;
    return kDialogOk;
  });
  run();
  EXPECT_EQ(shownYear, "2026");
  EXPECT_EQ(settings.year, 2026);
  EXPECT_EQ(settings.tableFont.faceName, "Fake");
  EXPECT_TRUE(printer.texts().empty()) << "Ok alone prints nothing";
}

TEST_F(YearCommandTest, CancellingRestoresEverythingTheSubDialogsChanged) {
  const YearOverviewSettings before = settings;
  // Style 0 differs from the default bold and underlined month names, so a change that is not
  // undone would be noticed.
  chooseTitleFontAndMonthStyle(0);
  answer([](YearOverviewDialog& d) { d.marginLeft = "40"; }, kDialogCancel);
  run();
  // The comparison covers the whole structure, so the table font taken from the printer on opening
  // must be undone too.
  EXPECT_EQ(settings, before);
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(YearCommandTest, SubDialogsStoreTheirChoicesOnOk) {
  const LogicalFont chosen = chooseTitleFontAndMonthStyle(kStyleItalic);
  answer([](YearOverviewDialog&) {}, kDialogOk);
  run();
  EXPECT_EQ(settings.titleFont, chosen);
  EXPECT_EQ(settings.tableFont.faceName, "Fake") << "the table font is not the title font";
  EXPECT_EQ(settings.monthNameStyle, kStyleItalic);
}

TEST_F(YearCommandTest, ChecksShowTheFirstBadFieldAndKeepTheDialogOpen) {
  struct Case {
    std::function<void(YearOverviewDialog&)> change;
    std::string message;
  };
  const Case cases[] = {
      {[](YearOverviewDialog& d) { d.blankLines = "6"; }, "Leerzeilen: ung\xFCltige Angabe (0 bis 5)!"},
      {[](YearOverviewDialog& d) { d.marginLeft = "x"; }, "Rand links: ung\xFCltige Angabe (0 bis 99)!"},
      {[](YearOverviewDialog& d) { d.marginRight = "100"; }, "Rand rechts: ung\xFCltige Angabe (0 bis 99)!"},
      {[](YearOverviewDialog& d) { d.marginTop = ""; }, "Rand oben: ung\xFCltige Angabe (0 bis 99)!"},
      {[](YearOverviewDialog& d) { d.marginBottom = "-1"; }, "Rand unten: ung\xFCltige Angabe (0 bis 99)!"},
      {[](YearOverviewDialog& d) { d.year = "2400"; }, "Jahr: ung\xFCltige Angabe (1582 bis 2399)!"},
      {[](YearOverviewDialog& d) {
         d.blankLines = "9";
         d.year = "1";
       },
       "Leerzeilen: ung\xFCltige Angabe (0 bis 5)!"},
  };
  // A pass has two rounds: the first Ok is refused with a message, and the dialog then appears
  // again for the second.
  for (const Case& c : cases) {
    ui.clear();
    answer(c.change, kDialogOk);
    ui.answer(MessageAnswer::ok);
    // The bad text is still in the dialog, so its fields are replaced as a whole. The year is set
    // separately because the default settings hold 0.
    answer([](YearOverviewDialog& d) { d = yearDialogFromSettings(YearOverviewSettings{}); d.year = "2026"; },
           kDialogOk);
    run();
    ASSERT_EQ(ui.messages().size(), 1u) << c.message;
    // In the last case both blank lines and year are wrong, but checking stops at the blank lines
    // and the year is not mentioned.
    EXPECT_EQ(ui.messages()[0], c.message);
    EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
    EXPECT_TRUE(ui.exhausted());
  }
}

TEST_F(YearCommandTest, YearZeroIsRefusedWhereTheRangeHoldsIt) {
  // The German calendar's range starts at 1582 and would refuse 0 as out of range. The range of
  // this calendar includes 0 and negative years, so the separate check for 0 is reached.
  calendars.addCalendar(newDefinition("/D/JUL.VR3"_path, 'J', clock));
  answer([](YearOverviewDialog& d) { d.year = "0"; }, kDialogOk);
  ui.answer(MessageAnswer::ok);
  answer([](YearOverviewDialog& d) { d.year = "-44"; }, kDialogOk);
  run();
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"Jahr darf nicht 0 sein!"});
  EXPECT_EQ(settings.year, -44);
}

TEST_F(YearCommandTest, ALayoutTooWideAsksAndNoPrintsAnyway) {
  printer.config.horizontalResolution = 1000;  // 100 mm of paper
  // The two margins alone need 990 + 990 = 1980 units, almost twice the width of the paper.
  answer([](YearOverviewDialog& d) { d.marginLeft = d.marginRight = "99"; }, YearOverviewDialog::kPrint);
  // The question asks whether to enter the layout again: Yes brings the dialog back, and No after
  // the second attempt prints with the unchanged margins.
  ui.answer(MessageAnswer::yes);
  answer([](YearOverviewDialog&) {}, YearOverviewDialog::kPrint);
  ui.answer(MessageAnswer::no);
  run();
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.lastMessage()->text,
            "Gew\xE4hltes Layout pa\xDFt nicht auf das eingestellte Papierformat! - Neueingabe?");
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  EXPECT_EQ(ui.lastMessage()->buttons, MessageButtons::yesNo);
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  EXPECT_NE(printer.findText("2026"), nullptr);
  EXPECT_EQ(printer.dialogTitle, "Drucke Jahres\xFC" "bersicht");
  // The margins are kept although the layout does not fit, because the user insisted on printing
  // it.
  EXPECT_EQ(settings.marginLeft, 99);
}

TEST_F(YearCommandTest, WithoutPrinterTheCommandShowsNothing) {
  printer.config.available = false;
  run();
  // No dialog answer is queued here: the command has to stop before opening its dialog, and
  // without a message.
  EXPECT_TRUE(ui.shown().empty());
}

}  // namespace
}  // namespace q4
