// iCalendar (RFC 5545) as the exchange writes it: one VEVENT per appointment, DTSTART as a
// date for appointments without time and as a floating local date-time otherwise, DURATION,
// SUMMARY, DESCRIPTION from the note, a VALARM for the wake-up alarm and an RRULE where the
// rule has one. The fields that iCalendar has no place for travel in X- properties, so that
// our own import gives back the appointment exactly:
//   X-Q4-RULE      the 34 hex digits of the 17 stored rule bytes
//   X-Q4-PRIORITY  the priority, 0..65535
//   X-Q4-FIELDS    advanceNotice/advanceInWorkingDays/moveAllowed/alarmFlags/duration
#pragma once

namespace q4 {

inline constexpr char kIcalRuleProperty[] = "X-Q4-RULE";
inline constexpr char kIcalPriorityProperty[] = "X-Q4-PRIORITY";
inline constexpr char kIcalFieldsProperty[] = "X-Q4-FIELDS";

}  // namespace q4
