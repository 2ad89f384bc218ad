// The day overview against the recording device (10 units per character, lines of 20 units,
// 10 units per millimetre, so margins of 5 mm are 50 units): the header, the information
// lines, the page feeds, the appointments with justified lines, the rules of the writing
// lines and the dialogs' checks and endings.
#include "print/day_overview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "calendar/calendar_list.h"
#include "calendar_fixtures.h"
#include "fake_print_device.h"
#include "platform/clock.h"
#include "print/day_overview_dialogs.h"
#include "scripted_ui.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakePrinter;
using testing::holidayRule;
using testing::PrintCall;
using testing::ScriptedUi;

DayNumber dn(int d, int m, int y) { return gregorian::toDayNumber(d, m, y); }

class DayOverviewTest : public ::testing::Test {
 protected:
  DayOverviewTest() {
    printer.config.charWidth = 10;
    printer.config.lineHeight = 20;
    auto def = newDefinition("/D/V_KAL.VR3"_path, 'G', clock);
    testing::setGermanNames(*def);
    def->setHolidays({{holidayRule('D', 1), "Neujahr"}, {holidayRule('D', 359), "1. Weihnachtstag"},
                      {holidayRule('D', 358, 0), "Heiligabend"}});
    main = &calendars.addCalendar(std::move(def));
    main->setCurrentDayNumber(dn(20, 12, 2026));
  }

  bool print(DayAppointmentSource source = {}) {
    DrawingPrinter p(ui, printer.factory());
    return printDayOverview(p, calendars, settings, source);
  }
  void period(DayNumber from, DayNumber to) {
    settings.startDate = from;
    settings.endDate = to;
  }
  std::vector<const PrintCall*> textsOn(int page) const {
    std::vector<const PrintCall*> out;
    for (const PrintCall* c : printer.texts())
      if (c->page == page) out.push_back(c);
    return out;
  }
  int countTexts(const std::string& text) const {
    int n = 0;
    for (const PrintCall* c : printer.texts()) n += c->text == text;
    return n;
  }
  int countTextsContaining(const std::string& part) const {
    int n = 0;
    for (const PrintCall* c : printer.texts()) n += c->text.find(part) != std::string::npos;
    return n;
  }

  FixedClock clock{dn(20, 12, 2026)};
  FakePrinter printer;
  ScriptedUi ui;
  CalendarList calendars;
  CalendarDefinition* main = nullptr;
  DayOverviewSettings settings;
};

TEST(RuleRows, EachStyleFillsItsRowsOfTheLine) {
  struct Case {
    int style, lh;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {kRuleStyleFull, 4, {0, 1, 2, 3, 4}},
      {kRuleStyleHalf, 20, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {kRuleStyleDouble, 20, {7, 8, 12, 13}},  // t = 2, g = 1
      {kRuleStyleDouble, 9, {3, 5}},           // t = 1: two single rows around the middle
      {kRuleStyleSingle, 20, {9, 10, 11}},
      {kRuleStyleSingle, 9, {4}},
      {kRuleStyleNone, 20, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ruleRows(c.style, c.lh), c.rows) << c.style << " " << c.lh;
}

TEST_F(DayOverviewTest, TheHeaderShowsItsPiecesAndTheLastLosesItsSeparator) {
  period(dn(21, 12, 2026), dn(21, 12, 2026));
  ASSERT_TRUE(print());
  // Month, year and leap year by default; 2026 is no leap year and that piece is always wanted.
  const PrintCall* month = printer.findText("Dezember ");
  const PrintCall* year = printer.findText("2026, ");
  const PrintCall* leap = printer.findText("kein Schaltjahr");
  ASSERT_TRUE(month && year && leap);
  EXPECT_EQ(month->x1, 50);
  EXPECT_EQ(month->y1, 50);
  EXPECT_EQ(year->x1, 50 + 90);
  EXPECT_EQ(month->font.weight, 700);
  // The header rule (half) lies under one blank line: rows 5..15 of the line at 50 + 2 * 20.
  const PrintCall* firstLine = printer.lines().front();
  EXPECT_EQ(firstLine->y1, 90 + 5);
  EXPECT_EQ(firstLine->x1, 50);
  EXPECT_EQ(firstLine->x2, 1999 - 50);

  // With the month alone there is no trailing blank; the other pieces in their order.
  struct Case {
    std::uint8_t pieces;
    std::uint8_t digits;
    std::uint8_t always;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {0x01, 0, 1, {"Dezember"}},
      {0x01, 1, 1, {"12."}},
      {0x06, 0, 1, {"2026, ", "52. Woche"}},
      {0x08, 0, 0, {}},  // the leap-year piece only in leap years
      {0x30, 0, 1, {"6739, ", "4"}},
  };
  for (const Case& c : cases) {
    printer.calls.clear();
    settings.headerPieces = c.pieces;
    settings.headerMonthAsDigits = c.digits;
    settings.leapYearAlways = c.always;
    ASSERT_TRUE(print());
    std::vector<std::string> texts;
    for (const PrintCall* t : printer.texts())
      if (t->y1 == 50) texts.push_back(t->text);
    EXPECT_EQ(texts, c.texts) << int(c.pieces);
  }
}

TEST_F(DayOverviewTest, TheInformationLineFollowsItsGroupSettings) {
  // Monday 21 December 2026 and Christmas Day, Friday 25 December.
  period(dn(21, 12, 2026), dn(25, 12, 2026));
  settings.headerPieces = 0;
  ASSERT_TRUE(print());
  // Weekday and day of the year; the week number on the day after the second weekend day.
  EXPECT_NE(printer.findText("21. "), nullptr);
  EXPECT_NE(printer.findText("Montag, "), nullptr);
  EXPECT_NE(printer.findText("Tagnummer 355, "), nullptr);
  EXPECT_NE(printer.findText("52. Kalenderwoche"), nullptr);
  EXPECT_EQ(countTextsContaining("Kalenderwoche"), 1);
  EXPECT_NE(printer.findText("1. Weihnachtstag"), nullptr);
  EXPECT_EQ(printer.findText("1. Weihnachtstag")->font.italic, 1);
  EXPECT_EQ(printer.findText("Montag, ")->font.weight, 700);

  struct Case {
    std::uint8_t weekNumber;
    HolidayMode holidays;
    int weekLines;
    bool christmasEve;
  };
  for (const Case& c : {Case{0, HolidayMode::all, 5, true}, Case{2, HolidayMode::onlyActive, 0, false},
                        Case{1, HolidayMode::none, 1, false}}) {
    printer.calls.clear();
    settings.mainInfo.weekNumber = c.weekNumber;
    settings.mainInfo.holidays = c.holidays;
    ASSERT_TRUE(print());
    EXPECT_EQ(countTextsContaining("Kalenderwoche"), c.weekLines) << int(c.weekNumber);
    EXPECT_EQ(countTextsContaining("Heiligabend"), c.christmasEve ? 1 : 0) << int(c.weekNumber);
  }

  // The other items; the working days are left out on a day off.
  printer.calls.clear();
  settings.mainInfo.items = 0x7F;
  settings.mainInfo.monthAsDigits = 1;
  settings.mainInfo.weekNumber = 2;
  period(dn(24, 12, 2026), dn(25, 12, 2026));
  ASSERT_TRUE(print());
  for (const char* text : {"12. 2026, ", "G, ", "JD: 2461399, ", "18. Werktag im Monat, ", "255. Werktag im Jahr"})
    EXPECT_NE(printer.findText(text), nullptr) << text;
  EXPECT_EQ(countTextsContaining("Werktag im Monat"), 1);
}

TEST_F(DayOverviewTest, TheSecondaryCalendarAppearsOnlyWhenThereIsOne) {
  period(dn(21, 12, 2026), dn(21, 12, 2026));
  settings.headerPieces = 0;
  settings.calendars = 1;
  ASSERT_TRUE(print());
  EXPECT_EQ(countTexts("21. "), 1);
  EXPECT_EQ(countTexts(" 8. "), 0);

  // A Julian calendar as the secondary one: 21 December is 8 December there, with the
  // letter; the main calendar stays first.
  auto julian = newDefinition("/D/JULIAN.VR3"_path, 'J', clock);
  testing::setGermanNames(*julian);
  CalendarDefinition& j = calendars.addCalendar(std::move(julian));
  calendars.setMainAndSecondary(main, &j);
  printer.calls.clear();
  ASSERT_TRUE(print());
  const PrintCall* ours = printer.findText("21. ");
  const PrintCall* theirs = printer.findText(" 8. ");
  ASSERT_TRUE(ours && theirs);
  EXPECT_EQ(theirs->y1, ours->y1 + 20);
  EXPECT_NE(printer.findText("J, "), nullptr);
  EXPECT_NE(printer.findText("Dezember 2026, "), nullptr);
  EXPECT_EQ(theirs->font.italic, 1);
}

// The year of the Julian period and the indiction come from the main calendar's own reckoning:
// 5 January 2027 is still 23 December 2026 in a Julian calendar, year 6739 of the period
// (6740 in a Gregorian one).
TEST_F(DayOverviewTest, TheJulianPeriodYearFollowsTheMainCalendar) {
  settings.headerPieces = 0x30;
  period(dn(5, 1, 2027), dn(5, 1, 2027));
  ASSERT_TRUE(print());
  EXPECT_NE(printer.findText("6740, "), nullptr);
  auto julian = newDefinition("/D/JULIAN.VR3"_path, 'J', clock);
  testing::setGermanNames(*julian);
  CalendarDefinition& j = calendars.addCalendar(std::move(julian));
  calendars.setMainAndSecondary(&j, nullptr);
  printer.calls.clear();
  ASSERT_TRUE(print());
  EXPECT_NE(printer.findText("6739, "), nullptr);
  EXPECT_EQ(printer.findText("6740, "), nullptr);
}

TEST_F(DayOverviewTest, PageFeedsFollowTheSetting) {
  // 30 January to 2 February 2026, monthly: a new page starts with 1 February.
  period(dn(30, 1, 2026), dn(2, 2, 2026));
  ASSERT_TRUE(print());
  const PrintCall* first = printer.findText(" 1. ");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->page, 1);
  EXPECT_EQ(printer.findText("31. ")->page, 0);
  EXPECT_EQ(countTexts("Februar "), 1) << "the header at the page start and on the 1st is one";

  struct Case {
    std::uint8_t feed;
    int pages;
  };
  // 21.12.2026 (Monday) .. 5.1.2027 (Tuesday): 16 days, three weeks begun, two months.
  for (const Case& c : {Case{0, 1}, Case{1, 16}, Case{2, 3}, Case{3, 2}}) {
    printer.calls.clear();
    printer.newPages = 0;
    settings.pageFeed = c.feed;
    period(dn(21, 12, 2026), dn(5, 1, 2027));
    ASSERT_TRUE(print());
    EXPECT_EQ(printer.texts().back()->page + 1, c.pages) << int(c.feed);
    EXPECT_EQ(printer.newPages, c.pages) << "no empty page at the end";
  }
}

// No margins, a page of 401 rows (the last line ends at 380); a header takes 3 lines.
TEST_F(DayOverviewTest, AHeaderGoesToTheNextPageWithTheDayItHeads) {
  printer.config.verticalResolution = 401;
  settings.marginTop = settings.marginBottom = 0;
  struct Case {
    const char* what;
    std::uint8_t feed, headerWhen, atPageStart;
    std::int16_t writingLines;
    DayNumber from, to;
    const char* day;  // the date text of the day under the last header
  };
  const Case cases[] = {
      // Two days of 5 lines after the first header fill 0..260: 1 March's header would still
      // fit there, its day would not.
      {"page end only", 0, 2, 1, 3, dn(27, 2, 2026), dn(1, 3, 2026), " 1. "},
      // A page a day, a header each Monday: header and day (18 lines) do not fit one page
      // together, the day alone would.
      {"daily", 1, 1, 0, 16, dn(21, 12, 2026), dn(22, 12, 2026), "21. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    printer.calls.clear();
    settings.pageFeed = c.feed;
    settings.headerWhen = c.headerWhen;
    settings.headerAtPageStart = c.atPageStart;
    settings.writingLines = c.writingLines;
    period(c.from, c.to);
    ASSERT_TRUE(print());
    const PrintCall* header = nullptr;
    for (const PrintCall* t : printer.texts())
      if (t->text == "2026, ") header = t;
    const PrintCall* day = printer.findText(c.day);
    ASSERT_TRUE(header && day);
    EXPECT_EQ(day->page, header->page);
    EXPECT_GT(day->y1, header->y1);
    EXPECT_EQ(countTexts("2026, "), c.feed == 0 ? 2 : 1) << "no header repeated";
  }
}

TEST_F(DayOverviewTest, TheEndBeforeTheStartIsExchangedAndZeroMeansTheCurrentDate) {
  period(dn(23, 12, 2026), dn(21, 12, 2026));
  ASSERT_TRUE(print());
  EXPECT_EQ(settings.startDate, dn(21, 12, 2026));
  EXPECT_EQ(settings.endDate, dn(23, 12, 2026));
  EXPECT_LT(printer.findText("21. ")->y1, printer.findText("23. ")->y1);

  period(0, 0);
  printer.calls.clear();
  printer.progressTexts.clear();
  ASSERT_TRUE(print());
  EXPECT_EQ(settings.startDate, dn(20, 12, 2026));
  EXPECT_EQ(settings.endDate, dn(20, 12, 2026));
  EXPECT_EQ(printer.progressTexts.front(), "20.12. 2026");
}

TEST_F(DayOverviewTest, OnlyEveryRuleDistanceWritingLineCarriesARule) {
  period(dn(21, 12, 2026), dn(21, 12, 2026));
  settings.headerPieces = 0;
  settings.headerAtPageStart = 0;
  settings.headerWhen = 0;
  ASSERT_TRUE(print());
  // The day's line at 50, writing lines at 70, 90, 110; the single rule (rows 9..11) on the
  // second one from the indent (50 + 5 mm) to the right end, the double day rule at 130.
  std::vector<std::pair<int, int>> rows;  // y, x1
  for (const PrintCall* l : printer.lines()) rows.push_back({l->y1, l->x1});
  const std::vector<std::pair<int, int>> expected = {{99, 100}, {100, 100}, {101, 100}, {137, 50},
                                                     {138, 50}, {142, 50},  {143, 50}};
  EXPECT_EQ(rows, expected);

  // A distance of 0 draws no writing rule at all.
  printer.calls.clear();
  settings.ruleDistance = 0;
  ASSERT_TRUE(print());
  EXPECT_EQ(printer.lines().size(), 4u);
}

TEST_F(DayOverviewTest, AHolidayNameLongerThanALineIsCutCharacterByCharacter) {
  // A column of 99 units (9 characters) between the margins.
  settings.marginRight = 185;  // beyond the dialog's range, to make the column narrow here
  settings.headerAtPageStart = 0;
  settings.mainInfo.items = 0;
  settings.mainInfo.weekNumber = 2;
  main->setHolidays({{holidayRule('D', 355), "Allerheiligenfesttag"}});
  period(dn(21, 12, 2026), dn(21, 12, 2026));
  ASSERT_TRUE(print());
  std::vector<std::string> texts;
  std::vector<int> ys;
  for (const PrintCall* t : printer.texts()) {
    texts.push_back(t->text);
    ys.push_back(t->y1);
  }
  // The name does not fit after "21. ", so it begins a line of its own and is cut there.
  EXPECT_EQ(texts, (std::vector<std::string>{"21. ", "Allerheil", "igenfestt", "ag"}));
  EXPECT_EQ(ys, (std::vector<int>{50, 70, 90, 110}));
}

TEST_F(DayOverviewTest, AppointmentsAreBrokenJustifiedAndFollowedByTheirNotes) {
  settings.marginRight = 145;  // the text column from 170 (after the time) to 549
  settings.headerPieces = 0;
  settings.hyphenation = 0;
  period(dn(21, 12, 2026), dn(22, 12, 2026));
  std::map<DayNumber, std::vector<DayAppointment>> days;
  days[dn(21, 12, 2026)] = {{9, 30, "Besprechung mit der Abteilung wegen der neuen Planung im Januar", "Notiz"},
                            {255, 0, "", std::nullopt}};
  days[dn(22, 12, 2026)] = {{255, 0, "Ohne Zeit", std::nullopt}};
  ASSERT_TRUE(print([&](DayNumber d, std::vector<DayAppointment>& out) {
    out = days[d];
    return true;
  }));
  const PrintCall* time = printer.findText("09:30h");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->x1, 100);
  // The first line is stretched: its words spread so that the last one ends at the right end.
  const PrintCall* first = printer.findText("Besprechung");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x1, 170);
  EXPECT_EQ(first->y1, time->y1);
  const PrintCall* lastWord = nullptr;
  for (const PrintCall* t : printer.texts())
    if (t->y1 == time->y1 && t->x1 > first->x1) lastWord = t;
  ASSERT_NE(lastWord, nullptr);
  EXPECT_EQ(lastWord->x1 + static_cast<int>(lastWord->text.size()) * 10, 1999 - 1450);
  // The last line of the text is not stretched; the note follows under the text.
  const PrintCall* rest = printer.findText("der neuen Planung im Januar");
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->x1, 170);
  const PrintCall* note = printer.findText("Notiz");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->x1, 170);
  EXPECT_EQ(note->y1, rest->y1 + 20);
  // The empty appointment keeps its line; the untimed one starts at the indent.
  const PrintCall* untimed = printer.findText("Ohne Zeit");
  ASSERT_NE(untimed, nullptr);
  EXPECT_EQ(untimed->x1, 100);

  // A line of one short word before a long one spreads the spare width over its characters.
  printer.calls.clear();
  days[dn(22, 12, 2026)] = {{255, 0, "aaa " + std::string(50, 'b'), std::nullopt}};
  ASSERT_TRUE(print([&](DayNumber d, std::vector<DayAppointment>& out) {
    out = days[d];
    return true;
  }));
  std::vector<int> xs;
  for (const PrintCall* t : printer.texts())
    if (t->text == "a") xs.push_back(t->x1);
  // 549 - 100 - 30 = 419 spare units over three characters: 139 more after each.
  EXPECT_EQ(xs, (std::vector<int>{100, 249, 398}));

  // Without notes the note is left out.
  printer.calls.clear();
  settings.insertNotes = 0;
  ASSERT_TRUE(print([&](DayNumber d, std::vector<DayAppointment>& out) {
    out = days[d];
    return true;
  }));
  EXPECT_EQ(printer.findText("Notiz"), nullptr);
}

TEST_F(DayOverviewTest, APeriodOutsideTheMainCalendarAndFailuresEndTheRun) {
  period(dn(1, 1, 2026), gregorian::kMaxDayNumber + 10);
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(print());
  EXPECT_EQ(ui.lastMessage()->text, kPeriodInvalidText67);
  EXPECT_EQ(printer.count(PrintCall::Kind::startDocument), 0);

  // A failing page change stops the run; the document is thrown away.
  printer.calls.clear();
  printer.config.failNewPageAt = 1;
  settings.pageFeed = 1;
  period(dn(21, 12, 2026), dn(24, 12, 2026));
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(print());
  EXPECT_EQ(printer.findText("22. "), nullptr);
  EXPECT_EQ(printer.count(PrintCall::Kind::abortDocument), 1);
  EXPECT_EQ(ui.lastMessage()->text, "Unbekannter Drucker-Fehler");
}

// ---- The command and its dialogs ----

class DayCommandTest : public DayOverviewTest {
 protected:
  void run() {
    DayOverviewServices services{calendars, clock, nullptr, {}};
    services.pickDate = [this](const std::string& caption) -> std::optional<DayNumber> {
      captions.push_back(caption);
      return picked;
    };
    runDayOverviewCommand(ui, services, settings, printer.factory());
  }
  void answer(std::function<void(DayOverviewDialog&)> change, int button) {
    ui.answerDialogAs<DayOverviewDialog>([change, button](DayOverviewDialog& d) {
      change(d);
      return button;
    });
  }
  std::vector<std::string> captions;
  std::optional<DayNumber> picked;
};

TEST_F(DayCommandTest, TheDialogChecksItsNumbersInOrder) {
  struct Case {
    std::function<void(DayOverviewDialog&)> change;
    std::string message;
  };
  const Case cases[] = {
      {[](DayOverviewDialog& d) { d.marginLeft = "100"; }, "Rand links: ung\xFCltige Angabe (0 bis 99)!"},
      {[](DayOverviewDialog& d) { d.marginBottom = "x"; }, "Rand unten: ung\xFCltige Angabe (0 bis 99)!"},
      {[](DayOverviewDialog& d) { d.writingLines = "-1"; },
       "Leerzeilen pro Tag: ung\xFCltige Angabe (0 bis 99)!"},
      {[](DayOverviewDialog& d) { d.ruleDistance = ""; },
       "Abstand der Leerzeilen: ung\xFCltige Angabe (0 bis 99)!"},
      {[](DayOverviewDialog& d) {
         d.leftIndent = "123";
         d.writingLines = "7";
       },
       "linker Einzug: ung\xFCltige Angabe (0 bis 99)!"},
  };
  for (const Case& c : cases) {
    ui.clear();
    settings = DayOverviewSettings{};
    answer(c.change, kDialogOk);
    ui.answer(MessageAnswer::ok);
    answer([](DayOverviewDialog&) {}, kDialogCancel);
    run();
    EXPECT_EQ(ui.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(settings, DayOverviewSettings{}) << "cancelling restores everything";
  }

  // Valid values are stored on "O&k"; the dates show the current date while they are 0.
  ui.clear();
  std::string shownStart;
  ui.answerDialogAs<DayOverviewDialog>([&](DayOverviewDialog& d) {
    shownStart = d.startText;
    d.writingLines = "7";
    d.pageFeed = 1;
    d.fileName = FilePath::fromNative("/T/PRIVAT.TQ4");
    return kDialogOk;
  });
  run();
  EXPECT_EQ(shownStart, "20.12. 2026");
  EXPECT_EQ(settings.writingLines, 7);
  EXPECT_EQ(settings.pageFeed, 1);
  EXPECT_EQ(settings.appointmentFile.native(), "/T/PRIVAT.TQ4");
}

TEST_F(DayCommandTest, SubDialogsEditTheirSettingsAndCancelDiscardsThem) {
  picked = dn(1, 3, 2026);
  answer([](DayOverviewDialog&) {}, DayOverviewDialog::kStartDate);
  // The header dialog: blank lines are checked, then its values are stored.
  answer([](DayOverviewDialog&) {}, DayOverviewDialog::kHeader);
  ui.answerDialogAs<HeaderDialog>([](HeaderDialog& d) {
    d.blankLines = "100";
    return kDialogOk;
  });
  ui.answer(MessageAnswer::ok);
  ui.answerDialogAs<HeaderDialog>([](HeaderDialog& d) {
    d.blankLines = "4";
    d.onlyInLeapYears = true;
    return HeaderDialog::kStyles;
  });
  ui.answerDialogAs<HeaderStylesDialog>([](HeaderStylesDialog& d) {
    d.styles[2] = kStyleUnderline;
    return kDialogOk;
  });
  ui.answerDialogAs<HeaderDialog>([](HeaderDialog&) { return kDialogOk; });
  // The other calendars' group with its caption and styles.
  answer([](DayOverviewDialog&) {}, DayOverviewDialog::kOtherCalendars);
  std::string caption;
  ui.answerDialogAs<CalendarInfoDialog>([&](CalendarInfoDialog& d) {
    caption = d.caption;
    d.monthAsDigits = true;
    return CalendarInfoDialog::kStyles;
  });
  ui.answerDialogAs<InfoStylesDialog>([](InfoStylesDialog& d) {
    d.styles[7] = kStyleUnderline;
    return kDialogOk;
  });
  ui.answerDialogAs<CalendarInfoDialog>([](CalendarInfoDialog&) { return kDialogOk; });
  std::string startText;
  ui.answerDialogAs<DayOverviewDialog>([&](DayOverviewDialog& d) {
    startText = d.startText;
    return kDialogOk;
  });
  run();
  EXPECT_EQ(captions, std::vector<std::string>{"Startdatum eingeben"});
  EXPECT_EQ(startText, " 1. 3. 2026");
  EXPECT_EQ(settings.startDate, dn(1, 3, 2026));
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"Leerzeilen: ung\xFCltige Angabe (0 bis 99)!"});
  EXPECT_EQ(settings.headerBlankLines, 4);
  EXPECT_EQ(settings.leapYearAlways, 0);
  EXPECT_EQ(settings.headerStyles[2], kStyleUnderline);
  EXPECT_EQ(caption, "Nebenkalender");
  EXPECT_EQ(settings.otherInfo.monthAsDigits, 1);
  EXPECT_EQ(settings.otherInfo.dateStyle, kStyleUnderline);
  EXPECT_EQ(settings.mainInfo, CalendarInfoSettings::mainDefaults());

  // The same changes ended with "Abbrechen" are all undone.
  const DayOverviewSettings before = settings;
  answer([](DayOverviewDialog&) {}, DayOverviewDialog::kMainCalendar);
  ui.answerDialogAs<CalendarInfoDialog>([](CalendarInfoDialog& d) {
    d.items = 0;
    return kDialogOk;
  });
  answer([](DayOverviewDialog&) {}, kDialogCancel);
  run();
  EXPECT_EQ(settings, before);
}

TEST_F(DayCommandTest, PrintFromTheDialogPrintsThePeriod) {
  settings.startDate = dn(21, 12, 2026);
  settings.endDate = dn(22, 12, 2026);
  answer([](DayOverviewDialog&) {}, DayOverviewDialog::kPrint);
  run();
  EXPECT_EQ(printer.dialogTitle, "Tages\xFC" "bersicht");
  EXPECT_NE(printer.findText("22. "), nullptr);
  EXPECT_EQ(printer.count(PrintCall::Kind::endDocument), 1);
  EXPECT_TRUE(settings.baseFont.isSet()) << "unset fonts take the printer's font";
}

TEST_F(DayCommandTest, AChosenFileNameIsKeptWholeForTheRun) {
  const std::string name = "/home/anwender/Dokumente/Kalender und Termine/Gemeinsame Ablage/Arbeitsgruppe/PRIVAT.TQ4";
  ASSERT_GT(name.size(), kAppointmentFileNameField);
  answer([](DayOverviewDialog&) {}, DayOverviewDialog::kFile);
  ui.answerFile(name);
  std::string shown;
  ui.answerDialogAs<DayOverviewDialog>([&](DayOverviewDialog& d) {
    shown = d.fileName.native();
    return kDialogOk;
  });
  run();
  EXPECT_EQ(shown, name);
  EXPECT_EQ(settings.appointmentFile.native(), name);
}

TEST_F(DayCommandTest, AFontChosenForHeaderOrDateDoesNotBecomeTheUnsetBaseFont) {
  LogicalFont big;
  big.height = -60;
  big.faceName = "Gross";
  printer.config.fontChoice = big;
  settings.startDate = settings.endDate = dn(21, 12, 2026);
  answer([](DayOverviewDialog&) {}, DayOverviewDialog::kHeader);
  ui.answerDialogAs<HeaderDialog>([](HeaderDialog&) { return HeaderDialog::kFont; });
  ui.answerDialogAs<HeaderDialog>([](HeaderDialog&) { return kDialogOk; });
  answer([](DayOverviewDialog&) {}, DayOverviewDialog::kMainCalendar);
  ui.answerDialogAs<CalendarInfoDialog>([](CalendarInfoDialog&) { return CalendarInfoDialog::kFont; });
  ui.answerDialogAs<CalendarInfoDialog>([](CalendarInfoDialog&) { return kDialogOk; });
  answer([](DayOverviewDialog&) {}, DayOverviewDialog::kPrint);
  run();
  EXPECT_EQ(settings.headerFont, big);
  EXPECT_EQ(settings.mainDateFont, big);
  EXPECT_TRUE(settings.baseFont.isSet());
  EXPECT_NE(settings.baseFont, big) << "the base text keeps the printer's own font";
  EXPECT_NE(settings.otherDateFont, big);
}

}  // namespace
}  // namespace q4
