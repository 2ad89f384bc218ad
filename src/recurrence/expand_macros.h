// Text macros in appointment texts and notes: "%" [prefix letter] NAME [":" width], replaced by
// a value computed from the appointment whenever the text is shown or used. Date macros take a
// prefix that picks the date (A today, D the appointment's date, E the macro start date, N the
// rule's next date) and give its weekday, month, day numbers and working-day counts; the
// appointment macros give the rule's counts and wording, day, week, month and year
// differences from the macro start date, and the appointment's times. "%%" is one "%". A "%"
// that starts no valid macro is kept with the text after it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/calendar_list.h"
#include "platform/clock.h"
#include "recurrence/recurrence_rule.h"

namespace q4 {

// The appointment fields the macros read. The appointment windows fill it from their list
// entries (appointment key, duration, rule, text); keeping it a plain struct here spares the
// macros any tie to the appointment list.
struct MacroAppointment {
  DayNumber date = 0;
  std::uint8_t hour = 255;  // 255: the appointment has no time
  std::uint8_t minute = 0;
  std::int16_t duration = 1;  // minutes
  RecurrenceRule rule;
  std::string text;  // the appointment's own text, for %TERMIN

  bool hasTime() const { return hour != 255; }
  bool hasRule() const { return rule.recurrenceKind != kRuleNone; }
};

struct AppointmentRecord;
// The macro fields of a stored appointment (date and time from its key).
MacroAppointment macroAppointmentOf(const AppointmentRecord& record);

// Whether the text being expanded is the appointment's own text (then %TERMIN stays as it is,
// since it would stand for itself).
enum class MacroSource { ownText, otherText };

// Expands every macro of `text` (at most 255 characters in and out). The macro calendar is the
// loaded definition of the rule's letter for an appointment with a rule, else the main
// calendar; without it the text comes back unchanged. `clock` gives today for the "A" prefix.
std::string expandMacros(std::string_view text, const MacroAppointment& appointment,
                         const CalendarList& calendars, Clock& clock,
                         MacroSource source = MacroSource::ownText);

}  // namespace q4
