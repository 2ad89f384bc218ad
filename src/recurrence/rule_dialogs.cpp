/*
 * Decides whether the typed values of a rule dialog may become a rule. checkRuleDialog finds the
 * concrete dialog by dynamic_cast and passes its edits, each with a range and a message, to
 * checkEdits, which stops at the first refusal. The dialog itself is only read.
 */
#include "recurrence/rule_dialogs.h"

#include <initializer_list>

#include "platform/dialog_fields.h"
#include "recurrence/recurrence_texts.h"

namespace q4 {

namespace {

// One edit within its range; `zeroSilent` refuses 0 without a message.
struct EditCheck {
  // Points into the dialog being checked, so the text must outlive the check.
  const std::string* text;
  int min;
  int max;
  const char* message;
  // Needed where the range runs from negative to positive: 0 lies within -36..36 and would
  // otherwise pass.
  bool zeroSilent = false;
};

RuleDialogCheck checkEdits(const RuleDialogData& d, std::initializer_list<EditCheck> edits) {
  int value = 0;
  // With unlimited set the count text is not read, so a "-1" pre-filled by makeRuleDialog does no
  // harm.
  if (!d.unlimited && (!readEditNumber(d.count, value) || value < 0 || value > 999))
    return {false, texts::kBadCount151};
  for (const EditCheck& e : edits) {
    if (!readEditNumber(*e.text, value) || value < e.min || value > e.max) return {false, e.message};
    if (e.zeroSilent && value == 0) return {false, ""};
  }
  return {};
}

}  // namespace

RuleDialogCheck checkRuleDialog(const RuleDialogData& dialog) {
  auto interval = [](const std::string& t) { return EditCheck{&t, 1, 999, texts::kBadInterval152}; };
  if (auto* d = dynamic_cast<const DailyRuleDialog*>(&dialog)) return checkEdits(*d, {interval(d->interval)});
  if (auto* d = dynamic_cast<const MonthlyDateRuleDialog*>(&dialog))
    return checkEdits(*d, {interval(d->interval), {&d->day, -36, 36, texts::kBadDay153, true}});
  if (auto* d = dynamic_cast<const MonthlyWeekRuleDialog*>(&dialog))
    return checkEdits(*d, {interval(d->interval), {&d->week, -5, 5, texts::kBadWeek154, true}});
  if (auto* d = dynamic_cast<const MonthlyWeekdayRuleDialog*>(&dialog))
    return checkEdits(*d, {interval(d->interval), {&d->number, -5, 5, texts::kBadWeek154, true}});
  if (auto* d = dynamic_cast<const YearlyRuleDialog*>(&dialog)) return checkEdits(*d, {interval(d->interval)});
  if (auto* d = dynamic_cast<const WeeklyRuleDialog*>(&dialog)) return checkEdits(*d, {interval(d->interval)});
  if (auto* d = dynamic_cast<const DateWeekdayRuleDialog*>(&dialog))
    return checkEdits(*d, {{&d->day, 1, 36, texts::kBadDay153}});
  if (auto* d = dynamic_cast<const HolidayShiftRuleDialog*>(&dialog))
    return checkEdits(*d, {{&d->shift, -99, 99, texts::kBadShift155}});
  // A dialog of no listed type gets the count check alone.
  return checkEdits(dialog, {});
}

}  // namespace q4
