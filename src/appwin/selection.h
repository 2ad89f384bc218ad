// Filling an appointment list from its file: the selection of a date range (walking the key
// index from the first key of the range, so that the cost follows the appointments selected,
// not the file), the advance notice of coming appointments that extends a today list, and the
// past appointments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "appwin/appointment_list.h"
#include "calendar/calendar_list.h"
#include "platform/clock.h"

namespace q4 {

// Adds every appointment of the list's file dated fromDate..toDate (swapped when reversed,
// and stored in the list) whose text passes the list's filter. False when the file could not
// be read (the person gave up in the retry dialog) or memory ran out.
bool selectAppointments(AppointmentList& list, std::int32_t fromDate, std::int32_t toDate);
// The same selection handed to `take` in pieces of about `piece` entries, each in list order
// and following the one before, the list emptied after each: a whole file listed with little
// memory. An empty selection hands nothing over.
bool selectAppointmentsInPieces(AppointmentList& list, std::int32_t fromDate, std::int32_t toDate, std::size_t piece,
                                const std::function<void(const AppointmentList&)>& take);

// The calendar that decides working days for the advance notice: the main calendar when it
// is Gregorian ('G' or 'E'), else the last such definition of the list, else a plain
// Gregorian system (which `holder` then keeps).
const CalendarSystem& advanceNoticeCalendar(const CalendarList& calendars, std::unique_ptr<CalendarSystem>& holder);

// At most this many working days ahead are looked at.
constexpr int kAdvanceNoticeWorkingDays = 100;

// Adds the coming appointments due for notice: those whose own notice (in days or working
// days) or the global `advanceDays` reaches the days between today and them; and with
// `addPast` every appointment before today. These additions skip the text filter. False when
// the file could not be read.
bool addAdvanceNotice(AppointmentList& list, std::int16_t advanceDays, bool addPast, const CalendarList& calendars,
                      Clock& clock);

// Whether the file holds an appointment before `today`; false in `ok` when it could not be read.
bool hasPastAppointments(AppointmentFile& file, std::int32_t today, bool& ok);
// Adds every appointment before `today`, latest first; false when the file could not be read.
bool addPastAppointments(AppointmentList& list, std::int32_t today);

}  // namespace q4
