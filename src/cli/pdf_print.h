// What the two PDF prints of q4 share: a DrawingPrinter on a device writing into a PDF file,
// without an abort dialog. The device comes from the PDF module (qt/pdf_module.h), loaded only
// when a print starts, so that q4 starts without Qt for every other command.
#pragma once

#include <functional>
#include <string>

#include "cli/cli.h"
#include "platform/ui.h"
#include "print/print_job.h"

namespace q4::cli {

// Runs `print` on a printer into the file `pdf` (UTF-8 name). kExitOk when it answered true;
// otherwise "Druck fehlgeschlagen: <pdf>" and kExitEmpty.
int printToPdf(CliIo& io, Ui& ui, const FilePath& pdf, const std::function<bool(DrawingPrinter&)>& print);

}  // namespace q4::cli
