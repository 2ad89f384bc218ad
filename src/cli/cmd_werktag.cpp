// q4 werktag: the working-day number of a date in its month and in its year, in the main
// calendar (0 in the month count when the date itself is a day off).
#include "cli/calendar_loading.h"

namespace q4::cli {
namespace {

int runWerktag(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "werktag", "ein Datum erwartet");
  CalendarSession session(io, args);
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  std::vector<DayNumber> dates;
  if (!parseDateArguments(args, 0, session.main(), io, dates)) return kExitEmpty;
  const CalendarDefinition& main = session.main();
  const CalendarDate d = main.fromDayNumber(dates[0]);
  printLine(io, std::to_string(main.workingDayOfMonth(d.day, d.month, d.year)) + "\t" +
                    std::to_string(main.workingDayOfYear(d.day, d.month, d.year)));
  return kExitOk;
}

const CliCommand werktag({"werktag", "werktag [-k DATEI] DATUM", {}, {}, runWerktag});

}  // namespace
}  // namespace q4::cli
