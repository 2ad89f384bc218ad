// The calendar a rule is reckoned in: the loaded definition of the rule's calendar letter (the
// most recently loaded one), or else a temporary plain system of that letter, which the holder
// owns and frees with itself.
#pragma once

#include <memory>

#include "appointments/exchange.h"
#include "calendar/calendar_list.h"
#include "recurrence/recurrence_rule.h"

namespace q4 {

class RuleCalendar {
 public:
  RuleCalendar() = default;
  explicit RuleCalendar(const CalendarDefinition* definition) : system_(definition), definition_(definition) {}
  explicit RuleCalendar(std::unique_ptr<CalendarSystem> temporary)
      : system_(temporary.get()), owned_(std::move(temporary)) {}

  explicit operator bool() const { return system_ != nullptr; }
  const CalendarSystem& operator*() const { return *system_; }
  const CalendarSystem* operator->() const { return system_; }
  const CalendarSystem* get() const { return system_; }
  // The loaded definition, none for a temporary system.
  const CalendarDefinition* definition() const { return definition_; }
  bool isTemporary() const { return owned_ != nullptr; }

 private:
  const CalendarSystem* system_ = nullptr;
  const CalendarDefinition* definition_ = nullptr;
  std::unique_ptr<CalendarSystem> owned_;
};

// None when the letter names no calendar system.
RuleCalendar calendarForRule(const RecurrenceRule& rule, const CalendarList& calendars);

// The dates of a rule from `from` on, at most `limit` of them, ending early where the rule
// ends (the preview and q4 list them so); empty when the rule's calendar cannot be had.
std::vector<DayNumber> occurrencesOf(const RecurrenceRule& rule, DayNumber from, int limit,
                                     const CalendarList& calendars);

// The rule reckoning the exchange formats need, over `calendars` (which must outlive it): the
// dates of a stored rule after `from` up to `until`, at most `limit`.
RuleDates ruleDatesOf(const CalendarList& calendars);

}  // namespace q4
