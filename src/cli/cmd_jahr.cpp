// q4 jahr: the year overview of the main calendar into a PDF file, with the year-overview
// settings of a printer-settings file or the built-in ones. It renders through the Qt print
// device without a display (the offscreen platform), which the PDF module brings only when
// the printing starts (pdf_print.h).
#include "calendar/calendar_definition.h"
#include "cli/calendar_loading.h"
#include "cli/pdf_print.h"
#include "platform/codepage.h"
#include "print/printer_settings.h"
#include "print/year_overview_dialogs.h"

namespace q4::cli {
namespace {

int runJahr(const CliArgs& args, CliIo& io) {
  const std::optional<std::string> yearText = args.value("--jahr");
  const std::optional<FilePath> pdf = args.pathValue("--pdf");
  if (!yearText) return usageError(io, "jahr", "--jahr erwartet ein Jahr");
  if (!pdf || pdf->empty()) return usageError(io, "jahr", "--pdf erwartet eine Ausgabedatei");
  if (!args.positional.empty()) return usageError(io, "jahr", "unerwartetes Argument: " + args.positional[0]);
  long year = 0;
  if (!parseInteger(*yearText, year)) return usageError(io, "jahr", "kein Jahr: " + *yearText);

  CalendarSession session(io, args);
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  const CalendarDefinition& main = session.main();
  if (year == 0 || year < main.minYear() || year > main.maxYear() || !main.isYearValid(static_cast<int>(year))) {
    printError(io, *yearText + " ung\xFCltig");
    return kExitEmpty;
  }

  PrinterSettings settings;
  if (const std::optional<FilePath> file = args.pathValue("--einstellungen")) {
    const FileContext ctx = session.files();
    const FilePath name = fullPath(ctx, *file);
    if (loadPrinterSettings(ctx, name, settings) != SettingsLoad::loaded)
      return kExitEmpty;
  }
  settings.year.year = static_cast<std::int16_t>(year);

  return printToPdf(io, session.ui, *pdf, [&](DrawingPrinter& printer) {
    takeTableFont(printer, settings.year);
    return printYearOverview(printer, main, settings.year);
  });
}

const CliCommand jahr({"jahr", "jahr [-k DATEI]... [--einstellungen F.PDF] --jahr J --pdf AUS.pdf",
                       {"--jahr", "--pdf", "--einstellungen"}, {}, runJahr});

}  // namespace
}  // namespace q4::cli
