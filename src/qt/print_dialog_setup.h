// The printer set-up dialog of "Installation...": printer, paper size, orientation and copies,
// in German, with a button that takes the choice over (it prints nothing).
#pragma once

#include <QStringList>

#include "print/printer_settings.h"

class QWidget;

namespace q4 {

inline constexpr const char* kPrinterSetupCaption = "Drucker einrichten";
inline constexpr const char* kPrinterSetupAccept = "\xDC" "&bernehmen";
inline constexpr const char* kDefaultPrinterText = "Standarddrucker des Systems";

// Shows the dialog over `setup` with the printers `printers` (the system's queues) offered
// besides the default printer and a PDF file; on "Übernehmen" the choice is written to `setup`.
bool showPrinterSetupDialog(PrinterSetup& setup, const QStringList& printers, QWidget* parent);

}  // namespace q4
