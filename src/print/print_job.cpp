// PrintJob and DrawingPrinter; see print_job.h.
#include "print/print_job.h"

#include <algorithm>
#include <atomic>

namespace q4 {

namespace {

std::atomic<bool> abortFlag{false};

struct ErrorText {
  const char* text;
  const char* caption;
};

// The string table's printer messages 65000..65015, by error kind.
constexpr ErrorText kErrorTexts[] = {
    {"Die Anwendung hat den Druckvorgang abgebrochen", "Abbruch durch Anwendung"},
    {"Unbekannter Drucker-Fehler", "Gesamtfehler"},
    {"Nicht genug freier Disketten-Speicherplatz f\xFCr den Spooler",
     "Nicht gen\xFCgend Disketten-Speicher"},
    {"Nciht gen\xFCgend Speicher f\xFCr Spooling", "Nicht gen\xFCgend Speicherplatz"},
    {"Spooling durch Anwender abgebrochen", "Abbruch durch Anwender"},
    {"Ich kann den Drucker nicht aktivieren", "Drucker-Fehler"},
    {"Ich kann den Abbruch-Dialog nicht erstellen", "Drucker-Fehler"},
    {"Ich kann die Fehler-Prozedur nicht installieren", "Fehler"},
};

constexpr std::size_t kTitleCopyLength = 100;

}  // namespace

bool printAbortRequested() { return abortFlag.load(); }
void requestPrintAbort() { abortFlag.store(true); }

// Zero, positive results and values below -5 have no kind; escape still marks the job failed for
// such a negative value, but shows no message.
std::optional<PrintError> printErrorOfEscape(int result) {
  switch (result) {
    case -1: return PrintError::general;
    case -2: return PrintError::applicationAbort;
    case -3: return PrintError::userAbort;
    case -4: return PrintError::outOfDisk;
    case -5: return PrintError::outOfMemory;
    default: return std::nullopt;
  }
}

// The kind's number is the index into kErrorTexts, so the enum and the table must keep the same
// order and length.
void reportPrintError(Ui& ui, PrintError kind) {
  const ErrorText& e = kErrorTexts[static_cast<int>(kind)];
  ui.messageBox({e.text, e.caption, MessageIcon::exclamation, MessageButtons::ok});
}

// ---- PrintJob ----

PrintJob::PrintJob(Ui& ui, PrintDeviceFactory factory) : ui_(ui), factory_(std::move(factory)) {
  abortFlag.store(false);
}

PrintJob::~PrintJob() {
  if (printing_) abort();
}

// A device that is already open is kept and only its page size is read again; a missing factory
// counts as no printer.
bool PrintJob::createDeviceContext() {
  if (!device_ && factory_) device_ = factory_();
  if (!device_) return false;
  readPageSize();
  return true;
}

void PrintJob::releaseDeviceContext() { device_.reset(); }

void PrintJob::setOwnMargins(int leftMm, int topMm, int rightMm, int bottomMm) {
  marginsMm_[0] = leftMm;
  marginsMm_[1] = topMm;
  marginsMm_[2] = rightMm;
  marginsMm_[3] = bottomMm;
  // Without a device the margins are only stored; createDeviceContext and beginJob work them out
  // in pixels later.
  if (device_) readPageSize();
}

// With 2000 pixels over 200 mm and margins of 20 mm left and 15 mm right, originX_ is 200 and
// lastColumn_ is 1999 - 200 - 150 = 1649. The last two values are relative to the origin, as the
// cursor is.
void PrintJob::readPageSize() {
  const auto pixels = [](int mm, double perMm) { return static_cast<int>(mm * perMm + 0.5); };
  originX_ = pixels(marginsMm_[0], pixelsPerMmX());
  originY_ = pixels(marginsMm_[1], pixelsPerMmY());
  lastColumn_ = device_->horizontalResolution() - 1 - originX_ - pixels(marginsMm_[2], pixelsPerMmX());
  lastRow_ = device_->verticalResolution() - 1 - originY_ - pixels(marginsMm_[3], pixelsPerMmY());
  // Inside margins of its own a line begins on the last row only when it also ends above the
  // bottom margin.
  if (marginsMm_[3] > 0) lastRow_ = std::max(0, lastRow_ - lineHeight());
}

bool PrintJob::setupDialog() {
  if (!device_ && !createDeviceContext()) return false;
  return device_->setupDialog();
}

bool PrintJob::beginJob(const std::string& title) {
  failed_ = false;
  if (!device_ && !createDeviceContext()) return false;
  title_ = title.substr(0, kTitleCopyLength);
  // A device opened earlier may have got another font or set-up since its page size was read.
  readPageSize();
  printing_ = false;
  // The button only sets the flag; the job notices it at its next escape or in endJob.
  if (!device_->openAbortDialog(title_, [] { requestPrintAbort(); })) {
    releaseDeviceContext();
    reportPrintError(ui_, PrintError::noAbortDialog);
    return false;
  }
  dialogOpen_ = true;
  const int started = device_->startDocument(title_);
  // Zero counts as a failed start too. The dialog must be closed before the release, because
  // closing it goes through the device.
  if (started <= 0) {
    device_->closeAbortDialog();
    releaseDeviceContext();
    dialogOpen_ = false;
    // A start the person cancelled (no output file chosen) needs no error message.
    if (started != -3) reportPrintError(ui_, PrintError::cannotStart);
    return false;
  }
  printing_ = true;
  cursorHome();
  return true;
}

void PrintJob::endJob() {
  if (device_ && printing_) {
    // A stopped or failed document is thrown away rather than finished with a further page.
    if (failed_ || printAbortRequested()) {
      // Called directly, because escape would answer -1 for a failed job or -2 for a stopped one
      // without reaching the device.
      device_->abortDocument();
    } else if (escapeNewPage() > 0) {
      escape(&PrintDevice::endDocument);
    }
  }
  if (device_ && dialogOpen_) device_->closeAbortDialog();
  dialogOpen_ = false;
  printing_ = false;
  releaseDeviceContext();
}

void PrintJob::abort() {
  if (device_ && printing_) device_->abortDocument();
  if (device_ && dialogOpen_) device_->closeAbortDialog();
  dialogOpen_ = false;
  printing_ = false;
  releaseDeviceContext();
}

bool PrintJob::runAbortProcedure() {
  if (!device_) return false;
  // Pumping comes before the look at the flag, so a press of the button still waiting in the queue
  // stops this very escape.
  device_->pumpMessages();
  return !printAbortRequested();
}

// The first negative result sets failed_, and from then on each call answers -1 at once, so a job
// reports at most one escape error. A stop becomes -2 and takes the same path, which also makes
// writeText refuse further text.
int PrintJob::escape(int (PrintDevice::*operation)()) {
  if (!device_ || failed_) return -1;
  int result;
  if (printing_ && !runAbortProcedure()) {
    // What the printing system answers once the abort procedure has said "stop".
    result = -2;
  } else {
    result = (device_.get()->*operation)();
  }
  if (result < 0) {
    failed_ = true;
    if (auto kind = printErrorOfEscape(result)) reportPrintError(ui_, *kind);
  }
  return result;
}

int PrintJob::escapeNewPage() { return escape(&PrintDevice::newPage); }
int PrintJob::flushOutput() { return escape(&PrintDevice::flushOutput); }

bool PrintJob::newPage() { return device_ && escapeNewPage() > 0; }

bool PrintJob::newPageDuringPrinting() {
  // Outside a document there is no page to end, so the cursor simply runs on below the last row.
  if (!printing_) return true;
  cursorHome();
  return newPage();
}

// With a line height of 45 and lastRow_ 100, lines start at 0, 45 and 90; the next would start at
// 135, so the page is changed and the cursor returns to 0.
bool PrintJob::newLine() {
  cursorX_ = 0;
  cursorY_ += lineHeight();
  if (cursorY_ > lastRow_) return newPageDuringPrinting();
  return true;
}

bool PrintJob::writeText(const std::string& text) {
  if (!device_ || failed_) return false;
  // The width is measured once and serves both the fit test and the cursor's advance. Text that
  // ends exactly at lastColumn_ stays on the line.
  const int width = textWidth(text);
  // A text wider than the whole line would only leave an empty line behind when moved.
  if (cursorX_ > 0 && cursorX_ + width > lastColumn_ && !newLine()) return false;
  if (!device_->textOut(originX_ + cursorX_, originY_ + cursorY_, text)) return false;
  cursorX_ += width;
  return true;
}

bool PrintJob::writeLine(const std::string& text) { return writeText(text) && newLine(); }

void PrintJob::setProgressText(const std::string& text) {
  if (device_ && dialogOpen_) device_->setProgressText(text);
}

// Follows the font currently selected in the device, so line spacing and the last row inside a
// bottom margin depend on it.
int PrintJob::lineHeight() const {
  if (!device_) return 0;
  const TextMetrics m = device_->metrics();
  return m.height + m.externalLeading;
}

int PrintJob::textWidth(const std::string& text) const {
  return device_ && !text.empty() ? device_->textWidth(text) : 0;
}

int PrintJob::averageCharWidth() const { return device_ ? device_->metrics().averageCharWidth : 0; }
int PrintJob::charHeight() const { return device_ ? device_->metrics().height : 0; }

// The fallback of 1.0 avoids a division by zero when the device reports no paper size.
double PrintJob::pixelsPerMmX() const {
  if (!device_ || device_->horizontalSizeMm() <= 0) return 1.0;
  return static_cast<double>(device_->horizontalResolution()) / device_->horizontalSizeMm();
}

double PrintJob::pixelsPerMmY() const {
  if (!device_ || device_->verticalSizeMm() <= 0) return 1.0;
  return static_cast<double>(device_->verticalResolution()) / device_->verticalSizeMm();
}

// ---- DrawingPrinter ----

DrawingPrinter::DrawingPrinter(Ui& ui, PrintDeviceFactory factory)
    : PrintJob(ui, std::move(factory)) {
  if (PrintJob::createDeviceContext()) {
    // Goes straight to the device, because the class's own selectFont ignores a record of height
    // 0. The realised record read back is then selected, so font_ and the device agree.
    device()->selectFont(LogicalFont{});
    font_ = device()->currentFont();
    device()->selectFont(font_);
  }
}

bool DrawingPrinter::createDeviceContext() {
  if (!PrintJob::createDeviceContext()) return false;
  if (font_.isSet()) device()->selectFont(font_);
  // The base class read the page size before font_ was selected; with a bottom margin the last row
  // depends on that font's line height.
  readPageSize();
  return true;
}

bool DrawingPrinter::newPage() {
  if (!PrintJob::newPage()) return false;
  // Selecting the record again keeps the font on the next page even if the device drops it at a
  // page change.
  if (font_.isSet()) device()->selectFont(font_);
  return true;
}

void DrawingPrinter::selectFont(const LogicalFont& font) {
  if (!font.isSet()) return;
  // Remembered even without a device, so that createDeviceContext can select it when the printer
  // is opened.
  font_ = font;
  if (device()) device()->selectFont(font_);
}

bool DrawingPrinter::chooseFont(LogicalFont& font) {
  if (!device()) return false;
  // The dialog works on a copy, so a cancelled choice leaves both the caller's record and font_
  // unchanged.
  LogicalFont choice = font.isSet() ? font : font_;
  if (!device()->chooseFont(choice)) return false;
  font = choice;
  selectFont(choice);
  return true;
}

// Takes device coordinates as they are: the job's margins are not added, the cursor does not move,
// and no line or page is broken.
bool DrawingPrinter::writeAt(int x, int y, const std::string& text) {
  if (!device() || failed()) return false;
  return device()->textOut(x, y, text);
}

bool DrawingPrinter::drawLine(int x1, int y1, int x2, int y2) {
  if (!device() || failed()) return false;
  return device()->drawLine(x1, y1, x2, y2);
}

}  // namespace q4
