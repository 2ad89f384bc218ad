// The desktop file Q4.DSK: the loaded calendar definitions and the arrangement of the frame and
// its child windows, written at the end of a session and read back at the next start.
//
// Layout (little-endian, int16 signed):
//   int16 N, then N name fields of 80 bytes (length byte and at most 79 characters);
//   the calendar list as a collection: int16 count, int16 capacity, int16 growth step, then
//     each item (length byte, name, 32-bit current DayNumber);
//   the main window: its window record, the client window as an object record (kind 122, 4
//     bytes of creation data), the window-menu position (int16), the save-desktop flag (1),
//     the show state (int16) and the printer-settings name (u16 length and characters).
// A window record holds, in this order: status (int16), flags (1), creation order (int16),
// the child windows (int16 count and object records), the title (u16 length and characters),
// style and extended style (32-bit each), x, y, width, height (int16 each), the creation
// parameter (32-bit), the menu or control id (int16) and the scroller (an object record).
// An object record is an int16 kind id (0: no object, nothing follows), a byte saying whether
// a window record follows, that window record, and the kind's own fields as a 32-bit length
// and the bytes; the length lets a reader step over a kind it does not know and makes a
// record cut short detectable.
//
// Only this program reads the file back, so the framing beyond the listed items is ours; a
// file that is cut short or damaged is refused as a whole instead of being half restored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_definition_file.h"
#include "calendar/calendar_list_desktop.h"
#include "platform/file_system.h"
#include "platform/ui.h"

namespace q4 {

// Object kinds of the desktop stream.
namespace desktop_kind {
constexpr std::int16_t none = 0;
constexpr std::int16_t monthWindow = 101;
constexpr std::int16_t monthGrid = 102;
constexpr std::int16_t infoWindow = 103;
constexpr std::int16_t calculationWindow = 104;
constexpr std::int16_t appointmentFile = 115;
constexpr std::int16_t appointmentListPart = 116;
constexpr std::int16_t appointmentWindow = 117;
constexpr std::int16_t overviewWindow = 118;
constexpr std::int16_t occupancyGrid = 119;
constexpr std::int16_t client = 122;
}  // namespace desktop_kind

// Style bits that carry the window's state.
constexpr std::uint32_t kStyleMinimized = 0x20000000;
constexpr std::uint32_t kStyleMaximized = 0x01000000;
constexpr std::uint32_t kStyleVisible = 0x10000000;
// Flags byte: the window is to be created when the desktop is read back.
constexpr std::uint8_t kWindowAutoCreate = 0x01;

constexpr std::size_t kDesktopNameFieldSize = 80;
// The calendar list after the name fields keeps each full name behind a length byte.
constexpr std::size_t kDesktopListNameLength = 255;
inline constexpr const char* kTextNameTooLongForDesktop =
    "%s\n\nDieser Name ist l\xE4nger als 255 Zeichen und kann nicht im Desktop gespeichert werden.";
constexpr std::int16_t kWindowMenuPosition = 5;

struct ObjectRecord;

struct WindowRecord {
  std::int16_t status = 0;
  std::uint8_t flags = kWindowAutoCreate;
  std::int16_t creationOrder = 0;
  std::vector<ObjectRecord> children;
  std::string title;
  std::uint32_t style = kStyleVisible;
  std::uint32_t extendedStyle = 0;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
  std::uint32_t creationParameter = 0;
  std::int16_t menuOrId = 0;
  std::vector<ObjectRecord> scroller;  // none or one

  bool minimized() const { return (style & kStyleMinimized) != 0; }
  bool maximized() const { return (style & kStyleMaximized) != 0; }
  bool operator==(const WindowRecord&) const;
};

struct ObjectRecord {
  std::int16_t kind = desktop_kind::none;
  std::optional<WindowRecord> window;
  std::vector<std::uint8_t> fields;  // the kind's own fields
  // The file the window shows (an appointment file or a calendar definition), empty for none.
  // Kept in memory for the saving and not written: the kind's fields name it.
  FilePath shownFile = {};

  bool operator==(const ObjectRecord&) const;
};

// Everything the desktop file holds.
struct DesktopImage {
  // The name fields at the head, as read (writing takes them from `calendars`).
  std::vector<FilePath> calendarNames;
  std::vector<CalendarDesktopItem> calendars;
  std::int16_t calendarCapacity = 10;
  std::int16_t calendarGrowth = 5;
  WindowRecord mainWindow;  // its children are the frame's child windows
  ObjectRecord client{desktop_kind::client, WindowRecord{}, std::vector<std::uint8_t>(4, 0)};
  std::int16_t windowMenuPosition = kWindowMenuPosition;
  bool saveDesktop = true;
  std::int16_t showState = 0;  // 0 normal, 1 minimized, 2 maximized
  FilePath printerSettingsName;  // empty: none; kept in Windows-1252
};

// Appends little-endian values to a byte buffer.
class DesktopWriter {
 public:
  void u8(std::uint8_t v) { bytes_.push_back(v); }
  void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
  void u16(std::uint16_t v);
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void u32(std::uint32_t v);
  void raw(const std::vector<std::uint8_t>& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  // A length byte and at most 255 characters.
  void string8(const std::string& s);
  // An unsigned 16-bit length and the characters.
  void string16(const std::string& s);
  void window(const WindowRecord& record);
  void object(const ObjectRecord& record);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads what DesktopWriter wrote. Reading past the end sets the failure, answers zeros and
// leaves the position at the end, so that a caller may read on and test once.
class DesktopReader {
 public:
  DesktopReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  explicit DesktopReader(const std::vector<std::uint8_t>& bytes) : DesktopReader(bytes.data(), bytes.size()) {}
  bool ok() const { return ok_; }
  void fail() { ok_ = false; }
  std::size_t position() const { return pos_; }
  bool atEnd() const { return pos_ == size_; }
  std::uint8_t u8();
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::uint16_t u16();
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::uint32_t u32();
  std::vector<std::uint8_t> raw(std::size_t n);
  std::string string8();
  std::string string16();
  std::string fixedString(std::size_t width);
  bool window(WindowRecord& record) { return window(record, 0); }
  bool object(ObjectRecord& record) { return object(record, 0); }

 private:
  bool window(WindowRecord& record, int depth);
  bool object(ObjectRecord& record, int depth);
  const std::uint8_t* take(std::size_t n);

  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

std::vector<std::uint8_t> encodeDesktop(const DesktopImage& image);
// Just the head: the N name fields (none when the bytes end inside them or N is negative).
std::optional<std::vector<FilePath>> decodeDesktopNames(const std::vector<std::uint8_t>& bytes);
// The whole file; none when it is cut short, damaged or followed by stray bytes.
std::optional<DesktopImage> decodeDesktop(const std::vector<std::uint8_t>& bytes);

// Where the desktop file lives: Q4.DSK in the per-user directory.
FilePath desktopFilePath();

// Writes the file through a sibling that then takes its place, so that a failed save leaves
// the previous desktop as it was. A failure is reported as an I/O error naming the desktop
// file, without a retry; the wait cursor is shown meanwhile. A calendar or printer-settings
// name the file cannot hold (characters beyond Windows-1252, a calendar's longer than its
// list's 255) is reported by its message and nothing is written.
bool writeDesktopFile(const FileContext& ctx, const FilePath& path, const DesktopImage& image);

enum class DesktopReadResult { read, unreadable };
struct DesktopRead {
  DesktopReadResult result = DesktopReadResult::unreadable;
  DesktopImage image;
  // The calendar definitions named that are gone, each reported with "Datei %s nicht
  // gefunden!" and left out of the image.
  std::vector<FilePath> missingCalendars;
};
// The first steps of a restore: the file is read and decoded (a damaged file is reported as
// an I/O error naming the desktop file, and nothing is taken), and every calendar definition it
// names that no longer exists is named and left out, so that the rest still comes back. No
// calendar is loaded here.
DesktopRead readDesktopFile(const FileContext& ctx, const FilePath& path);

// The calendar part of a restore read by readDesktopFile: the definitions loaded (or found
// loaded) with their dates, main and secondary calendar from the last two. Answers how many
// came back.
int restoreDesktopCalendars(const FileContext& ctx, Clock& clock, const DesktopImage& image, CalendarList& list);
// The calendar part of an image for saving.
void putDesktopCalendars(const CalendarList& list, DesktopImage& image);
// Leaves out of an image for saving what was never written, so that the next start names no
// file it cannot find: calendars whose definition file is not on disk (a new calendar closed
// without saving) and child windows whose shown file is not there.
void leaveOutUnwritten(const FileContext& ctx, DesktopImage& image);

}  // namespace q4
