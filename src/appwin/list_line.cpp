/*
 * Builds the text shown for an appointment: listLine joins date columns, time and text, and
 * displayText expands the macros both for it and for the function handed to dialogs.
 */
#include "appwin/list_line.h"

#include "appointments/time_grid.h"
#include "recurrence/expand_macros.h"

namespace q4 {

// Three tabs are added on every path, so the time starts in the same column. In ' 3. 5. 1993' the
// first dot is at 2 and the tab goes to 3; the second search starts at 4, past that tab.
std::string listDateColumns(std::int32_t day, const CalendarList& calendars) {
  const CalendarDefinition* main = calendars.mainCalendar();
  if (!main || !main->isDayNumberValid(day)) return std::to_string(day) + "\t\t\t";
  std::string text = main->formatDate(day);
  std::size_t first = text.find('.');
  if (first != std::string::npos) {
    text.insert(first + 1, "\t");
    std::size_t second = text.find('.', first + 2);
    if (second != std::string::npos) text.insert(second + 1, "\t");
    else text += '\t';
  } else {
    text += "\t\t";
  }
  return text + '\t';
}

std::string listLine(const AppointmentRecord& record, const CalendarList& calendars, Clock& clock) {
  std::string line = listDateColumns(record.key.day, calendars);
  if (record.key.hasTime()) line += formatTime(record.key.hour, record.key.minute);
  line += '\t';
  line += displayText(record, calendars, clock);
  return line;
}

std::string displayText(const AppointmentRecord& record, const CalendarList& calendars, Clock& clock) {
  return expandMacros(record.text, macroAppointmentOf(record), calendars, clock);
}

// The returned function refers to calendars and clock without copying them, so both must outlive
// it.
std::function<std::string(const AppointmentRecord&)> displayTextOf(const CalendarList& calendars, Clock& clock) {
  return [&calendars, &clock](const AppointmentRecord& r) { return displayText(r, calendars, clock); };
}

}  // namespace q4
