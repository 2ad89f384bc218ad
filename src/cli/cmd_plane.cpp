// q4 plane: plans every live rule of the file up to the date, as the appointment window's
// "&Datei..." planning does; the placement dialogs take their preselected answers. Exit 1 when
// no appointment had a rule to plan.
#include "appwin/list_line.h"
#include "cli/list_session.h"
#include "recurrence/planning.h"

namespace q4::cli {
namespace {

int runPlane(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "plane", "eine Termindatei erwartet");
  auto until = args.value("--bis");
  if (!until) return usageError(io, "plane", "--bis DATUM fehlt");
  ListSession session(io, args);
  session.files.writeMode();
  auto limit = session.date(*until);
  if (!limit) return kExitEmpty;
  if (!session.files.open(args.positional[0])) return kExitEmpty;
  AppointmentFile& file = *session.files.file;
  CalendarList& calendars = session.calendar.calendars;
  Clock& clock = session.calendar.clock;
  PlanningTarget target{PlacementTarget{file, calendars.mainCalendar(), displayTextOf(calendars, clock)}, calendars};
  const int planned = planFile(target, [&](const std::string&) { return std::optional<DayNumber>(*limit); });
  return planned > 0 ? kExitOk : kExitEmpty;
}

const CliCommand plane({"plane", "plane DATEI --bis DATUM [-k DATEI]... [--passwort TEXT]", {"--bis"}, {}, runPlane});

}  // namespace
}  // namespace q4::cli
