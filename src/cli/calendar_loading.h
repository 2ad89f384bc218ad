// What the q4 commands that reckon with calendar definitions share: loading the definitions of
// the -k options in order (or, without any, the default V_Kal.VR3 from the program directory
// and then along the search path, as the desktop program finds it), and reading a date
// argument in the main calendar.
#pragma once

#include <optional>
#include <string>

#include "calendar/calendar_list.h"
#include "cli/cli.h"
#include "cli/cli_ui.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "storage/file_utils.h"

namespace q4::cli {

// The file system, Ui, clock and calendar list of one command run.
struct CalendarSession {
  CalendarSession(CliIo& io, const CliArgs& args) : ui(io, args) {}

  PosixFileSystem fs;
  CliUi ui;
  SystemClock clock;
  CalendarList calendars;

  FileContext files() { return FileContext{fs, ui}; }
  CalendarDefinition& main() { return *calendars.mainCalendar(); }
};

// Loads the -k definitions (each added in order, so the last is the main calendar), or the
// default definition. False, after the loader's messages on standard error, when a -k
// definition could not be loaded, or ("Kein Kalendarium geladen!") when none could. With
// `defaultOptional`, a missing default definition is no failure and says nothing (the caller
// shows day numbers instead of dates).
bool loadCalendars(CalendarSession& session, const CliArgs& args, CliIo& io, bool defaultOptional = false);

// Where the default definition is: the program directory, else searchFile; empty if nowhere.
FilePath findDefaultDefinition(const FileContext& ctx);

// A date argument: a DayNumber (all digits) or a date text as parseDate reads it: d.m.y, d.m.
// for the year of the calendar's current date, a month name or part of one ("1 März 95"); in
// 'G' and 'E' a year 1..99 is 2000 + year below 80, else 1900 + year. None when the text is
// not a date or the date is not valid in `calendar`.
std::optional<DayNumber> parseDateArgument(const std::string& text, const CalendarSystem& calendar);

// Reads every positional date; on the first one that fails prints "<text> ungültig" on
// standard error and answers false.
bool parseDateArguments(const CliArgs& args, std::size_t first, const CalendarSystem& calendar,
                        CliIo& io, std::vector<DayNumber>& dates);

// For the commands about one date of the main calendar (today when none is given): at most one
// positional date, the calendars loaded, and the main calendar's current date set to it.
// Answers kExitOk to go on, else the exit code to end with.
int loadMainAtDate(CalendarSession& session, const CliArgs& args, CliIo& io, const char* command);

}  // namespace q4::cli
