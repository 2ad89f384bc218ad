// The PDF printing of q4; see pdf_print.h.
#include "cli/pdf_print.h"

#include <dlfcn.h>

#include "platform/codepage.h"
#include "qt/pdf_module.h"
#include "shell/program_directory.h"

namespace q4::cli {
namespace {

// The module beside the program, loaded once and kept for the rest of the run (Qt's clean-up
// at exit must find its code still there).
std::unique_ptr<PdfSession> openPdfSession(std::string& error) {
  const std::string path = programDirectory() + kPdfModuleFile;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = why ? why : path;
    return nullptr;
  }
  auto open = reinterpret_cast<OpenPdfSession>(dlsym(module, kPdfModuleEntry));
  if (!open) {
    error = path + ": " + kPdfModuleEntry;
    return nullptr;
  }
  std::unique_ptr<PdfSession> session(open());
  if (!session) error = path;
  return session;
}

}  // namespace

int printToPdf(CliIo& io, Ui& ui, const std::string& pdf, const std::function<bool(DrawingPrinter&)>& print) {
  std::string error;
  const std::unique_ptr<PdfSession> session = openPdfSession(error);
  if (!session) {
    printError(io, "PDF-Druck nicht m\xF6glich, Druckmodul nicht geladen: " + utf8ToAnsi(error));
    return kExitEmpty;
  }
  DrawingPrinter printer(ui, [&session, &pdf] { return session->pdfFile(pdf); });
  if (!printer.hasDeviceContext()) return kExitEmpty;
  if (!print(printer)) {
    printError(io, "Druck fehlgeschlagen: " + utf8ToAnsi(pdf));
    return kExitEmpty;
  }
  return kExitOk;
}

}  // namespace q4::cli
