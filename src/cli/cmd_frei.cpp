// q4 frei: for each date whether it is a day off of the main calendar (JD 1) or not (JD 0); a
// date that cannot be read or lies outside the calendar prints as "<text> ungültig" (exit 1).
#include "cli/calendar_loading.h"

namespace q4::cli {
namespace {

int runFrei(const CliArgs& args, CliIo& io) {
  if (args.positional.empty()) return usageError(io, "frei", "Datum fehlt");
  CalendarSession session(io, args);
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  int exitCode = kExitOk;
  for (const std::string& text : args.positional) {
    const std::optional<DayNumber> dn = parseDateArgument(text, session.main());
    if (!dn) {
      printLine(io, text + "\tung\xFCltig");
      exitCode = kExitEmpty;
      continue;
    }
    printLine(io, std::to_string(*dn) + "\t" + (session.main().isDayOffDate(*dn) ? "1" : "0"));
  }
  return exitCode;
}

const CliCommand frei({"frei", "frei [-k DATEI] DATUM...", {}, {}, runFrei});

}  // namespace
}  // namespace q4::cli
