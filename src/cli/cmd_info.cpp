// q4 info: the six lines of the info window for a date of the main calendar (today when
// omitted).
#include "calwin/info_display.h"
#include "cli/calendar_loading.h"

namespace q4::cli {
namespace {

int runInfo(const CliArgs& args, CliIo& io) {
  if (args.positional.size() > 1) return usageError(io, "info", "h\xF6" "chstens ein Datum erwartet");
  CalendarSession session(io, args);
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  CalendarDefinition& main = session.main();
  std::vector<DayNumber> dates;
  if (!parseDateArguments(args, 0, main, io, dates)) return kExitEmpty;
  if (!dates.empty()) main.setCurrentDayNumber(dates[0]);
  for (const std::string& line : infoLines(main)) printLine(io, line);
  return kExitOk;
}

const CliCommand info({"info", "info [-k DATEI] [DATUM]", {}, {}, runInfo});

}  // namespace
}  // namespace q4::cli
