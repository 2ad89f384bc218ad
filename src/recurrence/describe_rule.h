// The German one-line wording of a resubmission rule, as the appointment window's status area
// and the %WDVART macro show it: "Jeden 3. Werktag (Werktag danach)  10 Mal G". Spaces and
// punctuation are part of the wording, including the places where pieces meet without a blank.
#pragma once

#include <string>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_list.h"
#include "recurrence/recurrence_rule.h"

namespace q4 {

// `calendar` is the loaded definition of the rule's calendar letter, or none: then weekday
// names and holidays are missing, and the wording falls back to its "Tag" forms and describes a
// kind-10 holiday from its rule. At most 255 characters.
std::string describeRule(const RecurrenceRule& rule, const CalendarDefinition* calendar);
// The same with the most recently loaded definition of the rule's letter.
inline std::string describeRule(const RecurrenceRule& rule, const CalendarList& calendars) {
  return describeRule(rule, calendars.findByType(rule.calendarLetter));
}

}  // namespace q4
