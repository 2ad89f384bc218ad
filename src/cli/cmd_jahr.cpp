// q4 jahr: the year overview of the main calendar into a PDF file, with the year-overview
// settings of a printer-settings file or the built-in ones. It renders through the Qt print
// device without a display (the offscreen platform), which is why this command is linked
// into q4 only when the Qt programs are built.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "calendar/calendar_definition.h"
#include "cli/calendar_loading.h"
#include "platform/codepage.h"
#include "print/printer_settings.h"
#include "print/year_overview_dialogs.h"
#include "qt/qt_print_device.h"
#include "qt/qt_text.h"

namespace q4::cli {
namespace {

int runJahr(const CliArgs& args, CliIo& io) {
  const std::optional<std::string> yearText = args.value("--jahr");
  const std::optional<std::string> pdf = args.value("--pdf");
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
  if (const std::optional<std::string> file = args.value("--einstellungen")) {
    const FileContext ctx = session.files();
    if (loadPrinterSettings(ctx, fullPath(ctx, utf8ToAnsi(*file)), settings) != SettingsLoad::loaded)
      return kExitEmpty;
  }
  settings.year.year = static_cast<std::int16_t>(year);

  // Qt draws the fonts; no window is ever shown, and Qt's own diagnostics (about a missing
  // runtime directory and the like) would only disturb scripts reading standard error.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  int qtArgc = 1;
  char programName[] = "q4";
  char* qtArgv[] = {programName, nullptr};
  QApplication app(qtArgc, qtArgv);

  const QString output = toQt(*pdf);
  DrawingPrinter printer(session.ui, [output]() -> std::unique_ptr<PrintDevice> {
    auto device = QtPrintDevice::pdfFile(output, nullptr);
    device->setShowAbortDialog(false);
    return device;
  });
  if (!printer.hasDeviceContext()) return kExitEmpty;
  takeTableFont(printer, settings.year);
  if (!printYearOverview(printer, main, settings.year)) {
    printError(io, "Druck fehlgeschlagen: " + utf8ToAnsi(*pdf));
    return kExitEmpty;
  }
  return kExitOk;
}

const CliCommand jahr({"jahr", "jahr [-k DATEI]... [--einstellungen F.PDF] --jahr J --pdf AUS.pdf",
                       {"--jahr", "--pdf", "--einstellungen"}, {}, runJahr});

}  // namespace
}  // namespace q4::cli
