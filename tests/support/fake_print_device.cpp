// The recording print device of the tests; see fake_print_device.h.
#include "fake_print_device.h"

namespace q4::testing {

// The returned function keeps a pointer to this printer, and each device it makes keeps a
// reference, so the FakePrinter must outlive both and stay at its address. The configuration is
// read anew at every call: a test may set available to false after it has handed the factory over.
PrintDeviceFactory FakePrinter::factory() {
  return [this]() -> std::unique_ptr<PrintDevice> {
    if (!config.available) return nullptr;
    ++devicesOpened;
    return std::make_unique<FakePrintDevice>(*this);
  };
}

// The pointers lead into calls. The next recorded call may reallocate that vector, so ask again
// after further printing instead of keeping an earlier answer.
std::vector<const PrintCall*> FakePrinter::texts() const {
  std::vector<const PrintCall*> out;
  for (const PrintCall& c : calls)
    if (c.kind == PrintCall::Kind::textOut) out.push_back(&c);
  return out;
}

std::vector<const PrintCall*> FakePrinter::lines() const {
  std::vector<const PrintCall*> out;
  for (const PrintCall& c : calls)
    if (c.kind == PrintCall::Kind::line) out.push_back(&c);
  return out;
}

const PrintCall* FakePrinter::findText(const std::string& text) const {
  for (const PrintCall& c : calls)
    if (c.kind == PrintCall::Kind::textOut && c.text == text) return &c;
  return nullptr;
}

int FakePrinter::count(PrintCall::Kind kind) const {
  int n = 0;
  for (const PrintCall& c : calls) n += c.kind == kind;
  return n;
}

// Answers the entry just appended so that the caller can fill in its own fields; the reference
// holds only until the next record. The page is taken before newPage counts up: the newPage that
// ends the first page is logged with page 0, a text after it with page 1.
PrintCall& FakePrintDevice::record(PrintCall::Kind kind) {
  PrintCall call;
  call.kind = kind;
  call.font = font_;
  call.page = printer_.newPages;
  printer_.calls.push_back(call);
  return printer_.calls.back();
}

void FakePrintDevice::selectFont(const LogicalFont& font) {
  font_ = font;
  if (!font_.isSet()) {
    // The device's default font for an all-zero record.
    font_ = LogicalFont{};
    font_.height = static_cast<std::int16_t>(cfg().lineHeight);
    font_.weight = 400;
    font_.faceName = "Fake";
  }
  // Recorded last, so that the entry carries the font now in force, with the default already put
  // in for an unset one.
  record(PrintCall::Kind::selectFont);
}

TextMetrics FakePrintDevice::metrics() const {
  TextMetrics m;
  m.height = cfg().lineHeight;
  m.ascent = cfg().lineHeight;
  m.averageCharWidth = cfg().charWidth;
  return m;
}

bool FakePrintDevice::textOut(int x, int y, const std::string& text) {
  PrintCall& c = record(PrintCall::Kind::textOut);
  c.x1 = x;
  c.y1 = y;
  c.text = text;
  return true;
}

bool FakePrintDevice::drawLine(int x1, int y1, int x2, int y2) {
  PrintCall& c = record(PrintCall::Kind::line);
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  return true;
}

bool FakePrintDevice::setPixel(int x, int y) {
  PrintCall& c = record(PrintCall::Kind::pixel);
  c.x1 = x;
  c.y1 = y;
  return true;
}

int FakePrintDevice::startDocument(const std::string& title) {
  record(PrintCall::Kind::startDocument).text = title;
  return cfg().startDocumentResult;
}

int FakePrintDevice::newPage() {
  record(PrintCall::Kind::newPage);
  // The counter belongs to the printer and runs on across its devices. It goes up before the
  // comparison, so it is at least 1 there and a setting of 0 cannot match. With failNewPageAt = 2
  // the calls answer 1, escapeError, 1; the failed one counts as a page too.
  ++printer_.newPages;
  if (cfg().failNewPageAt == printer_.newPages) return cfg().escapeError;
  return 1;
}

int FakePrintDevice::endDocument() {
  record(PrintCall::Kind::endDocument);
  return 1;
}

int FakePrintDevice::abortDocument() {
  record(PrintCall::Kind::abortDocument);
  return 1;
}

int FakePrintDevice::flushOutput() {
  record(PrintCall::Kind::flush);
  ++printer_.flushes;
  if (cfg().failFlushAt == printer_.flushes) return cfg().escapeError;
  return 1;
}

bool FakePrintDevice::openAbortDialog(const std::string& title, std::function<void()> onAbort) {
  record(PrintCall::Kind::openDialog).text = title;
  // A refused dialog is in the log, but dialogTitle and onAbort_ stay as they were.
  if (cfg().abortDialogFails) return false;
  printer_.dialogTitle = title;
  onAbort_ = std::move(onAbort);
  return true;
}

void FakePrintDevice::setProgressText(const std::string& text) {
  record(PrintCall::Kind::progress).text = text;
  printer_.progressTexts.push_back(text);
}

void FakePrintDevice::closeAbortDialog() { record(PrintCall::Kind::closeDialog); }

void FakePrintDevice::pumpMessages() {
  record(PrintCall::Kind::pump);
  ++printer_.pumps;
  // Without an opened dialog onAbort_ is empty, and the chosen pump passes without an abort.
  if (cfg().abortAtPump == printer_.pumps && onAbort_) onAbort_();
}

bool FakePrintDevice::chooseFont(LogicalFont& font) {
  // Logs the font the caller proposes, before the answer overwrites it; on cancel the caller's
  // font stays untouched.
  record(PrintCall::Kind::chooseFont).font = font;
  if (!cfg().fontChoice) return false;
  font = *cfg().fontChoice;
  return true;
}

bool FakePrintDevice::setupDialog() {
  record(PrintCall::Kind::setup);
  return true;
}

}  // namespace q4::testing
