// Command 170 "&Liste drucken" of the appointment window: the selected lines of its list (or
// the current line when none is selected) printed as the list box shows them, the five columns
// on four tab stops, on a plain print job titled with the appointment file's name, inside
// margins of the list's own (20 mm left, 15 mm elsewhere, within the printable area).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "appwin/appointment_list.h"
#include "appwin/appointment_window.h"
#include "calendar/calendar_list.h"
#include "platform/clock.h"
#include "print/print_job.h"

namespace q4 {

// The four tab stops of a list line for the job's current font: a = width("88.") + 1, 2a,
// 2a + width("-8888 ") + 1 and that + width("88:88 ") + 1.
std::vector<int> listTabStops(const PrintJob& job);

// Prints the lines `selected` (indices into the list, in the order given) or, when that is
// empty, the current line; neither: a beep and nothing else. A text too long for the rest of
// the line continues on the next lines under the text column. False when nothing was printed
// or printing stopped on a failure.
bool printListLines(PrintJob& job, const AppointmentList& list, const std::vector<std::size_t>& selected,
                    std::optional<std::size_t> current, const CalendarList& calendars, Clock& clock);

// Command 170 of an appointment window: its selected lines, else its focused line, on a plain
// job of the default printer from `factory`.
bool printWindowList(AppointmentWindow& window, const PrintDeviceFactory& factory);

}  // namespace q4
