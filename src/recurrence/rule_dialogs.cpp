#include "recurrence/rule_dialogs.h"

#include <climits>
#include <cstdlib>
#include <initializer_list>

#include "recurrence/recurrence_texts.h"

namespace q4 {

bool readEditNumber(const std::string& text, int& value) {
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return false;
  std::size_t end = text.find_last_not_of(' ') + 1;
  std::string s = text.substr(begin, end - begin);
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size() || s.size() > 10) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  long v = std::strtol(s.c_str(), nullptr, 10);
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

namespace {

// One edit within its range; `zeroSilent` refuses 0 without a message.
struct EditCheck {
  const std::string* text;
  int min;
  int max;
  const char* message;
  bool zeroSilent = false;
};

RuleDialogCheck checkEdits(const RuleDialogData& d, std::initializer_list<EditCheck> edits) {
  int value = 0;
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
  if (auto* d = dynamic_cast<const HolidayRuleDialog*>(&dialog))
    return checkEdits(*d, {{&d->shift, -99, 99, texts::kBadShift155}});
  return checkEdits(dialog, {});
}

}  // namespace q4
