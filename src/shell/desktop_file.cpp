// The desktop file; see desktop_file.h.
#include "shell/desktop_file.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/profile.h"
#include "platform/text_format.h"
#include "storage/file_utils.h"
#include "storage/io_error.h"
#include "storage/replacement_file.h"

namespace q4 {

namespace {

// Deeper nesting than any real desktop has; a damaged file must not run the stack out.
constexpr int kMaxDepth = 16;
// Read errors of the desktop stream are reported as a short read.
constexpr IoCode kDesktopReadError = 100;

// Gathers the head of the file before a DesktopImage exists. The names come from the fixed fields
// and may be cut at 79 characters; the items carry the full names.
struct CalendarPart {
  std::vector<FilePath> names;
  std::vector<CalendarDesktopItem> items;
  std::int16_t capacity = 0;
  std::int16_t growth = 0;
};

// Expects the reader at the first byte and leaves it at the main window's record. With two
// calendars, 2 + 2 * 80 + 6 = 168 bytes come before the first item. Both loops stop at the first
// failed read, so a damaged count of 32767 does not fill the vectors with empty entries.
bool readCalendarPart(DesktopReader& in, CalendarPart& part) {
  const std::int16_t n = in.i16();
  if (!in.ok() || n < 0) return false;
  for (int i = 0; i < n && in.ok(); ++i) part.names.push_back(FilePath::fromAnsi(in.fixedString(kDesktopNameFieldSize)));
  const std::int16_t count = in.i16();
  part.capacity = in.i16();
  part.growth = in.i16();
  if (!in.ok() || count < 0) return false;
  for (int i = 0; i < count && in.ok(); ++i) {
    CalendarDesktopItem item;
    item.fileName = FilePath::fromAnsi(in.string8());
    item.current = in.i32();
    part.items.push_back(std::move(item));
  }
  return in.ok();
}

// A calendar's name as the file keeps it: in Windows-1252 (the writer refuses a name without
// that form before anything is written).
std::string storedName(const FilePath& name) { return name.toAnsi().value_or(std::string()); }

// The fixed name fields at the head hold at most 79 characters of each calendar's name.
std::vector<FilePath> nameFields(const std::vector<CalendarDesktopItem>& items) {
  std::vector<FilePath> names;
  // A name of 100 characters gives its first 79, the same text that reading its name field back
  // would give.
  for (const CalendarDesktopItem& item : items)
    names.push_back(FilePath::fromAnsi(storedName(item.fileName).substr(0, kDesktopNameFieldSize - 1)));
  return names;
}

}  // namespace

// Compares whole trees: children and scroller go through ObjectRecord's operator, which comes back
// here for a record with a window. A field added to WindowRecord has to be added here too, or
// differences in it go unnoticed.
bool WindowRecord::operator==(const WindowRecord& o) const {
  return status == o.status && flags == o.flags && creationOrder == o.creationOrder && children == o.children &&
         title == o.title && style == o.style && extendedStyle == o.extendedStyle && x == o.x && y == o.y &&
         width == o.width && height == o.height && creationParameter == o.creationParameter &&
         menuOrId == o.menuOrId && scroller == o.scroller;
}

// shownFile is left out because it is not written: with it, a record that shows a file would
// differ from its own copy read back.
bool ObjectRecord::operator==(const ObjectRecord& o) const {
  return kind == o.kind && window == o.window && fields == o.fields;
}

// ---- Writing. ----

void DesktopWriter::u16(std::uint16_t v) {
  std::uint8_t b[2];
  putU16(b, v);
  bytes_.insert(bytes_.end(), b, b + 2);
}

void DesktopWriter::u32(std::uint32_t v) {
  std::uint8_t b[4];
  putU32(b, v);
  bytes_.insert(bytes_.end(), b, b + 4);
}

// The length has to fit its byte, so longer text is cut without telling the caller: 300 characters
// are stored as length 255 and the first 255.
void DesktopWriter::string8(const std::string& s) {
  const std::size_t n = std::min<std::size_t>(s.size(), 255);
  u8(static_cast<std::uint8_t>(n));
  bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

void DesktopWriter::string16(const std::string& s) {
  const std::size_t n = std::min<std::size_t>(s.size(), 0xFFFF);
  u16(static_cast<std::uint16_t>(n));
  bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

// Nothing in the stream marks the single fields, so the order here must match
// DesktopReader::window exactly; a change to one needs the same change in the other.
void DesktopWriter::window(const WindowRecord& r) {
  i16(r.status);
  u8(r.flags);
  i16(r.creationOrder);
  // The count is stored signed and the reader refuses a negative one, hence the limit of 32767.
  // Count and loop share n, as the reader would otherwise take title bytes for another child.
  const std::size_t n = std::min<std::size_t>(r.children.size(), 0x7FFF);
  i16(static_cast<std::int16_t>(n));
  for (std::size_t i = 0; i < n; ++i) object(r.children[i]);
  string16(r.title);
  u32(r.style);
  u32(r.extendedStyle);
  i16(r.x);
  i16(r.y);
  i16(r.width);
  i16(r.height);
  u32(r.creationParameter);
  i16(r.menuOrId);
  // The reader expects an object record at the end of each window, so a window without a scroller
  // still writes the two bytes of kind 0.
  if (r.scroller.empty())
    i16(desktop_kind::none);
  else
    object(r.scroller.front());
}

void DesktopWriter::object(const ObjectRecord& r) {
  i16(r.kind);
  if (r.kind == desktop_kind::none) return;
  u8(r.window ? 1 : 0);
  if (r.window) window(*r.window);
  u32(static_cast<std::uint32_t>(r.fields.size()));
  raw(r.fields);
}

// ---- Reading. ----

const std::uint8_t* DesktopReader::take(std::size_t n) {
  // Callers use at most four bytes of the answer, so these zeros serve u8, u16 and u32 after a
  // failure. A wider fixed-size read would need a longer array.
  static const std::uint8_t zeros[4] = {};
  // pos_ does not pass size_, so the subtraction cannot wrap, whereas pos_ + n could with a large
  // n. Moving to the end makes later reads fail as well.
  if (!ok_ || size_ - pos_ < n) {
    ok_ = false;
    pos_ = size_;
    return zeros;
  }
  const std::uint8_t* p = bytes_ + pos_;
  pos_ += n;
  return p;
}

std::uint8_t DesktopReader::u8() { return getU8(take(1)); }
std::uint16_t DesktopReader::u16() { return getU16(take(2)); }
std::uint32_t DesktopReader::u32() { return getU32(take(4)); }

std::vector<std::uint8_t> DesktopReader::raw(std::size_t n) {
  // The length is checked before anything is allocated, since a damaged 32-bit length could ask
  // for gigabytes.
  if (!ok_ || size_ - pos_ < n) {
    // Asking for one byte more than is left makes take record the failure and move to the end.
    take(size_ - pos_ + 1);
    return {};
  }
  std::vector<std::uint8_t> out(bytes_ + pos_, bytes_ + pos_ + n);
  pos_ += n;
  return out;
}

std::string DesktopReader::string8() {
  const std::size_t n = u8();
  std::vector<std::uint8_t> b = raw(n);
  return std::string(b.begin(), b.end());
}

std::string DesktopReader::string16() {
  const std::size_t n = u16();
  std::vector<std::uint8_t> b = raw(n);
  return std::string(b.begin(), b.end());
}

std::string DesktopReader::fixedString(std::size_t width) {
  std::vector<std::uint8_t> b = raw(width);
  // After a failure raw answers an empty vector, which must not be read as a field of `width`
  // bytes.
  return ok_ ? getPString(b.data(), width) : std::string();
}

bool DesktopReader::window(WindowRecord& r, int depth) {
  // The limit needs no early return: once fail is called, counts and kinds read as 0 and the
  // recursion ends by itself. A window inside a window costs two levels, one for its object record
  // and one for its window record: main window 0, child object 1, its window 2.
  if (depth > kMaxDepth) fail();
  r = WindowRecord{};
  r.status = i16();
  r.flags = u8();
  r.creationOrder = i16();
  const std::int16_t n = i16();
  if (n < 0) fail();
  for (int i = 0; i < n && ok_; ++i) {
    ObjectRecord child;
    if (object(child, depth + 1)) r.children.push_back(std::move(child));
  }
  r.title = string16();
  r.style = u32();
  r.extendedStyle = u32();
  r.x = i16();
  r.y = i16();
  r.width = i16();
  r.height = i16();
  r.creationParameter = u32();
  r.menuOrId = i16();
  ObjectRecord scroller;
  // Kind 0 reads successfully but means no scroller, so it is not stored; the vector then stays
  // empty, as it was when written.
  if (object(scroller, depth + 1) && scroller.kind != desktop_kind::none) r.scroller.push_back(std::move(scroller));
  return ok_;
}

bool DesktopReader::object(ObjectRecord& r, int depth) {
  if (depth > kMaxDepth) fail();
  r = ObjectRecord{};
  r.kind = i16();
  // Kind 0 is the whole record. Reading on would swallow bytes of whatever follows it.
  if (!ok_ || r.kind == desktop_kind::none) return ok_;
  const std::uint8_t hasWindow = u8();
  // Only 0 and 1 are written here, so another value shows that the stream is damaged or out of
  // step.
  if (hasWindow > 1) fail();
  if (hasWindow == 1 && ok_) {
    WindowRecord w;
    if (window(w, depth + 1)) r.window = std::move(w);
  }
  // The fields are kept as raw bytes whatever the kind, so an unknown kind is carried along and
  // the reader still lands on the next record.
  const std::uint32_t n = u32();
  r.fields = raw(n);
  return ok_;
}

// ---- The file's content. ----

std::vector<std::uint8_t> encodeDesktop(const DesktopImage& image) {
  DesktopWriter out;
  // The same n serves the name fields, the collection count and the items, so the three agree even
  // when the list is cut at 32767.
  const std::size_t n = std::min<std::size_t>(image.calendars.size(), 0x7FFF);
  out.i16(static_cast<std::int16_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<std::uint8_t> field(kDesktopNameFieldSize, 0);
    putPString(field.data(), kDesktopNameFieldSize, storedName(image.calendars[i].fileName));
    out.raw(field);
  }
  out.i16(static_cast<std::int16_t>(n));
  // The capacity is raised to the count where needed: 12 calendars with the default capacity of 10
  // are written with 12.
  out.i16(std::max<std::int16_t>(image.calendarCapacity, static_cast<std::int16_t>(n)));
  out.i16(image.calendarGrowth);
  for (std::size_t i = 0; i < n; ++i) out.raw(encodeCalendarDesktopItem(image.calendars[i]));

  out.window(image.mainWindow);
  out.object(image.client);
  out.i16(image.windowMenuPosition);
  out.u8(image.saveDesktop ? 1 : 0);
  out.i16(image.showState);
  out.string16(storedName(image.printerSettingsName));
  return out.take();
}

std::optional<std::vector<FilePath>> decodeDesktopNames(const std::vector<std::uint8_t>& bytes) {
  // Stops after the name fields, so the names can still be had from a file that is damaged further
  // on.
  DesktopReader in(bytes);
  const std::int16_t n = in.i16();
  if (!in.ok() || n < 0) return std::nullopt;
  std::vector<FilePath> names;
  for (int i = 0; i < n && in.ok(); ++i) names.push_back(FilePath::fromAnsi(in.fixedString(kDesktopNameFieldSize)));
  if (!in.ok()) return std::nullopt;
  return names;
}

std::optional<DesktopImage> decodeDesktop(const std::vector<std::uint8_t>& bytes) {
  DesktopReader in(bytes);
  CalendarPart part;
  if (!readCalendarPart(in, part)) return std::nullopt;
  DesktopImage image;
  image.calendarNames = std::move(part.names);
  image.calendars = std::move(part.items);
  image.calendarCapacity = part.capacity;
  image.calendarGrowth = part.growth;
  // The results of the single reads are not tested here, because a failure sticks in the reader
  // and shows in the one test at the end.
  in.window(image.mainWindow);
  in.object(image.client);
  image.windowMenuPosition = in.i16();
  image.saveDesktop = in.u8() != 0;
  image.showState = in.i16();
  image.printerSettingsName = FilePath::fromAnsi(in.string16());
  if (!in.ok() || !in.atEnd() || image.client.kind != desktop_kind::client) return std::nullopt;
  return image;
}

FilePath desktopFilePath() { return userDirectory() / FilePath::fromNative("Q4.DSK"); }

// ---- Writing and reading the file. ----

bool writeDesktopFile(const FileContext& ctx, const FilePath& path, const DesktopImage& image) {
  // These checks must come before encoding: storedName would turn a name without a Windows-1252
  // form into an empty one, and a list name has only a length byte. 255 stored characters pass,
  // 256 are refused.
  for (const CalendarDesktopItem& item : image.calendars) {
    if (!fitsStoredText(ctx.ui, item.fileName)) return false;
    if (storedName(item.fileName).size() > kDesktopListNameLength) {
      showError(ctx.ui, kTextNameTooLongForDesktop, item.fileName);
      return false;
    }
  }
  if (!fitsStoredText(ctx.ui, image.printerSettingsName)) return false;
  WaitCursor wait(ctx.ui);
  const std::vector<std::uint8_t> bytes = encodeDesktop(image);
  const IoCode code = replaceWholeFile(ctx.fs, path, asChars(bytes), FilePath::fromNative(path.native() + ".NEU"));
  if (code != 0) {
    reportIoError(ctx.ui, code, path);
    return false;
  }
  return true;
}

namespace {

IoCode readWholeFile(FileSystem& fs, const FilePath& path, std::vector<std::uint8_t>& bytes) {
  FileHandle h = kNoHandle;
  IoCode code = fs.open(path, OpenMode::readOnly, h);
  if (code != 0) return code;
  std::uint64_t size = 0;
  code = fs.fileSize(h, size);
  // The limit is 67,108,864 bytes and is tested before the buffer is sized, so a huge file costs
  // no memory.
  if (code == 0 && size > (64u << 20)) code = kDesktopReadError;  // no desktop is that big
  if (code == 0) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // An empty file is not read and counts as success here; decodeDesktop then refuses it because
    // even the first count is absent.
    if (size > 0) code = fs.read(h, 0, bytes.data(), bytes.size(), done);
    if (code == 0 && done != bytes.size()) code = kDesktopReadError;
  }
  // Reached on success and failure alike once the file is open, so the handle is not leaked. The
  // earlier code is what gets reported.
  fs.close(h);
  return code;
}

}  // namespace

DesktopRead readDesktopFile(const FileContext& ctx, const FilePath& path) {
  WaitCursor wait(ctx.ui);
  DesktopRead read;
  std::vector<std::uint8_t> bytes;
  IoCode code = readWholeFile(ctx.fs, path, bytes);
  if (code != 0) {
    reportIoError(ctx.ui, code, path);
    return read;
  }
  std::optional<DesktopImage> image = decodeDesktop(bytes);
  if (!image) {
    reportIoError(ctx.ui, kDesktopReadError, path);
    return read;
  }
  // A calendar that is gone is named and left out; the windows on it are left out when they
  // find it missing from the list, and everything else comes back.
  std::vector<CalendarDesktopItem> kept;
  for (CalendarDesktopItem& item : image->calendars) {
    if (fileExists(ctx, item.fileName)) {
      kept.push_back(std::move(item));
    } else {
      showError(ctx.ui, kFileNotFoundText, item.fileName);
      read.missingCalendars.push_back(item.fileName);
    }
  }
  image->calendars = std::move(kept);
  // The names are built again so that they match the shortened list.
  image->calendarNames = nameFields(image->calendars);
  // Set only now: each earlier return leaves the default, unreadable, with an empty image.
  read.result = DesktopReadResult::read;
  read.image = std::move(*image);
  return read;
}

int restoreDesktopCalendars(const FileContext& ctx, Clock& clock, const DesktopImage& image, CalendarList& list) {
  return restoreCalendarList(ctx, clock, image.calendars, list);
}

// Replaces list and names together; capacity, growth step and windows stay as they are.
void putDesktopCalendars(const CalendarList& list, DesktopImage& image) {
  image.calendars = calendarDesktopItems(list);
  image.calendarNames = nameFields(image.calendars);
}

// Works on an image being saved, where shownFile is set. Records from decodeDesktop have it empty,
// and a child with an empty shownFile stays. Only direct children of the main window are looked
// at.
void leaveOutUnwritten(const FileContext& ctx, DesktopImage& image) {
  std::erase_if(image.calendars, [&](const CalendarDesktopItem& item) { return !fileExists(ctx, item.fileName); });
  image.calendarNames = nameFields(image.calendars);
  std::erase_if(image.mainWindow.children, [&](const ObjectRecord& record) {
    return !record.shownFile.empty() && !fileExists(ctx, record.shownFile);
  });
}

}  // namespace q4
