/*
 * Puts a recurrence rule on appointments by way of a dialog. setRule takes the focused
 * appointment's rule, has makeRuleDialog unfold it into control values and shows that dialog until
 * an answer ends the loop; after a passed check buildRule folds the values back into a rule, and
 * applyRule writes it to the targets. makeRuleDialog and buildRule mirror each other: the field a,
 * b or c that one reads for a kind has to be the one the other writes. Both take weekday names or
 * holidays by index from the main calendar, so both need the same calendar.
 */
#include "recurrence/set_rule.h"

#include <string>

#include "platform/dialog_fields.h"
#include "recurrence/recurrence_texts.h"

namespace q4 {

namespace {

std::string num(int v) { return std::to_string(v); }

// The rule's weekday, or else the proposed one (the first without a proposal).
NameChoice weekdayChoice(const CalendarDefinition& main, bool fromRule, int weekday, int proposed) {
  // Starts on the first name, or on -1 when the calendar has no weekday names. An index outside
  // the list, such as the -1 that stands for no proposal, leaves that start value in place.
  NameChoice c{main.weekdayNames(), main.weekdayNames().empty() ? -1 : 0};
  const int chosen = fromRule ? weekday : proposed;
  if (chosen >= 0 && chosen < static_cast<int>(c.names.size())) c.selected = chosen;
  return c;
}

// A holiday is known within a rule by its bytes 5 to 10.
bool sameHolidayBytes(const HolidayRule& holiday, const RuleHolidayBytes& inRule) {
  // The shift sits in bytes 1 and 2 of the rule's copy, where the calendar's holiday has its
  // firstYear. Starting at byte 5 keeps that difference out of the comparison, so the same holiday
  // is found whatever its shift.
  auto bytes = encodeHolidayRule(holiday);
  return std::equal(bytes.begin() + 5, bytes.end(), inRule.begin() + 5);
}

// Leaves the year out of the label, since a yearly rule stores just the day and month.
std::string dayAndMonthLabel(const CalendarSystem& cal, DayNumber date) {
  CalendarDate d = cal.fromDayNumber(date);
  DateTextParts parts = formatDateParts(d.day, d.month, d.year);
  return parts.day + "." + parts.month + ".";
}

// The yearly dialog shows the rule's day and month in the current year, or one year later, or
// else one year earlier, where that date exists; for other rules the proposed date.
DayNumber yearlyDialogDate(const RecurrenceRule& rule, const CalendarDefinition& main, DayNumber proposed) {
  DayNumber current = main.currentDayNumber();
  if (rule.recurrenceKind != kRuleYearly) return proposed;
  int year = main.currentDate().year;
  // The order decides which year wins. In the Gregorian calendar a rule for 29 February shows 2024
  // when the current year is 2023 (one year later) and also when it is 2025 (one year earlier). In
  // 2026 none of the three years has the date, and the current day is returned. An empty result of
  // addYears is skipped.
  for (std::optional<int> y : {std::optional<int>(year), main.addYears(1, year), main.addYears(-1, year)})
    if (y && main.isDateValid(rule.a, rule.b, *y)) return main.toDayNumber(rule.a, rule.b, *y);
  return current;
}

}  // namespace

// Kinds 2 and 4 have no command of their own: their dialogs open through kinds 1 and 3, and a
// radio button switches over. The 0 for other ids makes makeRuleDialog return null, so setRule
// then does nothing.
int ruleKindOfMenuCommand(int commandId) {
  switch (commandId) {
    case 155: return kRuleDays;
    case 156: return kRuleMonthDay;
    case 157: return kRuleMonthWeekday;
    case 158: return kRuleMonthWeek;
    case 159: return kRuleYearly;
    case 160: return kRuleWeekly;
    case 161: return kRuleDateWeekday;
    case 162: return kRuleHoliday;
    default: return 0;
  }
}

std::unique_ptr<RuleDialogData> makeRuleDialog(int kind, const RecurrenceRule& r, const CalendarDefinition& main,
                                               std::optional<DayNumber> date) {
  const int has = r.recurrenceKind;
  // Without a date the current day still serves the yearly dialog, while the weekday and day
  // proposals below stay at -1 and empty.
  const DayNumber proposed = date.value_or(main.currentDayNumber());
  const CalendarDate parts = main.fromDayNumber(proposed);
  const int proposedWeekday = date ? main.weekday(parts.day, parts.month, parts.year) : -1;
  const std::string proposedDay = date ? num(parts.day) : std::string();
  // The default -1 can't equal a stored kind, which is unsigned, so a single argument compares
  // with one kind only.
  auto same = [&](int k1, int k2 = -1) { return has == k1 || has == k2; };
  std::unique_ptr<RuleDialogData> dialog;
  switch (kind) {
    case kRuleDays:
    case kRuleWorkingDays: {
      auto d = std::make_unique<DailyRuleDialog>();
      d->workingDays = kind == kRuleWorkingDays;
      if (same(kRuleDays, kRuleWorkingDays)) {
        // The existing rule overrides the requested kind within the family: command 155 asks for
        // kind 1, but a focused rule of kind 2 opens with working days chosen and its own
        // interval.
        d->workingDays = has == kRuleWorkingDays;
        d->interval = num(r.a);
      }
      dialog = std::move(d);
      break;
    }
    case kRuleMonthDay:
    case kRuleMonthWorkingDay: {
      auto d = std::make_unique<MonthlyDateRuleDialog>();
      d->workingDay = kind == kRuleMonthWorkingDay;
      if (same(kRuleMonthDay, kRuleMonthWorkingDay)) {
        d->workingDay = has == kRuleMonthWorkingDay;
        d->interval = num(r.a);
        d->day = num(r.b);
      } else {
        d->day = proposedDay;
      }
      dialog = std::move(d);
      break;
    }
    case kRuleMonthWeek: {
      auto d = std::make_unique<MonthlyWeekRuleDialog>();
      if (same(kind)) {
        d->interval = num(r.a);
        d->week = num(r.b);
      }
      d->weekday = weekdayChoice(main, same(kind), r.c, proposedWeekday);
      dialog = std::move(d);
      break;
    }
    case kRuleMonthWeekday: {
      auto d = std::make_unique<MonthlyWeekdayRuleDialog>();
      if (same(kind)) {
        d->interval = num(r.a);
        d->number = num(r.b);
      }
      d->weekday = weekdayChoice(main, same(kind), r.c, proposedWeekday);
      dialog = std::move(d);
      break;
    }
    case kRuleYearly: {
      auto d = std::make_unique<YearlyRuleDialog>();
      // The yearly interval is kept in c, because a and b hold the day and month; the other kinds
      // with an interval keep it in a.
      d->interval = same(kind) ? num(r.c) : "1";
      d->date = yearlyDialogDate(r, main, proposed);
      d->dateLabel = dayAndMonthLabel(main, d->date);
      dialog = std::move(d);
      break;
    }
    case kRuleWeekly: {
      auto d = std::make_unique<WeeklyRuleDialog>();
      if (same(kind)) d->interval = num(r.a);
      d->weekday = weekdayChoice(main, same(kind), r.b, proposedWeekday);
      dialog = std::move(d);
      break;
    }
    case kRuleDateWeekday: {
      auto d = std::make_unique<DateWeekdayRuleDialog>();
      d->day = same(kind) ? num(r.a) : proposedDay;
      d->weekday = weekdayChoice(main, same(kind), r.b, proposedWeekday);
      dialog = std::move(d);
      break;
    }
    case kRuleHoliday: {
      auto d = std::make_unique<HolidayShiftRuleDialog>();
      for (const Holiday& h : main.holidays()) d->holiday.names.push_back(h.name);
      // The first holiday is preselected and stays so when the search below finds no match or
      // doesn't run.
      d->holiday.selected = d->holiday.names.empty() ? -1 : 0;
      if (same(kind)) {
        // The shift is taken over even if the calendar letter differs; only the search for the
        // holiday depends on the letter.
        d->shift = num(ruleHolidayShift(r));
        // The holiday is looked for only in a rule made in a calendar of the main calendar's type.
        if (r.calendarLetter == main.typeLetter()) {
          RuleHolidayBytes inRule = ruleHolidayBytes(r);
          // The first match wins, so among holidays equal in the compared bytes the earliest in
          // the list is chosen.
          for (std::size_t i = 0; i < main.holidays().size(); ++i)
            if (sameHolidayBytes(main.holidays()[i].rule, inRule)) {
              d->holiday.selected = static_cast<int>(i);
              break;
            }
        }
      }
      dialog = std::move(d);
      break;
    }
    default: return nullptr;
  }
  dialog->count = num(r.remainingCount);
  // Both -1 and 0 open as unlimited. That covers an appointment without a rule, whose default
  // count is 0.
  dialog->unlimited = r.remainingCount < 1;
  // Reduces any other stored value to 0, so that it matches one of the three radio buttons.
  dialog->holidayHandling = r.holidayHandling == -1 ? -1 : r.holidayHandling == 1 ? 1 : 0;
  return dialog;
}

// Expects a dialog that has passed checkRuleDialog, because it tests no range itself. macroStart
// keeps its default here; for kinds 1 to 9 applyRule fills it in for each appointment.
RecurrenceRule buildRule(const RuleDialogData& dialog, const CalendarDefinition& main) {
  RecurrenceRule r;
  r.recurrenceKind = static_cast<std::uint8_t>(dialog.ruleKind());
  r.calendarLetter = main.typeLetter();
  r.holidayHandling = static_cast<std::int16_t>(dialog.holidayHandling);
  // -1 is the stored form of unlimited and stays when the count isn't read.
  int count = -1;
  if (!dialog.unlimited) readEditNumber(dialog.count, count);
  r.remainingCount = static_cast<std::int16_t>(count);
  // The checked edits lie between -99 and 999, so narrowing to 16 bits loses nothing.
  auto value = [](const std::string& text) {
    int v = 0;
    readEditNumber(text, v);
    return static_cast<std::int16_t>(v);
  };
  // A combo box without a choice (-1) becomes index 0, the first weekday.
  auto chosen = [](const NameChoice& c) { return static_cast<std::int16_t>(c.selected < 0 ? 0 : c.selected); };
  if (auto* d = dynamic_cast<const DailyRuleDialog*>(&dialog)) {
    r.a = value(d->interval);
  } else if (auto* d = dynamic_cast<const MonthlyDateRuleDialog*>(&dialog)) {
    r.a = value(d->interval);
    r.b = value(d->day);
  } else if (auto* d = dynamic_cast<const MonthlyWeekRuleDialog*>(&dialog)) {
    r.a = value(d->interval);
    r.b = value(d->week);
    r.c = chosen(d->weekday);
  } else if (auto* d = dynamic_cast<const MonthlyWeekdayRuleDialog*>(&dialog)) {
    r.a = value(d->interval);
    r.b = value(d->number);
    r.c = chosen(d->weekday);
  } else if (auto* d = dynamic_cast<const YearlyRuleDialog*>(&dialog)) {
    // The day and month come from the date itself, not from the label, so whoever changes the date
    // must renew the label too, as setRule does.
    CalendarDate date = main.fromDayNumber(d->date);
    r.a = date.day;
    r.b = date.month;
    r.c = value(d->interval);
  } else if (auto* d = dynamic_cast<const WeeklyRuleDialog*>(&dialog)) {
    r.a = value(d->interval);
    r.b = chosen(d->weekday);
  } else if (auto* d = dynamic_cast<const DateWeekdayRuleDialog*>(&dialog)) {
    r.a = value(d->day);
    r.b = chosen(d->weekday);
  } else if (auto* d = dynamic_cast<const HolidayShiftRuleDialog*>(&dialog)) {
    RuleHolidayBytes holiday{};
    int i = d->holiday.selected;
    // The index may be -1 when the calendar has no holidays, so it is tested before the list is
    // accessed.
    if (i >= 0 && i < static_cast<int>(main.holidays().size())) {
      auto bytes = encodeHolidayRule(main.holidays()[i].rule);
      std::copy(bytes.begin(), bytes.end(), holiday.begin());
    }
    // Runs last because the holiday copy takes up the bytes of a, b, c and macroStart.
    setRuleHoliday(r, holiday, value(d->shift));
  }
  return r;
}

bool applyRule(RecurrenceRule rule, RuleTargetWindow& window, const CalendarList& calendars) {
  if (const CalendarDefinition* main = calendars.mainCalendar()) rule.calendarLetter = main->typeLetter();
  for (int target : window.ruleTargets()) {
    // A fresh copy for each target keeps one appointment's macro start from reaching the next.
    RecurrenceRule written = rule;
    RecurrenceRule previous = window.ruleOf(target);
    // In a kind-10 rule the bytes of macroStart are part of the holiday. Copying them from an old
    // kind-10 rule would yield a meaningless date, and copying into a new one would damage its
    // holiday.
    if (previous.recurrenceKind != kRuleHoliday && rule.recurrenceKind != kRuleHoliday)
      written.macroStart = previous.macroStart;
    if (!window.storeRule(target, written)) return false;
  }
  return true;
}

void setRule(Ui& ui, int kind, RuleTargetWindow& window, const CalendarList& calendars,
             const DateInput& dateInput) {
  std::optional<RecurrenceRule> focused = window.focusedRule();
  const CalendarDefinition* main = calendars.mainCalendar();
  if (!focused || main == nullptr) return;
  std::unique_ptr<RuleDialogData> dialog = makeRuleDialog(kind, *focused, *main, window.focusedDate());
  if (!dialog) return;
  // The same dialog object is shown in each round, so typed texts and a changed date survive a
  // refused check.
  while (true) {
    int button = ui.showDialog(*dialog);
    if (button == kDialogOk) {
      RuleDialogCheck check = checkRuleDialog(*dialog);
      if (!check.passed) {
        if (!check.message.empty()) showError(ui, check.message);
        continue;
      }
      applyRule(buildRule(*dialog, *main), window, calendars);
      return;
    }
    if (button == kDialogNoRule) {
      // A default rule has kind 0. It passes through applyRule like any other, so it gets the main
      // calendar's letter and, unless the old kind was 10, keeps the macro start.
      applyRule(RecurrenceRule{}, window, calendars);
      return;
    }
    if (button == kDialogChangeDate) {
      auto* yearly = dynamic_cast<YearlyRuleDialog*>(dialog.get());
      if (yearly != nullptr && dateInput) {
        // A cancelled date input leaves both date and label as they were, and the dialog opens
        // again.
        if (std::optional<DayNumber> date = dateInput(ui, texts::kEnterDate, yearly->date)) {
          yearly->date = *date;
          yearly->dateLabel = dayAndMonthLabel(*main, *date);
        }
      }
      continue;
    }
    return;  // "&Abbruch" or the dialog closed otherwise
  }
}

}  // namespace q4
