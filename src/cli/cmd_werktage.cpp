// q4 werktage: the working days after the earlier and up to the later of two dates, in the
// main calendar.
#include "cli/calendar_loading.h"

namespace q4::cli {
namespace {

int runWerktage(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 2) return usageError(io, "werktage", "zwei Daten erwartet");
  CalendarSession session(io, args);
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  std::vector<DayNumber> dates;
  if (!parseDateArguments(args, 0, session.main(), io, dates)) return kExitEmpty;
  printLine(io, std::to_string(session.main().workingDaysBetween(dates[0], dates[1])));
  return kExitOk;
}

const CliCommand werktage({"werktage", "werktage [-k DATEI] DATUM DATUM", {}, {}, runWerktage});

}  // namespace
}  // namespace q4::cli
