// q4 mond: the six moon phases of a month of a calendar system (new moons, then full moons),
// each as N or F, day, month, year and the time hh:mm; an empty entry prints as zeros.
#include <cstdio>

#include "calendar/moon_phases.h"
#include "cli/cli.h"

namespace q4::cli {
namespace {

int runMond(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 2) return usageError(io, "mond", "Monat und Jahr erwartet");
  long month, year;
  if (!parseInteger(args.positional[0], month) || !parseInteger(args.positional[1], year))
    return usageError(io, "mond", "Monat und Jahr sind Zahlen");
  std::unique_ptr<CalendarSystem> system = createCalendarSystem(args.system);
  if (!system) return usageError(io, "mond", "unbekannter Kalendertyp");
  if (month < 1 || month > 99 || year < -32768 || year > 32767 ||
      !system->isDateValid(1, static_cast<int>(month), static_cast<int>(year))) {
    printError(io, args.positional[0] + "." + args.positional[1] + " ung\xFCltig");
    return kExitEmpty;
  }
  const MoonPhases phases = moonPhasesOf(*system, static_cast<int>(month), static_cast<int>(year));
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const MoonPhase& p = phases[i];
    char line[64];
    std::snprintf(line, sizeof line, "%c\t%d\t%d\t%d\t%02d:%02d", i < 3 ? 'N' : 'F', p.date.day,
                  p.date.month, p.date.year, p.hour, p.minute);
    printLine(io, line);
  }
  return kExitOk;
}

const CliCommand mond({"mond", "mond [-s L] MONAT JAHR", {}, {}, runMond});

}  // namespace
}  // namespace q4::cli
