// q4 kalender: the month grid of the calendar window as text for a date of the main calendar
// (today when omitted): the title line, the weekday header, one line per week with the days
// right-aligned in 2 and the cells joined by one blank, then the holiday lines of the month.
#include "calwin/month_grid.h"
#include "cli/calendar_loading.h"

namespace q4::cli {
namespace {

int runKalender(const CliArgs& args, CliIo& io) {
  CalendarSession session(io, args);
  if (int code = loadMainAtDate(session, args, io, "kalender"); code != kExitOk) return code;
  CalendarDefinition& main = session.main();

  MonthGrid grid(main);
  grid.refresh();
  printLine(io, grid.title());
  auto joined = [](const std::vector<std::string>& cells) {
    std::string line;
    for (const std::string& cell : cells) line += (line.empty() ? "" : " ") + cell;
    return line;
  };
  printLine(io, joined(grid.headerNames()));
  for (int row = 1; row <= grid.rows(); ++row) {
    std::vector<std::string> cells;
    bool any = false;
    for (int column = 1; column <= grid.columns(); ++column) {
      cells.push_back(MonthGrid::dayText(grid.cell(column, row)));
      any = any || grid.cell(column, row) != 0;
    }
    if (any) printLine(io, joined(cells));
  }
  for (const std::string& line : grid.holidayLines()) printLine(io, line);
  return kExitOk;
}

const CliCommand kalender({"kalender", "kalender [-k DATEI] [DATUM]", {}, {}, runKalender});

}  // namespace
}  // namespace q4::cli
