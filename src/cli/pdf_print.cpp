// The PDF printing of q4; see pdf_print.h.
#include "cli/pdf_print.h"

#include "shell/program_module.h"
#include "platform/codepage.h"
#include "qt/pdf_module.h"

namespace q4::cli {
namespace {

// The module, loaded once and kept for the rest of the run (Qt's clean-up at exit must find its
// code still there).
std::unique_ptr<PdfSession> openPdfSession(std::string& error) {
  auto open = reinterpret_cast<OpenPdfSession>(moduleEntry(kPdfModuleFile, kPdfModuleEntry, error));
  if (!open) return nullptr;
  std::unique_ptr<PdfSession> session(open());
  if (!session) error = kPdfModuleFile;
  return session;
}

}  // namespace

int printToPdf(CliIo& io, Ui& ui, const FilePath& pdf, const std::function<bool(DrawingPrinter&)>& print) {
  std::string error;
  const std::unique_ptr<PdfSession> session = openPdfSession(error);
  if (!session) {
    printError(io, "PDF-Druck nicht m\xF6glich, Druckmodul nicht geladen: " + utf8ToAnsi(error));
    return kExitEmpty;
  }
  DrawingPrinter printer(ui, [&session, &pdf] { return session->pdfFile(pdf); });
  if (!printer.hasDeviceContext()) return kExitEmpty;
  if (!print(printer)) {
    printError(io, "Druck fehlgeschlagen: %s", pdf);
    return kExitEmpty;
  }
  return kExitOk;
}

}  // namespace q4::cli
