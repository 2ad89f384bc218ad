// q4 tage: the day overview of a period into a PDF file, with the day-overview settings of a
// printer-settings file or the built-in ones, and the appointments (with their notes, as the
// settings say) of the appointment file given, or else of the one the settings name. Like q4 jahr it renders through the Qt print device
// without a display, which the PDF module brings only when the printing starts.
#include "cli/appointment_session.h"
#include "cli/calendar_loading.h"
#include "cli/pdf_print.h"
#include "platform/codepage.h"
#include "print/day_overview.h"
#include "print/printer_settings.h"

namespace q4::cli {
namespace {

int runTage(const CliArgs& args, CliIo& io) {
  const std::optional<std::string> from = args.value("--von");
  const std::optional<std::string> to = args.value("--bis");
  const std::optional<FilePath> pdf = args.pathValue("--pdf");
  if (!from) return usageError(io, "tage", "--von erwartet ein Datum");
  if (!to) return usageError(io, "tage", "--bis erwartet ein Datum");
  if (!pdf || pdf->empty()) return usageError(io, "tage", "--pdf erwartet eine Ausgabedatei");
  if (!args.positional.empty()) return usageError(io, "tage", "unerwartetes Argument: " + args.positional[0]);

  CalendarSession session(io, args);
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  const CalendarDefinition& main = session.main();
  PrinterSettings settings;
  if (const std::optional<FilePath> file = args.pathValue("--einstellungen")) {
    const FileContext ctx = session.files();
    const FilePath name = fullPath(ctx, *file);
    if (loadPrinterSettings(ctx, name, settings) != SettingsLoad::loaded)
      return kExitEmpty;
  }
  DayOverviewSettings& day = settings.day;
  for (auto [text, date] : {std::pair{*from, &day.startDate}, std::pair{*to, &day.endDate}}) {
    const std::optional<DayNumber> parsed = parseDateArgument(text, main);
    if (!parsed) {
      printError(io, text + " ung\xFCltig");
      return kExitEmpty;
    }
    *date = *parsed;
  }
  settlePeriod(day, main);

  // The appointments are read before printing starts, so that an unreadable file leaves no
  // half-written PDF behind. Without --termine the settings' own file is used, as the desktop
  // program's "&Druck" would.
  FilePath name;
  if (const std::optional<FilePath> file = args.pathValue("--termine")) {
    name = *file;
  } else if (day.insertAppointments) {
    name = day.appointmentFile;
  }
  AppointmentSession appointments(io, args);
  std::unique_ptr<AppointmentFileDays> days;
  if (!name.empty()) {
    if (!appointments.open(name)) return kExitEmpty;
    days = std::make_unique<AppointmentFileDays>(*appointments.store, appointments.file->dataName, day.startDate,
                                                 day.endDate, day.insertNotes != 0, session.calendars,
                                                 session.clock);
    if (!days->ok()) return kExitEmpty;
  }

  return printToPdf(io, session.ui, *pdf, [&](DrawingPrinter& printer) {
    return printDayOverview(printer, session.calendars, day, days ? days->source() : DayAppointmentSource{});
  });
}

const CliCommand tage({"tage",
                       "tage [-k DATEI]... [--einstellungen F.PDF] --von DATUM --bis DATUM [--termine DATEI] "
                       "[--passwort TEXT] --pdf AUS.pdf",
                       {"--von", "--bis", "--pdf", "--einstellungen", "--termine"},
                       {},
                       runTage});

}  // namespace
}  // namespace q4::cli
