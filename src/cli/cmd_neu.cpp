// q4 neu: adds one appointment with the defaults of a new appointment (the file's default
// priority and move permission, duration 1), placed through placeAppointment with the file's
// time grid and collision rules. A question of the placement is refused unless an option or
// the answer on the terminal (-i) decides it; then nothing is written and the exit code is 1.
// Creates the file when it does not exist.
#include "appointments/placement.h"
#include "appwin/list_line.h"
#include "cli/list_session.h"

namespace q4::cli {
namespace {

bool parseTime(const std::string& text, int& hour, int& minute) {
  if (text.size() < 4 || text.size() > 5 || text.find_first_not_of("0123456789:") != std::string::npos) return false;
  std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 3 != text.size()) return false;
  long h = 0, m = 0;
  if (!parseInteger(text.substr(0, colon), h) || !parseInteger(text.substr(colon + 1), m)) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59) return false;
  hour = static_cast<int>(h);
  minute = static_cast<int>(m);
  return true;
}

constexpr char kTextNeuReplaced[] =
    "Hinweis: Zeichen, die der Zeichensatz der Datei nicht kennt, wurden ersetzt. Gespeichert: ";

int runNeu(const CliArgs& args, CliIo& io) {
  const auto& p = args.positional;
  if (p.size() != 3 && p.size() != 4) return usageError(io, "neu", "DATEI DATUM [HH:MM] TEXT erwartet");
  if (auto conflict = placementOptionError(args)) return usageError(io, "neu", *conflict);
  int hour = kNoTime, minute = kNoTime;
  if (p.size() == 4 && !parseTime(p[2], hour, minute)) return usageError(io, "neu", p[2] + ": keine Uhrzeit HH:MM");
  const std::string& text = p.back();
  if (text.size() > 255) return usageError(io, "neu", "der Text hat mehr als 255 Zeichen");
  ListSession session(io, args);
  session.files.writeMode();
  if (!session.ready()) return kExitEmpty;
  auto day = session.date(p[1]);
  if (!day) return kExitEmpty;
  if (!session.files.open(args.paths[0], true)) return kExitEmpty;
  AppointmentFile& file = *session.files.file;

  ListEntry entry;
  entry.file = &file;
  entry.record.key = {*day, static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute), kAppointmentKeyLength};
  entry.record.priority = file.settings.defaultPriority;
  entry.record.moveAllowed = file.settings.defaultMoveAllowed;
  entry.record.duration = 1;
  entry.record.text = text;
  CalendarList& calendars = session.calendar.calendars;
  Clock& clock = session.calendar.clock;
  PlacementTarget target{file, calendars.mainCalendar(), displayTextOf(calendars, clock), true};
  PlacementResult r = placeAppointment(entry, entry.record.key, true, target);
  if (r == kPlaced) {
    // What the file's character set lacks was replaced: the person is told what was stored.
    const std::string stored = textAsStored(text);
    if (stored != text) printError(io, std::string(kTextNeuReplaced) + stored);
    return kExitOk;
  }
  // A refusal has said why already.
  if (session.files.ui.placement().refusals() == 0 && r != kPlacementFailed)
    printError(io, "Termin nicht eingetragen");
  return kExitEmpty;
}

const CliCommand neu({"neu",
                      std::string("neu DATEI DATUM [HH:MM] TEXT ") + kPlacementUsage +
                          " [-k DATEI]... [--passwort TEXT]",
                      {},
                      {std::begin(kPlacementFlags), std::end(kPlacementFlags)},
                      runNeu});

}  // namespace
}  // namespace q4::cli
