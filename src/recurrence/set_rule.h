// Setting rules on appointments: the menu commands of "&Wiedervorlage" (155 to 162) show the
// kind's dialog for the focused appointment, pre-filled from its rule, check it, build the new
// rule and write it into the selected appointments (applyRule, also used by "&Löschen" and
// "K&eine Wiedervorlage").
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "calendar/calendar_list.h"
#include "platform/ui.h"
#include "recurrence/recurrence_rule.h"
#include "recurrence/rule_dialogs.h"

namespace q4 {

// What setting a rule needs of the appointment window. The appointment window implements it
// over its list; tests implement it over a few rules.
class RuleTargetWindow {
 public:
  virtual ~RuleTargetWindow() = default;
  // The rule of the appointment that has the focus; none when nothing has it.
  virtual std::optional<RecurrenceRule> focusedRule() const = 0;
  // The date of the appointment that has the focus, the dialogs' proposal; none: today's.
  virtual std::optional<DayNumber> focusedDate() const { return std::nullopt; }
  // The appointments a rule goes to, in list order: the selected ones, or the focused one when
  // none is selected.
  virtual std::vector<int> ruleTargets() const = 0;
  virtual RecurrenceRule ruleOf(int target) const = 0;
  // Copies the rule into the appointment, marks the entry changed (state 3) and writes it back
  // (saveEntry); false when the write failed.
  virtual bool storeRule(int target, const RecurrenceRule& rule) = 0;
};

// The date input dialog with its title and preset date; none when the person cancels.
using DateInput = std::function<std::optional<DayNumber>(Ui& ui, const std::string& title, DayNumber preset)>;

// The rule kind of each menu command 155..162 (0 for other ids): 155 days (the dialog chooses
// working days), 156 day of the month (or working day), 157 weekday of the month, 158 week of
// the month, 159 yearly, 160 weekly, 161 date and weekday, 162 holiday.
int ruleKindOfMenuCommand(int commandId);

// The dialog of a kind, pre-filled from the focused appointment's rule and the main calendar.
// A dialog of another kind than the rule proposes the appointment's `date`: its day and month,
// its day of the month and its weekday (without one: today, no day, the first weekday).
std::unique_ptr<RuleDialogData> makeRuleDialog(int kind, const RecurrenceRule& focused,
                                               const CalendarDefinition& main,
                                               std::optional<DayNumber> date = std::nullopt);
// The rule a checked dialog stands for (count, handling, kind and parameters; no macro start).
RecurrenceRule buildRule(const RuleDialogData& dialog, const CalendarDefinition& main);

// Writes `rule`, with the main calendar's letter, into every target in list order. Unless the
// old or the new kind is 10 (whose holiday copy fills the place), each appointment keeps its
// macro start date. The first failing write stops; the ones before stay written. False then.
bool applyRule(RecurrenceRule rule, RuleTargetWindow& window, const CalendarList& calendars);

// A menu command of "&Wiedervorlage": nothing without a focused appointment or a main calendar;
// otherwise the dialog until it is cancelled, answered "K&eine Wiedervorlage" (a rule of kind 0
// is applied) or passes its checks (the new rule is applied).
void setRule(Ui& ui, int kind, RuleTargetWindow& window, const CalendarList& calendars,
             const DateInput& dateInput);

}  // namespace q4
