// q4 plane: plans every live rule of the file up to the date, as the appointment window's
// "&Datei..." planning does. The placement questions are answered as for q4 neu (a refused one
// passes over that date). Exit 1 when no appointment had a rule to plan, when the planning was
// cancelled, or when a question was refused.
#include "appwin/list_line.h"
#include "cli/list_session.h"
#include "recurrence/planning.h"

namespace q4::cli {
namespace {

int runPlane(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "plane", "eine Termindatei erwartet");
  if (auto conflict = placementOptionError(args)) return usageError(io, "plane", *conflict);
  auto until = args.value("--bis");
  if (!until) return usageError(io, "plane", "--bis DATUM fehlt");
  ListSession session(io, args);
  session.files.writeMode();
  if (!session.ready()) return kExitEmpty;
  auto limit = session.date(*until);
  if (!limit) return kExitEmpty;
  if (!session.files.open(args.paths[0])) return kExitEmpty;
  AppointmentFile& file = *session.files.file;
  CalendarList& calendars = session.calendar.calendars;
  Clock& clock = session.calendar.clock;
  PlanningTarget target{PlacementTarget{file, calendars.mainCalendar(), displayTextOf(calendars, clock), true},
                        calendars};
  const int planned = planFile(target, [&](const std::string&) { return std::optional<DayNumber>(*limit); });
  return planned > 0 && session.files.ui.placement().refusals() == 0 ? kExitOk : kExitEmpty;
}

const CliCommand plane({"plane",
                        std::string("plane DATEI --bis DATUM ") + kPlacementUsage + " [-k DATEI]... [--passwort TEXT]",
                        {"--bis"},
                        {std::begin(kPlacementFlags), std::end(kPlacementFlags)},
                        runPlane});

}  // namespace
}  // namespace q4::cli
