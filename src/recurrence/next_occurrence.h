// The arithmetic of resubmission rules: the next date on which a rule falls, computed in the
// rule's calendar, with days off and working days taken from the main calendar.
//
// Contract of nextOccurrence: the answer is 0 when there is no next date, that is when the
// start date is not a valid DayNumber of the calendar, when a step of the rule leaves the
// calendar's range, for kind 0 and unknown kinds, and for parameters no dialog can store (an
// interval below 1, a weekday outside the week), which would otherwise never end. Callers
// treat 0 as the end of the rule.
#pragma once

#include "calendar/calendar_system.h"
#include "recurrence/recurrence_rule.h"

namespace q4 {

// `mainCalendar` decides days off and working days (none: every day is a working day). `once`
// suppresses the single retry some kinds make when their first candidate is not after `date`;
// callers pass false.
DayNumber nextOccurrence(DayNumber date, const RecurrenceRule& rule, const CalendarSystem& calendar,
                         const CalendarSystem* mainCalendar, bool once = false);

// A day off of a calendar: an enabled weekend day or a day-off holiday; false outside its range.
bool isDayOffIn(const CalendarSystem& calendar, DayNumber dayNumber);

}  // namespace q4
