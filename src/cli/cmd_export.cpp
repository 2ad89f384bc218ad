// q4 export: the export of the appointment file DATEI into ZIEL, in the format of ZIEL's
// extension (.TQ4, .DBF, .TXT, .ICS); an existing ZIEL is overwritten only when the question
// is answered Yes (with -i). Prints the count message.
#include "appointments/exchange.h"
#include "cli/appointment_session.h"
#include "cli/calendar_loading.h"
#include "recurrence/calendar_for_rule.h"
#include "platform/clock.h"

namespace q4::cli {
namespace {

int runExport(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 2) return usageError(io, "export", "Termindatei und Ziel erwartet");
  ExportFormat format;
  if (!exportFormatOfName(args.paths[1], format))
    return usageError(io, "export", "Ziel mit der Endung .TQ4, .DBF, .TXT oder .ICS erwartet");
  AppointmentSession session(io, args);
  if (!session.open(args.paths[0])) return kExitEmpty;
  const FilePath target = fullPath(session.store->files(), args.paths[1]);
  if (session.fs.exists(target)) {
    if (session.store->openFiles.find(target)) {
      printError(io, "%s: die Termindatei kann nicht in sich selbst exportiert werden!", target);
      return kExitEmpty;
    }
    if (askQuestion(session.ui, kTextOverwriteFile, target) != MessageAnswer::yes) {
      printError(io, args.interactive ? std::string("Nicht exportiert")
                                      : "Nicht exportiert: das Ziel besteht schon (mit -i wird gefragt)");
      return kExitEmpty;
    }
  }
  SystemClock clock;
  ExchangeWindow window{PlacementTarget{*session.file, nullptr, {}}, clock};
  // Rules without an RRULE form are reckoned with the calendars, when they can be loaded.
  CalendarSession calendars(io, args);
  if (format == ExportFormat::icalendar && loadCalendars(calendars, args, io)) window.ruleDates = ruleDatesOf(calendars.calendars);
  ExportResult r = exportToFile(window, target, format);
  if (!r.ran) return kExitEmpty;
  printLines(io, exportCountMessage(r));
  return kExitOk;
}

const CliCommand exportCommand({"export", "export DATEI ZIEL [--passwort TEXT] [-i]", {}, {}, runExport});

}  // namespace
}  // namespace q4::cli
