// q4 feiertage: the holiday lines of every month of a year of the main calendar, or with
// --tabelle the year's holiday table: day of the year, DayNumber, day-off flag and name.
#include "calendar/calendar_definition.h"
#include "cli/calendar_loading.h"

namespace q4::cli {
namespace {

int runFeiertage(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "feiertage", "Jahr erwartet");
  long value;
  if (!parseInteger(args.positional[0], value)) return usageError(io, "feiertage", "kein Jahr: " + args.positional[0]);
  CalendarSession session(io, args);
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  const CalendarDefinition& main = session.main();
  if (value < main.minYear() || value > main.maxYear() || !main.isYearValid(static_cast<int>(value))) {
    printError(io, args.positional[0] + " ung\xFCltig");
    return kExitEmpty;
  }
  const int year = static_cast<int>(value);
  if (args.has("--tabelle")) {
    const DayNumber first = main.toDayNumber(1, 1, year);
    for (int doy = 1; doy <= kHolidayTableDays; ++doy) {
      for (std::int16_t index : main.holidaysOnDay(doy, year)) {
        if (index < 0) continue;
        const Holiday& h = main.holidays()[static_cast<std::size_t>(index)];
        printLine(io, std::to_string(doy) + "\t" + std::to_string(first + doy - 1) + "\t" +
                          std::to_string(h.rule.dayOff) + "\t" + h.name);
      }
    }
    return kExitOk;
  }
  std::vector<std::string> lines;
  for (int month = 1; month <= main.monthsInYear(year); ++month) main.holidayLinesOfMonth(month, year, lines);
  for (const std::string& line : lines) printLine(io, line);
  return kExitOk;
}

const CliCommand feiertage({"feiertage", "feiertage [--tabelle] [-k DATEI] JAHR", {}, {"--tabelle"}, runFeiertage});

}  // namespace
}  // namespace q4::cli
