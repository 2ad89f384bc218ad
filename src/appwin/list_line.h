// The line of an appointment as the appointment window's list box (and q4) shows it: day,
// month, year, time and text in five tab-separated columns, the date in the main calendar and
// the text with its macros expanded.
#pragma once

#include <functional>
#include <string>

#include "appointments/appointment_record.h"
#include "calendar/calendar_list.h"
#include "platform/clock.h"

namespace q4 {

// ' 3.\t 5.\t 1993\t09:30\tZahnarzt'; without a main calendar (or outside its range) the
// day number and three tabs; without a time an empty time column.
std::string listLine(const AppointmentRecord& record, const CalendarList& calendars, Clock& clock);

// An appointment's text with its macros expanded, as lists and dialogs show it.
std::string displayText(const AppointmentRecord& record, const CalendarList& calendars, Clock& clock);
// The same as a function for the placement dialogs (which keep no calendars of their own).
std::function<std::string(const AppointmentRecord&)> displayTextOf(const CalendarList& calendars, Clock& clock);

// The date columns alone (with their three tabs).
std::string listDateColumns(std::int32_t day, const CalendarList& calendars);

}  // namespace q4
