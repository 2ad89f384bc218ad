// q4 info: the six lines of the info window for a date of the main calendar (today when
// omitted).
#include "calwin/info_display.h"
#include "cli/calendar_loading.h"

namespace q4::cli {
namespace {

int runInfo(const CliArgs& args, CliIo& io) {
  CalendarSession session(io, args);
  if (int code = loadMainAtDate(session, args, io, "info"); code != kExitOk) return code;
  CalendarDefinition& main = session.main();
  for (const std::string& line : infoLines(main)) printLine(io, line);
  return kExitOk;
}

const CliCommand info({"info", "info [-k DATEI] [DATUM]", {}, {}, runInfo});

}  // namespace
}  // namespace q4::cli
