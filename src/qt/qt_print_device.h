// The PrintDevice of the Qt programs: QPainter on a QPrinter. It prints to the printer of the
// run's set-up or else the system's default printer (CUPS), or into a PDF file when there is
// no printer or when a PDF file is asked for (the set-up's "PDF-Datei", q4's PDF prints, the
// tests); paper, orientation and copies come from the set-up. Device units are the printer's pixels at 300 dpi;
// a font record's height is in those pixels, and the all-zero record gives a 10-point
// monospaced font, as a printer's built-in font would be.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "print/print_device.h"
#include "print/printer_settings.h"

class QAction;
class QDialog;
class QLabel;
class QPainter;
class QPrinter;
class QWidget;

namespace q4 {

class QtPrintDevice : public PrintDevice {
 public:
  // The system's default printer; none when the system has no printer.
  static std::unique_ptr<QtPrintDevice> defaultPrinter(QWidget* owner);
  // The system's printer (CUPS queue) of that name; none when there is no such printer.
  static std::unique_ptr<QtPrintDevice> namedPrinter(const QString& name, QWidget* owner);
  // A PDF file on A4 paper without margins of its own. With an empty name, `chooseFile` asks
  // for one when the document starts (an empty answer cancels the start).
  static std::unique_ptr<QtPrintDevice> pdfFile(const QString& fileName, QWidget* owner,
                                                std::function<QString()> chooseFile = {});
  ~QtPrintDevice() override;

  // Paper, orientation and copies from `setup`; the set-up dialog then shows it and writes
  // its choice back there (the run's set-up, kept for later jobs).
  void useSetup(PrinterSetup* setup);

  // Without an abort dialog (q4 prints without windows).
  void setShowAbortDialog(bool show) { showAbortDialog_ = show; }
  int pagesPrinted() const { return pages_; }

  int horizontalResolution() const override;
  int verticalResolution() const override;
  int horizontalSizeMm() const override;
  int verticalSizeMm() const override;

  void selectFont(const LogicalFont& font) override;
  LogicalFont currentFont() const override { return record_; }
  TextMetrics metrics() const override;
  int textWidth(const std::string& text) const override;

  bool textOut(int x, int y, const std::string& text) override;
  bool drawLine(int x1, int y1, int x2, int y2) override;
  bool setPixel(int x, int y) override;

  int startDocument(const std::string& title) override;
  int newPage() override;
  int endDocument() override;
  int abortDocument() override;
  int flushOutput() override { return painter_ ? 1 : -1; }

  bool openAbortDialog(const std::string& title, std::function<void()> onAbort) override;
  void setProgressText(const std::string& text) override;
  void closeAbortDialog() override;
  void pumpMessages() override;

  bool chooseFont(LogicalFont& font) override;
  bool setupDialog() override;

 private:
  QtPrintDevice(std::unique_ptr<QPrinter> printer, QWidget* owner);
  bool beginDrawing();
  void applySetup(const PrinterSetup& setup);

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  QPointer<QWidget> owner_;
  std::function<QString()> chooseFile_;
  LogicalFont record_;
  bool pageEnded_ = false;
  bool pageUsed_ = false;
  int pages_ = 0;
  bool showAbortDialog_ = true;
  QPointer<QDialog> abortDialog_;
  QLabel* progress_ = nullptr;
  PrinterSetup* setup_ = nullptr;
  // The enabling of the owner's menus while the owner is disabled: enabling it again would
  // enable every menu title with it.
  std::vector<std::pair<QPointer<QAction>, bool>> menuStates_;
};

// The factory of the windowed program: the printer of the run's set-up (the default printer
// when it names none or one that is gone), or else a PDF file chosen when printing starts;
// each device uses the set-up and its set-up dialog changes it.
// `chooseFile` asks for the PDF file (a file dialog when not given).
PrintDeviceFactory qtPrintDeviceFactory(QWidget* owner, PrinterSetup* setup = nullptr,
                                        std::function<QString()> chooseFile = {});

// A printed document's name: ".pdf" added when it has no extension.
QString printedPdfName(const QString& name);

}  // namespace q4
