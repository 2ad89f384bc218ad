// q4 ostern: Easter Sunday, the first Sunday of Advent (days of the year, 0 where the year has
// none) and the golden number ("-" where the system has none) of years of a calendar system.
#include <string>

#include "calendar/calendar_system.h"
#include "cli/cli.h"

namespace q4::cli {

namespace {

int runOstern(const CliArgs& args, CliIo& io) {
  if (args.positional.empty()) return usageError(io, "ostern", "Jahr fehlt");
  std::unique_ptr<CalendarSystem> system = createCalendarSystem(args.system);
  if (!system) return usageError(io, "ostern", "unbekannter Kalendertyp");
  const CalendarSystem& s = *system;

  int exitCode = kExitOk;
  for (const std::string& arg : args.positional) {
    long value;
    if (!parseInteger(arg, value)) return usageError(io, "ostern", "kein Jahr: " + arg);
    if (value < s.minYear() || value > s.maxYear() || !s.isYearValid(static_cast<int>(value))) {
      printLine(io, arg + "\tung\xFCltig");
      exitCode = kExitEmpty;
      continue;
    }
    const int year = static_cast<int>(value);
    std::string golden = s.hasGoldenNumber() ? std::to_string(s.goldenNumber(year)) : "-";
    printLine(io, std::to_string(year) + "\t" + std::to_string(s.easterDayOfYear(year)) + "\t" +
                      std::to_string(s.firstAdventDayOfYear(year)) + "\t" + golden);
  }
  return exitCode;
}

const CliCommand ostern({"ostern", "ostern [-s L] JAHR...", {}, {}, runOstern});

}  // namespace

}  // namespace q4::cli
