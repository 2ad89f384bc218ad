// The PDF printing of q4; see pdf_print.h.
#include "cli/pdf_print.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/codepage.h"
#include "qt/qt_print_device.h"
#include "qt/qt_text.h"

namespace q4::cli {

int printToPdf(CliIo& io, Ui& ui, const std::string& pdf, const std::function<bool(DrawingPrinter&)>& print) {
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

  const QString output = toQt(pdf);
  DrawingPrinter printer(ui, [output]() -> std::unique_ptr<PrintDevice> {
    auto device = QtPrintDevice::pdfFile(output, nullptr);
    device->setShowAbortDialog(false);
    return device;
  });
  if (!printer.hasDeviceContext()) return kExitEmpty;
  if (!print(printer)) {
    printError(io, "Druck fehlgeschlagen: " + pdf);
    return kExitEmpty;
  }
  return kExitOk;
}

}  // namespace q4::cli
