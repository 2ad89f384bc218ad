// The PDF printing of q4 as a module loaded at run time (q4pdf.so beside the program), so that
// q4 itself links no Qt and every command but the two PDF prints starts without it. This header
// is free of Qt: q4 includes it to load the module, the module implements it.
#pragma once

#include <memory>
#include <string>

#include "platform/file_path.h"
#include "print/print_device.h"

namespace q4 {

// Qt set up without a display for as long as the session lives, and the print devices that
// write PDF files. The devices go before their session.
class PdfSession {
 public:
  virtual ~PdfSession() = default;
  // A device writing the PDF file `fileName`, without an abort dialog.
  virtual std::unique_ptr<PrintDevice> pdfFile(const FilePath& fileName) = 0;
};

// The module's one entry point, looked up by kPdfModuleEntry: a new session (the caller owns
// it), or null when Qt could not be set up.
using OpenPdfSession = PdfSession* (*)();
inline constexpr char kPdfModuleFile[] = "q4pdf.so";
inline constexpr char kPdfModuleEntry[] = "q4OpenPdfSession";

}  // namespace q4
