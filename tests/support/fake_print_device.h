// A PrintDevice for tests: fixed metrics (by default one unit per character and a line height
// of one unit), every call recorded in a log that outlives the device, and faults on demand:
// no printer at all, a failing abort dialog or document start, an escape that answers an
// error at its n-th call, and the abort button pressed during the n-th message pump.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "print/print_device.h"

namespace q4::testing {

struct PrintCall {
  enum class Kind {
    selectFont, textOut, line, pixel, startDocument, newPage, endDocument, abortDocument,
    flush, openDialog, progress, closeDialog, pump, chooseFont, setup
  };
  Kind kind = Kind::textOut;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
  LogicalFont font;  // the current font (for texts) or the one selected
  int page = 0;      // pages ended before this call
};

struct FakePrinterConfig {
  bool available = true;  // false: the factory finds no printer
  int horizontalResolution = 2000;
  int verticalResolution = 2800;
  int horizontalSizeMm = 200;
  int verticalSizeMm = 280;
  int charWidth = 1;
  int lineHeight = 1;
  bool abortDialogFails = false;
  int startDocumentResult = 1;
  // The n-th call (from 1) of newPage / flushOutput answers `escapeError`; 0: never.
  int failNewPageAt = 0;
  int failFlushAt = 0;
  int escapeError = -1;
  // The abort button is pressed during the n-th message pump (from 1); 0: never.
  int abortAtPump = 0;
  std::optional<LogicalFont> fontChoice;  // the font dialog's answer; none: cancelled
};

// The printer of a test: its configuration and the log of every device it opened.
class FakePrinter {
 public:
  FakePrinterConfig config;
  std::vector<PrintCall> calls;
  int newPages = 0;
  int flushes = 0;
  int pumps = 0;
  int devicesOpened = 0;
  std::string dialogTitle;
  std::vector<std::string> progressTexts;

  PrintDeviceFactory factory();

  // Texts written, in order; lines drawn.
  std::vector<const PrintCall*> texts() const;
  std::vector<const PrintCall*> lines() const;
  const PrintCall* findText(const std::string& text) const;
  int count(PrintCall::Kind kind) const;
};

class FakePrintDevice : public PrintDevice {
 public:
  explicit FakePrintDevice(FakePrinter& printer) : printer_(printer) {}

  int horizontalResolution() const override { return cfg().horizontalResolution; }
  int verticalResolution() const override { return cfg().verticalResolution; }
  int horizontalSizeMm() const override { return cfg().horizontalSizeMm; }
  int verticalSizeMm() const override { return cfg().verticalSizeMm; }

  void selectFont(const LogicalFont& font) override;
  LogicalFont currentFont() const override { return font_; }
  TextMetrics metrics() const override;
  int textWidth(const std::string& text) const override {
    return static_cast<int>(text.size()) * cfg().charWidth;
  }

  bool textOut(int x, int y, const std::string& text) override;
  bool drawLine(int x1, int y1, int x2, int y2) override;
  bool setPixel(int x, int y) override;

  int startDocument(const std::string& title) override;
  int newPage() override;
  int endDocument() override;
  int abortDocument() override;
  int flushOutput() override;

  bool openAbortDialog(const std::string& title, std::function<void()> onAbort) override;
  void setProgressText(const std::string& text) override;
  void closeAbortDialog() override;
  void pumpMessages() override;

  bool chooseFont(LogicalFont& font) override;
  bool setupDialog() override;

 private:
  const FakePrinterConfig& cfg() const { return printer_.config; }
  PrintCall& record(PrintCall::Kind kind);

  FakePrinter& printer_;
  LogicalFont font_;
  std::function<void()> onAbort_;
};

}  // namespace q4::testing
