/*
 * Checks the way from a menu command to a stored recurrence rule. A dialog is filled from the
 * focused appointment's rule, the main calendar and the appointment's date; its input is checked,
 * and refused input brings the dialog back until it passes or is cancelled. The resulting rule is
 * then written to the target appointments. The tests call these steps singly or run the whole
 * command through the fixture, which shares one German calendar set to 10 June 2023, a scripted
 * user interface and a fake window with three blank rules. Scripted answers must be queued before
 * the command runs, in the order in which it asks.
 */
#include "recurrence/set_rule.h"

#include <gtest/gtest.h>

#include "recurrence/recurrence_texts.h"
#include "rule_test_calendars.h"
#include "scripted_ui.h"

namespace q4 {
namespace {

using testing::greg;
using testing::ScriptedUi;
using testing::testRule;

// An appointment window of a few rules; the selection and failing writes are chosen per test.
class FakeRuleWindow : public RuleTargetWindow {
 public:
  std::optional<RecurrenceRule> focusedRule() const override {
    if (focused < 0) return std::nullopt;
    return rules[focused];
  }
  std::optional<DayNumber> focusedDate() const override { return date; }
  // A selection takes precedence over the focus. With neither, the list is empty and nothing would
  // be written.
  std::vector<int> ruleTargets() const override {
    if (!selected.empty()) return selected;
    if (focused >= 0) return {focused};
    return {};
  }
  RecurrenceRule ruleOf(int target) const override { return rules[target]; }
  bool storeRule(int target, const RecurrenceRule& rule) override {
    // The refusal comes before the rule is changed or the target recorded, so written lists
    // successful writes only.
    if (target == failingTarget) return false;
    rules[target] = rule;
    written.push_back(target);
    return true;
  }

  std::vector<RecurrenceRule> rules;
  int focused = 0;
  std::vector<int> selected;
  int failingTarget = -1;
  std::vector<int> written;
  std::optional<DayNumber> date;
};

class SetRuleTest : public ::testing::Test {
 protected:
  SetRuleTest() {
    // The list takes over the definition; main is just a pointer into it, for tests that move the
    // current date or read the holidays.
    main = &calendars.addCalendar(testing::germanDefinition(clock));
    main->setCurrentDayNumber(greg(10, 6, 2023));
    window.rules = {RecurrenceRule{}, RecurrenceRule{}, RecurrenceRule{}};
  }
  void run(int kind) { setRule(ui, kind, window, calendars, dateInput); }

  FixedClock clock{greg(10, 6, 2023)};
  CalendarList calendars;
  CalendarDefinition* main = nullptr;
  ScriptedUi ui;
  FakeRuleWindow window;
  // Stands in for the date entry: it records what it was asked and returns nextDate, which stays
  // empty, as if no date were given, until a test sets it.
  DateInput dateInput = [this](Ui&, const std::string& title, DayNumber preset) -> std::optional<DayNumber> {
    dateTitles.push_back(title);
    datePresets.push_back(preset);
    return nextDate;
  };
  std::vector<std::string> dateTitles;
  std::vector<DayNumber> datePresets;
  std::optional<DayNumber> nextDate;
};

TEST_F(SetRuleTest, MenuCommandsNameTheirKinds) {
  // The menu order is not the order of the kinds: command 157 is index 2 and gives kind 6, while
  // 158 gives kind 5. Kind 4 has no command of its own because it is reached through the dialog of
  // kind 3. An id past the end, 163, gives 0.
  const int expected[] = {1, 3, 6, 5, 7, 8, 9, 10};
  for (int id = 155; id <= 162; ++id) EXPECT_EQ(ruleKindOfMenuCommand(id), expected[id - 155]) << id;
  EXPECT_EQ(ruleKindOfMenuCommand(163), 0);
}

TEST_F(SetRuleTest, DialogIsPrefilledFromARuleOfItsKind) {
  // The arguments are kind 8, interval 2, weekday 4, an unused third parameter, holiday handling 1
  // and 5 repetitions left.
  RecurrenceRule r = testRule(8, 2, 4, 0, 1, 5);
  auto weekly = makeRuleDialog(8, r, *main);
  auto& w = dynamic_cast<WeeklyRuleDialog&>(*weekly);
  EXPECT_EQ(w.dialogId(), 141);
  EXPECT_EQ(w.count, "5");
  EXPECT_FALSE(w.unlimited);
  EXPECT_EQ(w.holidayHandling, 1);
  EXPECT_EQ(w.interval, "2");
  EXPECT_EQ(w.weekday.names.size(), 7u);
  EXPECT_EQ(w.weekday.selected, 4);

  auto monthly = makeRuleDialog(3, testRule(4, 2, -3, 0, -1, -1), *main);
  auto& m = dynamic_cast<MonthlyDateRuleDialog&>(*monthly);
  EXPECT_TRUE(m.workingDay);  // kind 4 shares the dialog and selects its radio button
  EXPECT_EQ(m.interval, "2");
  EXPECT_EQ(m.day, "-3");
  // An unlimited rule keeps its count of -1 in the text field; the check box alone says that the
  // field does not matter.
  EXPECT_EQ(m.count, "-1");
  EXPECT_TRUE(m.unlimited);
  EXPECT_EQ(m.holidayHandling, -1);
}

TEST_F(SetRuleTest, DialogOfAnotherKindStartsEmpty) {
  // Handling 7 and count 0 are deliberately unlike the defaults, so a value carried over from the
  // weekly rule into another kind's dialog would be noticed.
  RecurrenceRule r = testRule(8, 2, 4, 0, 7, 0);
  auto daily = makeRuleDialog(1, r, *main);
  auto& d = dynamic_cast<DailyRuleDialog&>(*daily);
  EXPECT_EQ(d.interval, "");
  EXPECT_FALSE(d.workingDays);
  EXPECT_TRUE(d.unlimited);  // a used-up count shows "unbegrenzt"
  EXPECT_EQ(d.holidayHandling, 0);

  auto yearly = makeRuleDialog(7, r, *main);
  auto& y = dynamic_cast<YearlyRuleDialog&>(*yearly);
  EXPECT_EQ(y.interval, "1");
  EXPECT_EQ(y.date, greg(10, 6, 2023));
  EXPECT_EQ(y.dateLabel, "10. 6.");

  // 10 June 2023 is a Saturday, index 5, yet entry 0 is selected: without an appointment date the
  // weekday is not taken from the calendar's current date, unlike the date of the yearly dialog
  // above.
  auto weekdays = makeRuleDialog(6, r, *main);
  EXPECT_EQ(dynamic_cast<MonthlyWeekdayRuleDialog&>(*weekdays).weekday.selected, 0);
}

// A dialog of another kind than the rule proposes the appointment's own date, not today's: Ok
// on a birthday of Sunday 3 March stores "every year on 3.3.".
TEST_F(SetRuleTest, DialogOfAnotherKindProposesTheAppointmentsDate) {
  const DayNumber birthday = greg(3, 3, 2024);
  // Weekdays count from Monday = 0, so Sunday is 6.
  const int sunday = 6;
  auto yearly = makeRuleDialog(7, RecurrenceRule{}, *main, birthday);
  EXPECT_EQ(dynamic_cast<YearlyRuleDialog&>(*yearly).date, birthday);
  // Day and month are each padded to two places with a blank, which keeps the label's width the
  // same as for "24.12.".
  EXPECT_EQ(dynamic_cast<YearlyRuleDialog&>(*yearly).dateLabel, " 3. 3.");
  EXPECT_EQ(dynamic_cast<MonthlyDateRuleDialog&>(*makeRuleDialog(3, {}, *main, birthday)).day, "3");
  EXPECT_EQ(dynamic_cast<DateWeekdayRuleDialog&>(*makeRuleDialog(9, {}, *main, birthday)).day, "3");
  EXPECT_EQ(dynamic_cast<DateWeekdayRuleDialog&>(*makeRuleDialog(9, {}, *main, birthday)).weekday.selected, sunday);
  EXPECT_EQ(dynamic_cast<WeeklyRuleDialog&>(*makeRuleDialog(8, {}, *main, birthday)).weekday.selected, sunday);
  EXPECT_EQ(dynamic_cast<MonthlyWeekRuleDialog&>(*makeRuleDialog(5, {}, *main, birthday)).weekday.selected, sunday);
  EXPECT_EQ(dynamic_cast<MonthlyWeekdayRuleDialog&>(*makeRuleDialog(6, {}, *main, birthday)).weekday.selected,
            sunday);
  // A rule of the dialog's own kind still shows its own values.
  auto weekly = makeRuleDialog(8, testRule(8, 1, 2), *main, birthday);
  EXPECT_EQ(dynamic_cast<WeeklyRuleDialog&>(*weekly).weekday.selected, 2);

  // The whole command hands the window's focused date to the dialog. Ok on the untouched dialog
  // must pass the checks and store day 3 in a and month 3 in b.
  window.date = birthday;
  ui.answerDialogAs<YearlyRuleDialog>([](YearlyRuleDialog&) { return kDialogOk; });
  run(7);
  EXPECT_EQ(window.rules[0].recurrenceKind, 7);
  EXPECT_EQ(window.rules[0].a, 3);
  EXPECT_EQ(window.rules[0].b, 3);
}

TEST_F(SetRuleTest, YearlyDialogShowsTheRulesDayInAYearThatHasIt) {
  // For kind 7, a is the day, b the month and c the interval in years, so this rule means every
  // year on 29 February. The year is looked for around the calendar's current date, which the test
  // moves.
  auto yearly = makeRuleDialog(7, testRule(7, 29, 2, 1), *main);
  auto& y = dynamic_cast<YearlyRuleDialog&>(*yearly);
  EXPECT_EQ(y.date, greg(29, 2, 2024));  // 2023 has none, the year after has
  EXPECT_EQ(y.dateLabel, "29. 2.");
  main->setCurrentDayNumber(greg(1, 1, 2025));  // neither 2025 nor 2026: the year before
  auto later = makeRuleDialog(7, testRule(7, 29, 2, 1), *main);
  EXPECT_EQ(dynamic_cast<YearlyRuleDialog&>(*later).date, greg(29, 2, 2024));
  main->setCurrentDayNumber(greg(1, 1, 2399));  // none of 2398..2400: the current date
  auto last = makeRuleDialog(7, testRule(7, 29, 2, 1), *main);
  EXPECT_EQ(dynamic_cast<YearlyRuleDialog&>(*last).date, greg(1, 1, 2399));
}

TEST_F(SetRuleTest, ChecksRunInOrderWithTheirMessages) {
  struct CheckCase {
    const char* what;
    // The function gets the base type and casts to the dialog of its kind. The casts are to
    // references, so a case paired with the wrong kind throws std::bad_cast instead of passing
    // unnoticed.
    std::function<void(RuleDialogData&)> fill;
    int kind;
    bool passed;
    std::string message;
  };
  auto daily = [](const char* count, const char* n, bool unlimited = false) {
    // The inner function is called after the outer one has returned, so it must capture the
    // arguments by value; a reference to them would dangle.
    return [=](RuleDialogData& d) {
      d.count = count;
      d.unlimited = unlimited;
      dynamic_cast<DailyRuleDialog&>(d).interval = n;
    };
  };
  auto monthly = [](const char* day) {
    return [=](RuleDialogData& d) {
      d.unlimited = true;
      auto& m = dynamic_cast<MonthlyDateRuleDialog&>(d);
      m.interval = "1";
      m.day = day;
    };
  };
  auto week = [](const char* w) {
    return [=](RuleDialogData& d) {
      d.unlimited = true;
      auto& m = dynamic_cast<MonthlyWeekRuleDialog&>(d);
      m.interval = "1";
      m.week = w;
    };
  };
  auto dateWeekday = [](const char* day) {
    return [=](RuleDialogData& d) {
      d.unlimited = true;
      dynamic_cast<DateWeekdayRuleDialog&>(d).day = day;
    };
  };
  auto holiday = [](const char* shift) {
    return [=](RuleDialogData& d) {
      d.unlimited = true;
      dynamic_cast<HolidayShiftRuleDialog&>(d).shift = shift;
    };
  };
  // Most rows sit on a limit: a count of 1000 is refused, day 37 fails and -36 passes, week 6
  // fails and -5 passes, shift 100 fails and -99 passes. The first row has both a bad count and a
  // bad interval, and the message shows which is checked first. An empty message with passed false
  // means the input is refused silently, as for day 0 in kind 3; kind 9 does report its 0.
  const CheckCase cases[] = {
      {"count first", daily("1000", "0"), 1, false, texts::kBadCount151},
      {"count not a number", daily("zwei", "1"), 1, false, texts::kBadCount151},
      {"count 0 is fine", daily("0", "1"), 1, true, ""},
      {"unlimited skips the count", daily("zwei", "1", true), 1, true, ""},
      {"interval 0", daily("3", "0"), 1, false, texts::kBadInterval152},
      {"interval empty", daily("3", ""), 1, false, texts::kBadInterval152},
      {"interval 999", daily(" 3 ", "999"), 1, true, ""},
      {"day 37", monthly("37"), 3, false, texts::kBadDay153},
      {"day -36", monthly("-36"), 3, true, ""},
      {"day 0 silently", monthly("0"), 3, false, ""},
      {"week 6", week("6"), 5, false, texts::kBadWeek154},
      {"week -5", week("-5"), 5, true, ""},
      {"week 0 silently", week("0"), 5, false, ""},
      {"date 0 of kind 9 has its message", dateWeekday("0"), 9, false, texts::kBadDay153},
      {"date 36 of kind 9", dateWeekday("36"), 9, true, ""},
      {"shift 100", holiday("100"), 10, false, texts::kBadShift155},
      {"shift -99", holiday("-99"), 10, true, ""},
      {"shift 0", holiday("0"), 10, true, ""},
  };
  for (const CheckCase& c : cases) {
    // A fresh dialog for each row keeps input from an earlier row out of the next one. Fields the
    // row does not fill keep their proposed values, which therefore have to be valid.
    auto dialog = makeRuleDialog(c.kind, RecurrenceRule{}, *main);
    c.fill(*dialog);
    RuleDialogCheck check = checkRuleDialog(*dialog);
    EXPECT_EQ(check.passed, c.passed) << c.what;
    EXPECT_EQ(check.message, c.message) << c.what;
  }
}

TEST_F(SetRuleTest, RefusedInputComesBackAndTheFixedRuleIsApplied) {
  // A macro start set beforehand shows whether the command keeps it when it replaces the rest of
  // the rule.
  window.rules[0].macroStart = greg(1, 6, 2023);
  ui.answerDialogAs<WeeklyRuleDialog>([](WeeklyRuleDialog& d) {
      d.count = "3";
      d.unlimited = false;
      d.interval = "0";
      d.weekday.selected = 2;
      d.holidayHandling = 1;
      return kDialogOk;
    })
      .answer(MessageAnswer::ok)
      .answerDialogAs<WeeklyRuleDialog>([](WeeklyRuleDialog& d) {
        // The second showing has to hold what was typed, not the values of the stored rule, so
        // that only the wrong interval needs correcting.
        EXPECT_EQ(d.count, "3");
        EXPECT_EQ(d.interval, "0");
        EXPECT_EQ(d.weekday.selected, 2);
        d.interval = "2";
        return kDialogOk;
      });
  run(8);
  // An unused answer would mean that the dialog did not come back or that no message was shown.
  EXPECT_TRUE(ui.exhausted());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0], texts::kBadInterval152);
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  RecurrenceRule expected = testRule(8, 2, 2, 0, 1, 3);
  expected.macroStart = greg(1, 6, 2023);  // kept from the appointment
  EXPECT_EQ(window.rules[0], expected);
}

TEST_F(SetRuleTest, ZeroDayReopensWithoutAMessage) {
  // No answer for a message is queued between the two dialogs. The second dialog proves the
  // reopening, and its Cancel leaves the appointment unwritten.
  ui.answerDialogAs<MonthlyDateRuleDialog>([](MonthlyDateRuleDialog& d) {
      d.unlimited = true;
      d.interval = "1";
      d.day = "0";
      return kDialogOk;
    })
      .answerDialogAs<MonthlyDateRuleDialog>([](MonthlyDateRuleDialog&) { return kDialogCancel; });
  run(3);
  EXPECT_TRUE(ui.exhausted());
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(window.written.empty());
}

TEST_F(SetRuleTest, YearlyRuleTakesTheChangedDate) {
  // The button for changing the date ends the dialog with its own result. The command then asks
  // for a date, proposing the current 10 June 2023, and shows the dialog again with the new date
  // in its label.
  nextDate = greg(24, 12, 2023);
  ui.answerDialogAs<YearlyRuleDialog>([](YearlyRuleDialog&) { return kDialogChangeDate; })
      .answerDialogAs<YearlyRuleDialog>([](YearlyRuleDialog& d) {
        EXPECT_EQ(d.dateLabel, "24.12.");
        d.unlimited = true;
        return kDialogOk;
      });
  run(7);
  EXPECT_EQ(dateTitles, std::vector<std::string>{texts::kEnterDate});
  EXPECT_EQ(datePresets, std::vector<DayNumber>{greg(10, 6, 2023)});
  // 24 December gives a = 24 and b = 12, with the proposed interval of 1 in c. The year 2023 is
  // not stored.
  EXPECT_EQ(window.rules[0], testRule(7, 24, 12, 1));
}

TEST_F(SetRuleTest, HolidayRuleCopiesTheChosenHolidayWithItsShift) {
  ui.answerDialogAs<HolidayShiftRuleDialog>([](HolidayShiftRuleDialog& d) {
    EXPECT_EQ(d.holiday.names.size(), 5u);
    EXPECT_EQ(d.holiday.selected, 0);
    d.holiday.selected = 2;  // Ostermontag
    d.shift = "-3";
    d.unlimited = true;
    return kDialogOk;
  });
  // Set to show the contrast with the other kinds: a holiday's bytes run from rule byte 6 to the
  // end and so cover the macro start, which leaves no room to keep it.
  window.rules[0].macroStart = greg(1, 6, 2023);
  run(10);
  const RecurrenceRule& r = window.rules[0];
  EXPECT_EQ(r, testing::holidayKindRule(main->holidays()[2].rule, -3));  // no macro start kept
  // Reopening has to find the holiday again from the bytes in the rule, although its first-year
  // bytes now hold the shift.
  auto again = makeRuleDialog(10, r, *main);
  auto& h = dynamic_cast<HolidayShiftRuleDialog&>(*again);
  EXPECT_EQ(h.holiday.selected, 2);
  EXPECT_EQ(h.shift, "-3");
  RecurrenceRule otherCalendar = r;
  // The same holiday bytes under another calendar letter are not matched against this calendar, so
  // the selection falls back to the first entry.
  otherCalendar.calendarLetter = 'J';
  EXPECT_EQ(dynamic_cast<HolidayShiftRuleDialog&>(*makeRuleDialog(10, otherCalendar, *main)).holiday.selected, 0);
}

TEST_F(SetRuleTest, NoRuleButtonClearsTheRuleButKeepsTheMacroStart) {
  window.rules[0] = testRule(1, 2);
  window.rules[0].macroStart = greg(1, 6, 2023);
  ui.answerDialogAs<DailyRuleDialog>([](DailyRuleDialog& d) {
    EXPECT_EQ(d.interval, "2");
    return kDialogNoRule;
  });
  run(1);
  // Apart from the calendar letter and the macro start, the result equals a newly constructed
  // rule, so the interval 2 is gone too.
  RecurrenceRule expected;
  expected.calendarLetter = 'G';
  expected.macroStart = greg(1, 6, 2023);
  EXPECT_EQ(window.rules[0], expected);
}

TEST_F(SetRuleTest, NothingHappensWithoutAFocusedAppointment) {
  window.focused = -1;
  run(1);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(SetRuleTest, ApplyRuleWritesTheSelectionInOrderAndStopsAtTheFirstFailure) {
  // Target 0 starts with a holiday rule and the others with ordinary ones, because the kind of the
  // old rule decides where the macro start comes from.
  window.rules[0] = testing::holidayKindRule(main->holidays()[2].rule, 1);
  window.rules[1].macroStart = greg(1, 1, 2023);
  window.rules[2].macroStart = greg(2, 2, 2023);
  window.selected = {0, 1, 2};
  // The letter 'X' belongs to no calendar used here. The written rules must carry the main
  // calendar's 'G' instead.
  RecurrenceRule rule = testRule(1, 3, 0, 0, 0, 4, 'X');
  rule.macroStart = greg(9, 9, 2023);
  window.failingTarget = 2;
  EXPECT_FALSE(applyRule(rule, window, calendars));
  // Targets 0 and 1 were written before target 2 failed and are not rolled back.
  EXPECT_EQ(window.written, (std::vector<int>{0, 1}));
  EXPECT_EQ(window.rules[0].calendarLetter, 'G');
  EXPECT_EQ(window.rules[0].macroStart, greg(9, 9, 2023));  // the old rule was a holiday rule
  EXPECT_EQ(window.rules[1].macroStart, greg(1, 1, 2023));
  EXPECT_EQ(window.rules[2].macroStart, greg(2, 2, 2023));  // not written
  // A repeated call does not resume at the failed target; it writes all three again from the
  // start.
  window.failingTarget = -1;
  window.written.clear();
  EXPECT_TRUE(applyRule(rule, window, calendars));
  EXPECT_EQ(window.written, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace q4
