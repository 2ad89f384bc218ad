// The definition dialogs: name lists, weekend, the holiday list with "&Neu", "&Entfernen" and
// "&Lage", the rule kind dialog and the rule dialogs with their 'TT.MM' fields.
#include "calwin/definition_dialogs.h"

#include <gtest/gtest.h>

#include "calwin/holiday_rule_dialogs.h"
#include "calwin_fixture.h"

namespace q4 {
namespace {

using testing::loadDefaultDefinition;
using testing::plainDefinition;
using testing::ScriptedUi;
using testing::Shown;

// The tests of the edit functions queue their answers first and then make one call that uses them
// up in order. A list button such as "&Neu" closes the dialog with its code, the editor acts on it
// and shows the list again, which takes the next script. g is loaded anew for each test, so no
// change carries over.
struct DefinitionDialogTest : ::testing::Test {
  ScriptedUi ui;
  CalendarWindowList windows{ui};
  std::unique_ptr<CalendarDefinition> g = loadDefaultDefinition();

  // D has to be named at the call, as it cannot be deduced from a lambda given for a
  // std::function.
  template <class D>
  void then(std::function<int(D&)> fill) {
    ui.answerDialogAs<D>(std::move(fill));
  }
  // Counts from the start of the test, so an expected number includes the beeps of earlier calls.
  int beeps() const {
    int n = 0;
    for (const Shown& s : ui.shown()) n += s.kind == Shown::Kind::beep;
    return n;
  }
};

TEST_F(DefinitionDialogTest, WeekdayNamesChangeOnlyWhenTextsDiffer) {
  then<NameListDialog>([](NameListDialog& d) {
    EXPECT_EQ(d.title(), "Wochentage editieren");
    d.selected = 0;
    return kChangeButton;
  });
  ui.answerInput("Montag");  // the same text
  then<NameListDialog>([](NameListDialog&) { return kDialogOk; });
  // OK alone is no change: the names are compared, and equal ones leave the modified flag clear.
  EXPECT_FALSE(editWeekdayNames(ui, *g, windows));
  EXPECT_FALSE(g->isModified());

  then<NameListDialog>([](NameListDialog& d) {
    d.selected = -1;
    return kChangeButton;  // nothing selected: a beep
  });
  then<NameListDialog>([](NameListDialog& d) {
    d.selected = 2;
    return kChangeButton;
  });
  // Windows-1252 text. The hex escape ends at 'r', which is no hex digit; before a letter from a
  // to f the literal would have to be split.
  ui.answerInput("M\xE4rz");
  then<NameListDialog>([](NameListDialog& d) {
    EXPECT_EQ(d.names[2], "M\xE4rz");
    EXPECT_EQ(d.title(), "Monate editieren");
    return kDialogOk;
  });
  EXPECT_FALSE(editMonthNames(ui, *g, windows));  // "März" was the name already
  EXPECT_EQ(beeps(), 1);

  then<NameListDialog>([](NameListDialog& d) {
    d.selected = 6;
    return kChangeButton;
  });
  ui.answerInput("Sonnabend");
  then<NameListDialog>([](NameListDialog&) { return kDialogOk; });
  EXPECT_TRUE(editWeekdayNames(ui, *g, windows));
  EXPECT_TRUE(g->isModified());
  EXPECT_EQ(g->weekdayNames()[6], "Sonnabend");
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(DefinitionDialogTest, WeekendChangesFromTheDialog) {
  then<WeekendDialog>([](WeekendDialog& d) {
    // Weekdays count from 0 for Monday, so 5 is Saturday.
    EXPECT_EQ(d.firstDay, 5);
    EXPECT_TRUE(d.secondEnabled);
    return kDialogOk;
  });
  EXPECT_FALSE(editWeekend(ui, *g, windows));
  then<WeekendDialog>([](WeekendDialog& d) {
    d.firstEnabled = false;
    return kDialogOk;
  });
  EXPECT_TRUE(editWeekend(ui, *g, windows));
  EXPECT_FALSE(g->firstWeekendEnabled());
  EXPECT_TRUE(g->isModified());
  // 1 January 2000 is a Saturday too, but also a holiday in this definition, so it would not test
  // the weekend alone.
  EXPECT_FALSE(g->isDayOffDate(g->toDayNumber(8, 1, 2000)));  // a Saturday, now a working day
}

TEST_F(DefinitionDialogTest, HolidayListNewRemoveAndEmpty) {
  auto d = plainDefinition('G');  // one holiday "unbenutzt"
  CalendarWindow& month = windows.open(*d, CalendarWindowKind::month);
  int repaints = 0;
  // Set after the window is open, so painting on opening is not counted. The one repaint expected
  // below belongs to the accepted edit as a whole, not to each button.
  month.onRepaint = [&] { ++repaints; };
  then<HolidayListDialog>([](HolidayListDialog& h) {
    EXPECT_EQ(h.selected, 0);
    return kNewButton;
  });
  // The new entry goes in at the selected place: it takes index 0 and "unbenutzt" moves to 1.
  then<HolidayListDialog>([](HolidayListDialog& h) {
    EXPECT_EQ(h.holidays.size(), 2u);
    EXPECT_EQ(h.holidays[0].name, " ");
    EXPECT_EQ(h.holidays[0].rule, HolidayRule{});
    EXPECT_EQ(h.selected, 0);
    return kChangeButton;
  });
  ui.answerInput("Neujahr");
  then<HolidayListDialog>([](HolidayListDialog& h) {
    h.selected = 1;
    return kRemoveButton;  // "unbenutzt" goes; the last entry is selected
  });
  then<HolidayListDialog>([](HolidayListDialog& h) {
    // Index 1 was removed and only 0 is left, so the selection moves back; an empty list has -1.
    EXPECT_EQ(h.selected, 0);
    EXPECT_EQ(h.holidays.size(), 1u);
    return kRemoveButton;
  });
  then<HolidayListDialog>([](HolidayListDialog& h) {
    EXPECT_TRUE(h.holidays.empty());
    EXPECT_EQ(h.selected, -1);
    return kNewButton;  // only beeps now
  });
  then<HolidayListDialog>([](HolidayListDialog&) { return kRemoveButton; });
  then<HolidayListDialog>([](HolidayListDialog&) { return kRuleButton; });
  then<HolidayListDialog>([](HolidayListDialog&) { return kDialogOk; });
  EXPECT_TRUE(editHolidays(ui, *d, windows));
  // One beep each for new, remove and rule on the empty list.
  EXPECT_EQ(beeps(), 3);
  EXPECT_TRUE(d->holidays().empty());
  EXPECT_EQ(d->header().holidayCount, 0);
  EXPECT_TRUE(d->isModified());
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(DefinitionDialogTest, CancelAndUnchangedListKeepTheDefinition) {
  then<HolidayListDialog>([](HolidayListDialog& h) {
    h.selected = 3;
    return kRemoveButton;
  });
  then<HolidayListDialog>([](HolidayListDialog&) { return kDialogCancel; });
  // A copy, taken before any script runs. The first call removes an entry and then cancels, so an
  // editor that worked directly on the definition's list would show up in the comparison below.
  const std::vector<Holiday> before = g->holidays();
  EXPECT_FALSE(editHolidays(ui, *g, windows));
  then<HolidayListDialog>([](HolidayListDialog&) { return kDialogOk; });
  EXPECT_FALSE(editHolidays(ui, *g, windows));
  EXPECT_EQ(g->holidays(), before);
  EXPECT_FALSE(g->isModified());
}

TEST_F(DefinitionDialogTest, RuleOfANewHolidayStartsAtAdvent) {
  auto d = plainDefinition('G');
  then<HolidayListDialog>([](HolidayListDialog&) { return kNewButton; });
  then<HolidayListDialog>([](HolidayListDialog&) { return kRuleButton; });
  then<RuleKindDialog>([](RuleKindDialog& k) {
    EXPECT_EQ(k.title(), "Abh\xE4ngig von ...");
    EXPECT_EQ(k.choices().size(), 5u);
    EXPECT_EQ(k.choice, RuleChoice::advent);
    return kDialogOk;
  });
  then<HolidayRuleDialog>([](HolidayRuleDialog& r) {
    EXPECT_EQ(r.caption, "Abh\xE4ngig vom 1. Advent");
    EXPECT_EQ(r.distance, "0");
    EXPECT_EQ(r.firstYear, "0");
    r.distance = "-11x";  // not a whole number: beep, shown again as typed
    return kDialogOk;
  });
  then<HolidayRuleDialog>([](HolidayRuleDialog& r) {
    EXPECT_EQ(r.distance, "-11x");
    r.distance = "-11";
    r.firstYear = "1995";
    r.dayOff = true;
    return kDialogOk;
  });
  then<HolidayListDialog>([](HolidayListDialog& h) {
    EXPECT_EQ(h.holidays[0].rule.kind, 'A');
    // A negative distance counts back: the first Sunday of Advent 2000 is 3 December, and 11 days
    // earlier is 22 November. The first year 1995 is past by then, so the rule applies.
    EXPECT_EQ(h.holidays[0].rule.value, -11);
    EXPECT_EQ(h.holidays[0].rule.firstYear, 1995);
    EXPECT_EQ(h.holidays[0].rule.dayOff, 1);
    return kDialogOk;
  });
  EXPECT_TRUE(editHolidays(ui, *d, windows));
  EXPECT_EQ(beeps(), 1);
  // Buß- und Bettag 2000: 22 November, now a day off.
  EXPECT_TRUE(d->isDayOffDate(d->toDayNumber(22, 11, 2000)));
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(DefinitionDialogTest, DateFieldsReadInACommonYear) {
  g->setCurrent(1, 6, 2000);  // a leap year: the field is still read in a common one
  auto h = plainDefinition('H');
  // dayOfYear counts from 1, and 0 means the text was refused. In a common year 24 December is 365
  // - 7 = 358; in a leap year it would be 359. For the Hebrew calendar the six months before Nisan
  // have 30 + 29 + 30 + 29 + 30 + 29 = 177 days, so 1.7. is 178.
  struct Case {
    const CalendarDefinition* definition;
    RuleChoice choice;
    const char* text;
    int dayOfYear;
  } cases[] = {
      {g.get(), RuleChoice::date, "24.12", 358},
      {g.get(), RuleChoice::date, " 24-12 ", 358},
      {g.get(), RuleChoice::date, "1.3.", 60},
      {g.get(), RuleChoice::date, "29.02", 0},
      {g.get(), RuleChoice::date, "2412", 0},
      {g.get(), RuleChoice::weekday, "8.5", 128},
      {h.get(), RuleChoice::christianDate, "24.12", 358},
      {h.get(), RuleChoice::date, "1.7.", 178},  // Nisan of a regular common year
  };
  for (const Case& c : cases)
    EXPECT_EQ(readDayOfYearField(*c.definition, c.choice, c.text), c.dayOfYear) << c.text;
  // Reading a field must not leave the definition on another date.
  EXPECT_EQ(g->currentDate(), (CalendarDate{1, 6, 2000}));
  EXPECT_EQ(dayOfYearFieldText(*g, RuleChoice::date, 358), "24.12.");
  EXPECT_EQ(dayOfYearFieldText(*h, RuleChoice::christianDate, 358), "24.12.");
  EXPECT_EQ(dayOfYearFieldText(*g, RuleChoice::date, 0), "1.1.");
}

TEST_F(DefinitionDialogTest, RuleDialogsOfEachKind) {
  auto h = plainDefinition('H');
  // The rule's values start with day off, first year, last year, kind and value, and end with the
  // weekday.
  Holiday christmas{{1, 0, 0, 'D', 358, {}, 0}, "Weihnachten"};
  // Kind 'D' holds a day of the Western year, so the Hebrew calendar offers it as a Christian
  // date; its own dates have kind 'H'.
  EXPECT_EQ(preselectedRuleChoice(*h, christmas.rule), RuleChoice::christianDate);
  EXPECT_EQ(preselectedRuleChoice(*g, christmas.rule), RuleChoice::date);
  EXPECT_EQ(preselectedRuleChoice(*h, HolidayRule{0, 0, 0, 'H', 1, {}, 0}), RuleChoice::date);

  // Each case opens the dialog for the same holiday under some choice, fills it in and compares
  // the whole rule, so values that were not typed are checked as well.
  struct Case {
    const CalendarDefinition* definition;
    RuleChoice choice;
    const char* caption;
    std::function<void(HolidayRuleDialog&)> fill;
    HolidayRule expected;
  } cases[] = {
      {g.get(), RuleChoice::easter, "Feiertag abg. v. Ostersonntag",
       [](HolidayRuleDialog& r) { r.distance = "49"; }, {1, 0, 0, 'O', 49, {}, 0}},
      {g.get(), RuleChoice::date, "Feiertag an festem Datum",
       [](HolidayRuleDialog& r) {
         EXPECT_EQ(r.date, "24.12.");
         // 273 days lie before October in a common year, so 3 October is day 276.
         r.date = "3.10.";
         r.firstYear = "1990";
       },
       {1, 1990, 0, 'D', 276, {}, 0}},
      {g.get(), RuleChoice::weekday, "Feiertag an festem Wochentag ab Datum",
       [](HolidayRuleDialog& r) {
         // The old rule is no weekday rule, so its day 358 is not offered here and the date starts
         // at 1 January.
         EXPECT_EQ(r.date, "1.1.");
         EXPECT_EQ(r.weekdayNames.size(), 7u);
         r.date = "8.5";
         r.weekday = 6;
         r.dayOff = false;
       },
       {0, 0, 0, 'W', 128, {}, 6}},
      {g.get(), RuleChoice::leapDay, "Anzeige in Schaltjahren am Schalttag",
       [](HolidayRuleDialog& r) { EXPECT_EQ(r.fieldLabel(), ""); }, {1, 0, 0, 'S', 358, {}, 0}},
      {h.get(), RuleChoice::leapDay, "Anzeige in Schaltjahren im Schaltmonat",
       [](HolidayRuleDialog& r) {
         // The Hebrew leap rule asks for a day; the Gregorian one above has no field and keeps the
         // old value 358.
         EXPECT_EQ(r.fieldLabel(), "&Tag:");
         r.leapDay = "14";
       },
       {1, 0, 0, 'S', 14, {}, 0}},
      {h.get(), RuleChoice::christianDate, "Feiertag an festem Datum d. chr. Kal.",
       [](HolidayRuleDialog& r) {
         EXPECT_EQ(r.date, "24.12.");
         r.lastYear = "6000";
       },
       {1, 0, 6000, 'D', 358, {}, 0}},
      {h.get(), RuleChoice::date, "Feiertag an festem Datum",
       [](HolidayRuleDialog& r) { r.date = "15.7"; }, {1, 0, 0, 'H', 192, {}, 0}},
  };
  for (const Case& c : cases) {
    HolidayRuleDialog dialog = makeRuleDialog(*c.definition, christmas, c.choice);
    EXPECT_EQ(dialog.caption, c.caption);
    EXPECT_EQ(dialog.name, "Weihnachten");
    c.fill(dialog);
    // Starts as the old rule because readRuleDialog changes it in place.
    HolidayRule rule = christmas.rule;
    ASSERT_TRUE(readRuleDialog(*c.definition, dialog, rule)) << c.caption;
    EXPECT_EQ(rule, c.expected) << c.caption;
  }

  HolidayRuleDialog bad = makeRuleDialog(*g, christmas, RuleChoice::date);
  bad.date = "29.02";
  HolidayRule rule = christmas.rule;
  bool dateInvalid = false;
  // A refused dialog leaves the rule as it was; the optional flag tells a bad date from another
  // bad field.
  EXPECT_FALSE(readRuleDialog(*g, bad, rule, &dateInvalid));
  EXPECT_TRUE(dateInvalid);
  EXPECT_EQ(rule, christmas.rule);
  bad = makeRuleDialog(*g, christmas, RuleChoice::date);
  bad.firstYear = "40000";
  // dateInvalid is still true from the call above, so this call itself has to set it to false.
  EXPECT_FALSE(readRuleDialog(*g, bad, rule, &dateInvalid));
  EXPECT_FALSE(dateInvalid);
}

TEST_F(DefinitionDialogTest, BadDateInARuleDialogShowsTheErrorAndAsksAgain) {
  Holiday holiday{{1, 0, 0, 'D', 358, {}, 0}, "Weihnachten"};
  then<RuleKindDialog>([](RuleKindDialog&) { return kDialogOk; });
  then<HolidayRuleDialog>([](HolidayRuleDialog& r) {
    r.date = "29.02";
    return kDialogOk;
  });
  // Besides the beep, a bad date brings up a message box, which needs its own answer between the
  // two dialogs.
  ui.answer(MessageAnswer::ok);
  then<HolidayRuleDialog>([](HolidayRuleDialog& r) {
    EXPECT_EQ(r.date, "29.02");
    return kDialogCancel;
  });
  EXPECT_FALSE(editHolidayRule(ui, *g, holiday));
  EXPECT_EQ(holiday.rule.value, 358);
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{"Datum ung\xFCltig!"}));
  EXPECT_EQ(beeps(), 1);
}

}  // namespace
}  // namespace q4
