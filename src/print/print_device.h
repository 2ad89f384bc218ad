// The printer as the printing code sees it: resolution and paper size, fonts made from the
// 50-byte logical font record, text measuring and metrics, text, lines and pixels, pages and
// documents, the modeless abort dialog with its message pump, the font dialog and the
// printer's set-up dialog. The Qt implementation (src/qt/qt_print_device.h) draws with
// QPainter on a QPrinter; the test fake (tests/support/fake_print_device.h) records calls.
//
// Contracts:
// - Coordinates are device units with (0, 0) at the top left of the printable area; a text is
//   placed by the top left corner of its line cell (not by its baseline).
// - Document operations answer escape results: a positive value is success, a negative one an
//   error (-1 general, -2 stopped by the application, -3 stopped by the user, -4 no disk space
//   for the spooler, -5 no memory for spooling).
// - newPage() ends the current page; the next page begins when something is drawn again, so
//   a final newPage() before endDocument() leaves no empty page behind.
// - Measuring works whether or not a document has been started (the information context).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <functional>

namespace q4 {

// The windowing system's logical font record (50 bytes on file). A record whose height is 0
// means that no font was chosen.
struct LogicalFont {
  std::int16_t height = 0;  // negative: character height; positive: cell height; device units
  std::int16_t width = 0;
  std::int16_t escapement = 0;
  std::int16_t orientation = 0;
  std::int16_t weight = 0;  // 400 normal, 700 bold, 0 the device's choice
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // at most 31 characters

  bool isSet() const { return height != 0; }
  friend bool operator==(const LogicalFont&, const LogicalFont&) = default;
};

constexpr std::size_t kLogicalFontSize = 50;
constexpr std::size_t kFaceNameSize = 32;

LogicalFont decodeLogicalFont(const std::uint8_t* bytes);
void encodeLogicalFont(const LogicalFont& font, std::uint8_t* bytes);

// `HighlightStyle`: bold, italic and underline laid over a base font; 0 leaves it unchanged.
using HighlightStyle = std::uint8_t;
constexpr HighlightStyle kStyleBold = 1;
constexpr HighlightStyle kStyleItalic = 2;
constexpr HighlightStyle kStyleUnderline = 4;

// Bold sets the weight to 700; italic and underline set their flags.
LogicalFont applyHighlight(LogicalFont base, HighlightStyle style);

// Metrics of the current font, in device units.
struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int averageCharWidth = 0;
};

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;

  // Paper: pixels of the printable area and its size in millimetres.
  virtual int horizontalResolution() const = 0;
  virtual int verticalResolution() const = 0;
  virtual int horizontalSizeMm() const = 0;
  virtual int verticalSizeMm() const = 0;

  // Makes the record the current font. An all-zero record gives the device's default font.
  virtual void selectFont(const LogicalFont& font) = 0;
  // The record of the current font as the device realised it (face, height and weight filled
  // in), so that it can be stored and selected again.
  virtual LogicalFont currentFont() const = 0;
  virtual TextMetrics metrics() const = 0;
  virtual int textWidth(const std::string& text) const = 0;

  // Drawing; false when the device cannot draw (no document, a failed page).
  virtual bool textOut(int x, int y, const std::string& text) = 0;
  virtual bool drawLine(int x1, int y1, int x2, int y2) = 0;
  virtual bool setPixel(int x, int y) = 0;

  // Escapes.
  virtual int startDocument(const std::string& title) = 0;
  virtual int newPage() = 0;
  virtual int endDocument() = 0;
  virtual int abortDocument() = 0;
  virtual int flushOutput() = 0;

  // The modeless abort dialog: the job title, the progress text, a button that calls
  // `onAbort`. It disables the owner's window while it is up.
  virtual bool openAbortDialog(const std::string& title, std::function<void()> onAbort) = 0;
  virtual void setProgressText(const std::string& text) = 0;
  virtual void closeAbortDialog() = 0;
  // The abort procedure's message pump: handles what is waiting for the program's windows.
  virtual void pumpMessages() = 0;

  // The font dialog over the printer's fonts, pre-set from `font` when it is set; on
  // confirmation the choice is written to `font`.
  virtual bool chooseFont(LogicalFont& font) = 0;
  // The printer's own set-up dialog.
  virtual bool setupDialog() = 0;
};

// Opens the default printer; null when there is none or it cannot be opened.
using PrintDeviceFactory = std::function<std::unique_ptr<PrintDevice>()>;

}  // namespace q4
