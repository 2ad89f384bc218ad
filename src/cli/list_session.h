// What the q4 commands on appointment lists share (termine, heute, neu, packe, plane): the
// appointment session and the calendars of one run (the -k definitions or the default one;
// without any the lists show day numbers), the loading context over them, reading date
// arguments and printing a list as the appointment window's lines.
#pragma once

#include <optional>
#include <string>

#include "appointments/exchange.h"
#include "appwin/loading.h"
#include "cli/appointment_session.h"
#include "cli/calendar_loading.h"

namespace q4::cli {

struct ListSession {
  ListSession(CliIo& io, const CliArgs& args);

  // False when a -k definition could not be loaded (the messages are out already).
  bool ready() const { return calendarsLoaded; }

  // The calendar that reads date arguments: the main calendar, else a plain Gregorian one.
  const CalendarSystem& dateCalendar();
  // A date argument; "<text> ungültig" on standard error when it is none.
  std::optional<DayNumber> date(const std::string& text);
  // Opens the existing file for a list of its own (the list holds its own reference).
  AppointmentFile* openForList(const FilePath& name);
  void print(const AppointmentList& list);
  // The opened file as the importing and syncing commands place into it: all or nothing, in the
  // run's calendars, with the dates of rules that have no RRULE form.
  ExchangeWindow exchangeWindow();

  CliIo& io;
  AppointmentSession files;
  CalendarSession calendar;
  LoadingContext loading;
  std::unique_ptr<CalendarSystem> plainCalendar;
  bool calendarsLoaded = false;
};

}  // namespace q4::cli
