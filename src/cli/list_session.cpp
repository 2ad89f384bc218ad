/*
 * Holds together what one list command works with: it reads date arguments, opens the appointment
 * file, prints list entries as lines and builds the window for an exchange. Printing, loading and
 * exchange draw on the same calendars and clock.
 */
#include "cli/list_session.h"

#include "appwin/list_line.h"
#include "recurrence/calendar_for_rule.h"

namespace q4::cli {

// `loading` is built from parts of `files` and `calendar`, so it must stay declared after both in
// the class.
ListSession::ListSession(CliIo& io, const CliArgs& args)
    : io(io), files(io, args), calendar(io, args), loading(*files.store, calendar.calendars, calendar.clock) {
  calendarsLoaded = loadCalendars(calendar, args, io, true);
}

const CalendarSystem& ListSession::dateCalendar() {
  if (CalendarDefinition* main = calendar.calendars.mainCalendar()) return *main;
  // Created on first need and kept, so the returned reference lasts as long as the session.
  if (!plainCalendar) plainCalendar = createCalendarSystem('G', calendar.clock);
  return *plainCalendar;
}

std::optional<DayNumber> ListSession::date(const std::string& text) {
  std::optional<DayNumber> d = parseDateArgument(text, dateCalendar());
  if (!d) printError(io, text + " ung\xFCltig");
  return d;
}

AppointmentFile* ListSession::openForList(const FilePath& name) {
  if (!files.open(name)) return nullptr;
  return openAppointmentFile(*files.store, files.file->dataName, false);
}

ExchangeWindow ListSession::exchangeWindow() {
  CalendarList& calendars = calendar.calendars;
  ExchangeWindow window{
      PlacementTarget{*files.file, calendars.mainCalendar(), displayTextOf(calendars, calendar.clock), true},
      calendar.clock};
  if (calendarsLoaded) window.ruleDates = ruleDatesOf(calendars);
  return window;
}

void ListSession::print(const AppointmentList& list) {
  for (const auto& e : list.entries()) printLine(io, listLine(e->record, calendar.calendars, calendar.clock));
}

}  // namespace q4::cli
