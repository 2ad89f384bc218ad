// A print job on the default printer (`PrintJob`) and its extension for free positioning with
// font records (`DrawingPrinter`), used by the year and day overviews and list printing.
//
// A PrintJob is made for one print command: begin job opens the printer, shows the abort
// dialog and starts the document; text is written at a cursor that breaks lines before the
// last column and pages below the last row; end job finishes the last page, ends the document
// and closes the dialog. Every escape first runs the abort procedure (it pumps the program's
// messages so that the abort dialog answers); once "&Abbruch" was pressed the escape answers
// -2, and a negative escape result is reported in its fixed German text.
//
// The abort flag is process-wide: a new PrintJob clears it, the abort dialog sets it, and it
// stays set after an abort until the next job is made.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui.h"
#include "print/print_device.h"

namespace q4 {

enum class PrintError {
  applicationAbort = 0,  // escape -2
  general = 1,           // escape -1
  outOfDisk = 2,         // escape -4
  outOfMemory = 3,       // escape -5
  userAbort = 4,         // escape -3
  cannotStart = 5,
  noAbortDialog = 6,
  noAbortProcedure = 7,
};

// The error kind of a negative escape result; none for results without a message.
std::optional<PrintError> printErrorOfEscape(int result);
// Shows the kind's text and caption (exclamation icon, no owner).
void reportPrintError(Ui& ui, PrintError kind);

inline constexpr const char* kAbortDialogCaption = "Drucke...";
inline constexpr const char* kAbortDialogWaitText = "bitte warten . . .";
inline constexpr const char* kAbortButtonText = "&Abbruch";
inline constexpr const char* kPrintDoneText212 =
    "Fertig!\nAb jetzt k\xF6nnen Sie sich bei Windows bzw. dem Druckertreiber f\xFCr die "
    "Wartezeit bedanken!";

// The process-wide abort flag.
bool printAbortRequested();
void requestPrintAbort();

class PrintJob {
 public:
  // Clears the abort flag. The factory opens the default printer when the job needs it.
  PrintJob(Ui& ui, PrintDeviceFactory factory);
  virtual ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Opens the default printer; true when there is one.
  virtual bool createDeviceContext();
  virtual void releaseDeviceContext();
  bool hasDeviceContext() const { return device_ != nullptr; }

  // The printer set-up dialog of the default printer.
  bool setupDialog();

  // Opens the printer (when not yet open), shows the abort dialog and starts the document.
  // False without a message when there is no printer; the other failures are reported.
  bool beginJob(const std::string& title);
  // Finishes the last page and ends the document (a job that was stopped or failed is
  // aborted instead, so that no extra page comes out); closes the dialog, releases the printer.
  void endJob();
  // Aborts the document and releases the printer.
  void abort();
  bool printing() const { return printing_; }
  bool failed() const { return failed_; }

  // The escapes, each after the abort procedure; negative results are reported.
  int escapeNewPage();
  int flushOutput();
  virtual bool newPage();

  // Cursor writing.
  bool writeText(const std::string& text);
  bool writeLine(const std::string& text);
  bool newLine();
  void cursorHome() { cursorX_ = cursorY_ = 0; }
  int cursorX() const { return cursorX_; }
  int cursorY() const { return cursorY_; }
  void setCursor(int x, int y) {
    cursorX_ = x;
    cursorY_ = y;
  }

  // Sets the progress text of the abort dialog, when it is up.
  void setProgressText(const std::string& text);

  // Margins of the job's own inside the printable area, in millimetres: the cursor, the last
  // column and the last row then count from their inner corner, and a line on the last row
  // still ends inside the bottom margin (the overviews draw at free positions and keep
  // margins of their own instead).
  void setOwnMargins(int leftMm, int topMm, int rightMm, int bottomMm);

  int lastColumn() const { return lastColumn_; }
  int lastRow() const { return lastRow_; }
  int lineHeight() const;
  int textWidth(const std::string& text) const;
  int averageCharWidth() const;
  int charHeight() const;
  // Resolution divided by size in millimetres.
  double pixelsPerMmX() const;
  double pixelsPerMmY() const;

  const std::string& title() const { return title_; }
  PrintDevice* device() const { return device_.get(); }
  Ui& ui() const { return ui_; }

 protected:
  // Answers whether printing may go on: pumps messages and looks at the abort flag.
  bool runAbortProcedure();
  // Runs an escape after the abort procedure and reports a negative result.
  int escape(int (PrintDevice::*operation)());
  void readPageSize();

 private:
  bool newPageDuringPrinting();

  Ui& ui_;
  PrintDeviceFactory factory_;
  std::unique_ptr<PrintDevice> device_;
  std::string title_;
  int marginsMm_[4] = {0, 0, 0, 0};  // left, top, right, bottom
  int originX_ = 0;
  int originY_ = 0;
  int lastColumn_ = 0;
  int lastRow_ = 0;
  int cursorX_ = 0;
  int cursorY_ = 0;
  bool printing_ = false;
  bool dialogOpen_ = false;
  bool failed_ = false;
};

// A PrintJob with a font record of its own and drawing at free positions.
class DrawingPrinter : public PrintJob {
 public:
  // Opens the default printer at once and takes the font the device makes of an all-zero
  // record as its current font record; without a printer the object has no device context.
  DrawingPrinter(Ui& ui, PrintDeviceFactory factory);

  bool createDeviceContext() override;
  bool newPage() override;

  // A record without height leaves the current font; any other becomes the current record.
  void selectFont(const LogicalFont& font);
  const LogicalFont& currentFont() const { return font_; }
  // The font dialog pre-set from `font` (when set); confirmation stores the choice in `font`
  // and makes it the current record.
  bool chooseFont(LogicalFont& font);

  bool writeAt(int x, int y, const std::string& text);
  bool drawLine(int x1, int y1, int x2, int y2);

 private:
  LogicalFont font_;
};

}  // namespace q4
