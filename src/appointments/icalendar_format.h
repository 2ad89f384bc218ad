// iCalendar (RFC 5545) as the exchange writes it: one VEVENT per appointment under its kept UID,
// DTSTART as a date for appointments without time and otherwise as a date-time in this
// computer's zone (TZID, with the zone's VTIMEZONE at the head of the file), DURATION, SUMMARY,
// DESCRIPTION from the note, a VALARM for the wake-up alarm, and an RRULE where the rule has one
// or else the rule's next dates as RDATEs. The fields that iCalendar has no place for travel in X- properties, so that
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
