// Byte layouts of the overview settings and the printer-settings file; see printer_settings.h.
#include "print/printer_settings.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"
#include "platform/dos_path.h"
#include "platform/text_format.h"
#include "storage/replacement_file.h"

namespace q4 {

namespace {

// The headers are the program's own texts, written as they are held in memory.
constexpr char kHeader[] = "Drucker-Einstellungen f\xFCr Q4 V2\x1A";
// At index 28 this text has its closing 0x1A where the current header has a blank, so neither
// header is a prefix of the other and a file can match only one of them.
constexpr char kOldHeader[] = "Drucker-Einstellungen f\xFCr Q4\x1A";
// The file holds the header without the terminating zero that sizeof counts, hence the minus one:
// 33 - 1 = 32 here and 30 - 1 = 29 for the old text. Changing a text without its size constant
// stops the build.
static_assert(sizeof(kHeader) - 1 == kPrinterSettingsHeaderSize);
static_assert(sizeof(kOldHeader) - 1 == kOldPrinterSettingsHeaderSize);

// Keeps the enum within its three named values whatever a file contains: 2 becomes none, while 3
// or 200 falls back to all.
HolidayMode holidayModeOf(std::uint8_t value) {
  return value <= 2 ? static_cast<HolidayMode>(value) : HolidayMode::all;
}

}  // namespace

// ---- YearOverviewSettings ----

void encodeYearOverviewSettings(const YearOverviewSettings& s, std::uint8_t* b) {
  // The plain fields below cover bytes 0 to 29 completely. The fill matters for the two 50-byte
  // font slots, where a byte the font encoder leaves alone is then zero instead of whatever the
  // buffer held.
  std::fill(b, b + kYearOverviewSettingsSize, std::uint8_t{0});
  putI16(b + 0, s.frame);
  putI16(b + 2, s.reserved);
  putI16(b + 4, s.weekNumbers);
  putI16(b + 6, s.threePerRow);
  // This single byte puts the 16-bit fields after it on odd offsets. The block is therefore
  // written field by field at fixed positions and cannot be copied as a struct.
  b[8] = static_cast<std::uint8_t>(s.holidayMode);
  putI16(b + 9, s.oneColumnList);
  putI16(b + 11, s.blankLines);
  putI16(b + 13, s.marginLeft);
  putI16(b + 15, s.marginRight);
  putI16(b + 17, s.marginTop);
  putI16(b + 19, s.marginBottom);
  b[21] = s.holidayStyle;
  b[22] = s.holidayListStyle;
  b[23] = s.firstWeekendStyle;
  b[24] = s.secondWeekendStyle;
  b[25] = s.weekNumberStyle;
  b[26] = s.monthNameStyle;
  b[27] = s.weekdayStyle;
  putI16(b + 28, s.year);
  encodeLogicalFont(s.tableFont, b + 30);
  encodeLogicalFont(s.titleFont, b + 80);
}

// Reads the same offsets as the encoder, so a field moved in one must move in the other. The
// caller provides all 130 bytes; apart from the holiday mode, numbers are taken as stored, without
// a range check.
YearOverviewSettings decodeYearOverviewSettings(const std::uint8_t* b) {
  YearOverviewSettings s;
  s.frame = getI16(b + 0);
  s.reserved = getI16(b + 2);
  s.weekNumbers = getI16(b + 4);
  s.threePerRow = getI16(b + 6);
  s.holidayMode = holidayModeOf(b[8]);
  s.oneColumnList = getI16(b + 9);
  s.blankLines = getI16(b + 11);
  s.marginLeft = getI16(b + 13);
  s.marginRight = getI16(b + 15);
  s.marginTop = getI16(b + 17);
  s.marginBottom = getI16(b + 19);
  s.holidayStyle = b[21];
  s.holidayListStyle = b[22];
  s.firstWeekendStyle = b[23];
  s.secondWeekendStyle = b[24];
  s.weekNumberStyle = b[25];
  s.monthNameStyle = b[26];
  s.weekdayStyle = b[27];
  s.year = getI16(b + 28);
  s.tableFont = decodeLogicalFont(b + 30);
  s.titleFont = decodeLogicalFont(b + 80);
  return s;
}

// ---- CalendarInfoSettings and DayOverviewSettings ----

CalendarInfoSettings CalendarInfoSettings::mainDefaults() {
  CalendarInfoSettings s;
  s.items = 0x02 | 0x10;  // weekday, day of the year
  return s;
}

// Differs from mainDefaults() in the items shown (0x15 instead of 0x12) and in a date that is
// italic as well as bold; the remaining fields keep the defaults of the struct.
CalendarInfoSettings CalendarInfoSettings::otherDefaults() {
  CalendarInfoSettings s;
  s.items = 0x01 | 0x04 | 0x10;  // month and year, letter, day of the year
  s.dateStyle = kStyleBold | kStyleItalic;
  return s;
}

namespace {

// Fills its 14 bytes completely, with the seven item styles in bytes 1 to 7, so it needs no zero
// fill of its own. The day block holds two of these records back to back.
void encodeInfo(const CalendarInfoSettings& s, std::uint8_t* b) {
  b[0] = s.items;
  std::copy(s.itemStyles.begin(), s.itemStyles.end(), b + 1);
  b[8] = s.dateStyle;
  b[9] = s.monthAsDigits;
  b[10] = static_cast<std::uint8_t>(s.holidays);
  b[11] = s.holidayStyle;
  b[12] = s.weekNumber;
  b[13] = s.weekNumberStyle;
}

CalendarInfoSettings decodeInfo(const std::uint8_t* b) {
  CalendarInfoSettings s;
  s.items = b[0];
  std::copy(b + 1, b + 8, s.itemStyles.begin());
  s.dateStyle = b[8];
  s.monthAsDigits = b[9];
  // Like the year block's mode, an unknown value becomes HolidayMode::all; the other bytes of the
  // record are passed on unchanged.
  s.holidays = holidayModeOf(b[10]);
  s.holidayStyle = b[11];
  s.weekNumber = b[12];
  s.weekNumberStyle = b[13];
  return s;
}

}  // namespace

// Writes the packed 354-byte block. Offsets are absolute, so inserting a field would shift
// everything behind it and make existing files unreadable.
void encodeDayOverviewSettings(const DayOverviewSettings& s, std::uint8_t* b) {
  std::fill(b, b + kDayOverviewSettingsSize, std::uint8_t{0});
  putI32(b + 0, s.startDate);
  putI32(b + 4, s.endDate);
  putI16(b + 8, s.marginLeft);
  putI16(b + 10, s.marginRight);
  putI16(b + 12, s.marginTop);
  putI16(b + 14, s.marginBottom);
  b[16] = s.pageFeed;
  b[17] = s.calendars;
  b[18] = s.headerWhen;
  b[19] = s.headerAtPageStart;
  b[20] = s.headerPieces;
  std::copy(s.headerStyles.begin(), s.headerStyles.end(), b + 21);
  b[27] = s.headerMonthAsDigits;
  b[28] = s.leapYearAlways;
  b[29] = s.headerRule;
  b[30] = s.reserved30;
  putI16(b + 31, s.headerBlankLines);
  putI16(b + 33, s.writingLines);
  b[35] = s.writingLineRule;
  putI16(b + 36, s.ruleDistance);
  b[38] = s.dayRule;
  b[39] = s.insertAppointments;
  // The field takes bytes 40 to 119: a length byte and up to 79 characters. A name that toAnsi()
  // cannot express is stored as an empty one.
  putPString(b + 40, kAppointmentFileNameField, s.appointmentFile.toAnsi().value_or(std::string()));
  b[120] = s.reserved120;
  b[121] = s.justified;
  b[122] = s.hyphenation;
  putI16(b + 123, s.leftIndent);
  // The sub-records follow without gaps: 125 + 14 = 139, 139 + 14 = 153, then four fonts of 50
  // bytes each up to 353.
  encodeInfo(s.mainInfo, b + 125);
  encodeInfo(s.otherInfo, b + 139);
  encodeLogicalFont(s.baseFont, b + 153);
  encodeLogicalFont(s.mainDateFont, b + 203);
  encodeLogicalFont(s.otherDateFont, b + 253);
  encodeLogicalFont(s.headerFont, b + 303);
  // This switch has to stay the last byte of the block: the older generation is the same layout
  // cut off just before it, which is what lets one decoder serve both.
  b[353] = s.insertNotes;
}

// Expects all 354 bytes. For a file of the older generation the loader supplies the last one
// before calling.
DayOverviewSettings decodeDayOverviewSettings(const std::uint8_t* b) {
  DayOverviewSettings s;
  s.startDate = getI32(b + 0);
  s.endDate = getI32(b + 4);
  s.marginLeft = getI16(b + 8);
  s.marginRight = getI16(b + 10);
  s.marginTop = getI16(b + 12);
  s.marginBottom = getI16(b + 14);
  s.pageFeed = b[16];
  s.calendars = b[17];
  s.headerWhen = b[18];
  s.headerAtPageStart = b[19];
  s.headerPieces = b[20];
  std::copy(b + 21, b + 27, s.headerStyles.begin());
  s.headerMonthAsDigits = b[27];
  s.leapYearAlways = b[28];
  s.headerRule = b[29];
  s.reserved30 = b[30];
  s.headerBlankLines = getI16(b + 31);
  s.writingLines = getI16(b + 33);
  s.writingLineRule = b[35];
  s.ruleDistance = getI16(b + 36);
  s.dayRule = b[38];
  s.insertAppointments = b[39];
  s.appointmentFile = FilePath::fromAnsi(getPString(b + 40, kAppointmentFileNameField));
  s.reserved120 = b[120];
  s.justified = b[121];
  s.hyphenation = b[122];
  s.leftIndent = getI16(b + 123);
  s.mainInfo = decodeInfo(b + 125);
  s.otherInfo = decodeInfo(b + 139);
  s.baseFont = decodeLogicalFont(b + 153);
  s.mainDateFont = decodeLogicalFont(b + 203);
  s.otherDateFont = decodeLogicalFont(b + 253);
  s.headerFont = decodeLogicalFont(b + 303);
  s.insertNotes = b[353];
  return s;
}

// ---- The file ----

namespace {

// Where the set-up lies: the year block's unused word (paper, orientation) and the day
// block's unused byte 120 (copies), as offsets into the blocks after the header.
constexpr std::size_t kPaperByte = 2;
constexpr std::size_t kOrientationByte = 3;
// Counted from the first byte after the header: 130 + 120 = 250, which is byte 282 of a current
// file.
constexpr std::size_t kCopiesByte = kYearOverviewSettingsSize + 120;

// Bytes 2 and 3 are also where the year block writes its reserved word, and byte 250 is where the
// day block writes reserved120, so this has to run after both block encoders or they would
// overwrite the set-up.
void encodeSetup(const PrinterSetup& setup, std::uint8_t* blocks) {
  blocks[kPaperByte] = static_cast<std::uint8_t>(setup.paper);
  blocks[kOrientationByte] = static_cast<std::uint8_t>(setup.orientation);
  blocks[kCopiesByte] = setup.copies;
}

// A block without a stored set-up (zeros, as files without one have) leaves `setup` alone.
void decodeSetup(const std::uint8_t* blocks, PrinterSetup& setup) {
  const std::uint8_t paper = blocks[kPaperByte];
  const std::uint8_t orientation = blocks[kOrientationByte];
  const std::uint8_t copies = blocks[kCopiesByte];
  // The three values are accepted together or not at all. Paper 1 and orientation 2 with 0 copies
  // leaves the whole set-up unchanged, and so does a paper number of 6.
  if (paper == 0 || paper > static_cast<std::uint8_t>(PaperSize::legal) || orientation == 0 ||
      orientation > static_cast<std::uint8_t>(PaperOrientation::landscape) || copies == 0)
    return;
  setup.paper = static_cast<PaperSize>(paper);
  setup.orientation = static_cast<PaperOrientation>(orientation);
  setup.copies = copies;
}

}  // namespace

// The fixed part comes to 32 + 130 + 354 = 516 bytes. Without a printer name the file ends there;
// with one it grows by a length byte and at most 255 characters, 772 bytes at the most.
std::vector<std::uint8_t> encodePrinterSettingsFile(const PrinterSettings& settings) {
  std::vector<std::uint8_t> bytes(kPrinterSettingsFileSize);
  std::memcpy(bytes.data(), kHeader, kPrinterSettingsHeaderSize);
  encodeYearOverviewSettings(settings.year, bytes.data() + kPrinterSettingsHeaderSize);
  encodeDayOverviewSettings(settings.day,
                            bytes.data() + kPrinterSettingsHeaderSize + kYearOverviewSettingsSize);
  encodeSetup(settings.setup, bytes.data() + kPrinterSettingsHeaderSize);
  // The printer's name has no room in the blocks: it follows them, a length byte and the name.
  if (!settings.setup.printer.empty()) {
    // One byte holds the length, so a name of 300 characters is cut to 255. The same cut length is
    // used for the copy below, which keeps the count and the characters in step.
    const std::size_t length = std::min<std::size_t>(settings.setup.printer.size(), 255);
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), settings.setup.printer.begin(), settings.setup.printer.begin() + length);
  }
  return bytes;
}

// Adds an extension only where there is none: "jahr" becomes "jahr.PDF", but "jahr.txt" is kept as
// typed.
FilePath printerSettingsFileName(const FilePath& name) {
  return name.extension().empty() ? FilePath::fromNative(name.native() + kPrinterSettingsExtension) : name;
}

// Answers quietly: it uses neither the retry loop nor a message, and a file that cannot be opened
// or read simply counts as no settings file. Only the header is examined; whether the blocks
// behind it are complete shows when the file is loaded.
bool isPrinterSettingsFile(FileSystem& fs, const FilePath& name) {
  if (name.extension() != kPrinterSettingsExtension) return false;
  FileHandle handle = kNoHandle;
  if (fs.open(name, OpenMode::readOnly, handle) != 0) return false;
  std::uint8_t header[kPrinterSettingsHeaderSize] = {};
  std::size_t done = 0;
  const IoCode code = fs.read(handle, 0, header, sizeof header, done);
  // Closed before the result is looked at, so a failed read does not leave the handle open.
  fs.close(handle);
  if (code != 0) return false;
  // The byte counts guard the comparisons. A file of 30 bytes gives done = 30, which rules out the
  // current header but is still enough for the old one.
  return (done == kPrinterSettingsHeaderSize && std::memcmp(header, kHeader, done) == 0) ||
         (done >= kOldPrinterSettingsHeaderSize &&
          std::memcmp(header, kOldHeader, kOldPrinterSettingsHeaderSize) == 0);
}

namespace {

// One read of exactly `size` bytes at `offset` (a short read is code 100).
IoCode readExactly(FileSystem& fs, FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                   std::size_t size) {
  std::size_t done = 0;
  IoCode code = fs.read(handle, offset, buffer, size, done);
  // An error reported by the read keeps its own code; only a read that succeeded with too few
  // bytes is turned into 100, so that withRetry treats a truncated file as a failure.
  if (code == 0 && done != size) code = 100;
  return code;
}

// Closes the handle on every way out of loadPrinterSettings(), including the early returns. The
// handle is public because the open call writes straight into it; while it is kNoHandle there is
// nothing to close.
class OpenFile {
 public:
  explicit OpenFile(FileSystem& fs) : fs_(fs) {}
  ~OpenFile() {
    if (handle != kNoHandle) fs_.close(handle);
  }
  FileHandle handle = kNoHandle;

 private:
  FileSystem& fs_;
};

}  // namespace

// Works in a fixed order: open, size, header, year block, day block, set-up, printer name. Nothing
// in `settings` is touched until the header has been recognised.
SettingsLoad loadPrinterSettings(const FileContext& ctx, const FilePath& name,
                                 PrinterSettings& settings) {
  OpenFile file(ctx.fs);
  const FilePath& path = name;
  if (!withRetry(ctx.ui, path, [&] { return ctx.fs.open(path, OpenMode::readOnly, file.handle); }).succeeded())
    return SettingsLoad::ioFailed;

  // A file shorter than a header is simply not a settings file.
  std::uint64_t size = 0;
  if (!withRetry(ctx.ui, name, [&] { return ctx.fs.fileSize(file.handle, size); }).succeeded())
    return SettingsLoad::ioFailed;
  std::uint8_t header[kPrinterSettingsHeaderSize] = {};
  // Asking only for bytes that exist keeps a short file out of the I/O error path. A file of 10
  // bytes is read as 10, matches neither header and ends in the message about an invalid file.
  const std::size_t headerBytes =
      static_cast<std::size_t>(std::min<std::uint64_t>(size, kPrinterSettingsHeaderSize));
  if (!withRetry(ctx.ui, name, [&] { return readExactly(ctx.fs, file.handle, 0, header, headerBytes); })
           .succeeded())
    return SettingsLoad::ioFailed;

  std::uint64_t offset;
  std::size_t dayBytes;
  if (headerBytes == kPrinterSettingsHeaderSize &&
      std::memcmp(header, kHeader, kPrinterSettingsHeaderSize) == 0) {
    offset = kPrinterSettingsHeaderSize;
    dayBytes = kDayOverviewSettingsSize;
  } else if (headerBytes >= kOldPrinterSettingsHeaderSize &&
             std::memcmp(header, kOldHeader, kOldPrinterSettingsHeaderSize) == 0) {
    // Up to 32 bytes have been read by now, but here the header ends after 29. The other three
    // already belong to the year block and are read again, since every read names its own offset.
    offset = kOldPrinterSettingsHeaderSize;
    // One byte less than today: 29 + 130 + 353 = 512, the size of an older file.
    dayBytes = kDayOverviewSettingsSize - 1;
  } else {
    ctx.ui.beep();
    ctx.ui.messageBox({"%s", kInvalidPrinterSettingsCaption72, MessageIcon::exclamation, MessageButtons::ok, 0,
                       name});
    return SettingsLoad::invalid;
  }

  std::uint8_t year[kYearOverviewSettingsSize];
  if (!withRetry(ctx.ui, name, [&] {
         return readExactly(ctx.fs, file.handle, offset, year, kYearOverviewSettingsSize);
       }).succeeded())
    return SettingsLoad::ioFailed;
  settings.year = decodeYearOverviewSettings(year);

  std::uint8_t day[kDayOverviewSettingsSize] = {};
  if (!withRetry(ctx.ui, name, [&] {
         return readExactly(ctx.fs, file.handle, offset + kYearOverviewSettingsSize, day, dayBytes);
       }).succeeded())
    return SettingsLoad::ioFailed;
  // The older generation had no "insert notes" switch; notes were always printed.
  if (dayBytes < kDayOverviewSettingsSize) day[kDayOverviewSettingsSize - 1] = 1;
  settings.day = decodeDayOverviewSettings(day);
  // decodeSetup() counts its offsets from the first byte after the header across both blocks, so
  // the two buffers are joined again. It needs the raw bytes, not the decoded settings.
  std::uint8_t blocks[kYearOverviewSettingsSize + kDayOverviewSettingsSize];
  std::memcpy(blocks, year, kYearOverviewSettingsSize);
  std::memcpy(blocks + kYearOverviewSettingsSize, day, kDayOverviewSettingsSize);
  decodeSetup(blocks, settings.setup);
  // The printer's name after the blocks, when the file carries one.
  const std::uint64_t end = offset + kYearOverviewSettingsSize + dayBytes;
  // A file of exactly 516 bytes has no trailer, and `printer` then keeps the name it had before
  // the load.
  if (dayBytes == kDayOverviewSettingsSize && size > end) {
    // Room for the length byte and the longest name it can announce, 255 characters.
    std::uint8_t trailer[256] = {};
    // The name is taken only if it lies wholly within the bytes read: a length of 9 needs at least
    // 10 trailer bytes. Anything shorter, or a length of 0, leaves `printer` unchanged.
    const std::size_t trailerBytes = static_cast<std::size_t>(std::min<std::uint64_t>(size - end, sizeof trailer));
    if (!withRetry(ctx.ui, name, [&] { return readExactly(ctx.fs, file.handle, end, trailer, trailerBytes); })
             .succeeded())
      return SettingsLoad::ioFailed;
    if (trailer[0] > 0 && trailer[0] < trailerBytes)
      settings.setup.printer.assign(reinterpret_cast<const char*>(trailer + 1), trailer[0]);
  }
  // Those bytes are the set-up's, not the overviews'.
  settings.year.reserved = 0;
  // Left in place, A4 portrait would remain in year.reserved as 0x0101 and a single copy as 1
  // here, and blocks that are otherwise the same would compare unequal.
  settings.day.reserved120 = 0;
  return SettingsLoad::loaded;
}

bool savePrinterSettings(const FileContext& ctx, const FilePath& name,
                         const PrinterSettings& settings) {
  // Encoded once, outside the retry, so each attempt writes identical bytes.
  const std::vector<std::uint8_t> bytes = encodePrinterSettingsFile(settings);
  // A retry writes the whole file again from the beginning.
  return withRetry(ctx.ui, name, [&] { return replaceWholeFile(ctx.fs, name, asChars(bytes)); }).succeeded();
}

std::string printerSettingsMenuText(const std::string& currentText, const FilePath& name) {
  std::string text = currentText;
  const std::size_t paren = text.find('(');
  if (paren != std::string::npos) {
    // The blank before the parenthesis survives the cut. Loading a second file therefore turns
    // "... (A.PDF)" into "... (B.PDF)" without adding another blank.
    text.erase(paren);
  } else {
    text += ' ';
  }
  // The menu shows texts of the program.
  return text + "(" + name.heldName() + ")";
}

// ---- Commands ----

void PrinterSettingsCommands::setPrinterSettingsName(const FilePath& name) {
  name_ = name;
  // Both callbacks are needed, one to read the present text and one to set the new one. Without
  // them only the name is remembered.
  if (menuText && setMenuText) setMenuText(printerSettingsMenuText(menuText(), name));
}

FileDialogSpec PrinterSettingsCommands::dialogRequest() const {
  FileDialogSpec request;
  request.filters = {{kPrinterSettingsFilter, kPrinterSettingsFilter}};
  // The pattern alone would also offer printed documents ("jahr.pdf").
  FileSystem& fs = fs_;
  // Captures the file system and not this object, so the request does not depend on the command
  // object's lifetime; the file system must outlive it.
  request.accept = [&fs](const FilePath& name) { return isPrinterSettingsFile(fs, name); };
  return request;
}

// Nothing is written until the appointment file's name fits its field, a name has been chosen and
// any overwriting has been confirmed.
void PrinterSettingsCommands::save() {
  // The file has a field of 79 characters for the appointment file's name.
  if (!fitsNameField(ui_, settings_.day.appointmentFile)) return;
  FileDialogSpec request = dialogRequest();
  request.initialName = name_;
  const std::optional<FilePath> answer = ui_.saveFileName(request);
  if (!answer || answer->empty()) return;
  // The extension is added before the existence test, so for an entry of "jahr" the question
  // concerns "jahr.PDF", the file that would really be replaced.
  const FilePath name = fullPath(files(), printerSettingsFileName(*answer));
  if (fileExists(files(), name)) {
    const MessageAnswer a =
        ui_.messageBox({kOverwriteQuestion18, "Achtung!", MessageIcon::stop, MessageButtons::yesNo, 0, name});
    if (a != MessageAnswer::yes) return;
  }
  // The remembered name and the menu change only after a successful save.
  if (savePrinterSettings(files(), name, settings_)) setPrinterSettingsName(name);
}

void PrinterSettingsCommands::load() {
  const std::optional<FilePath> answer = ui_.openFileName(dialogRequest());
  if (!answer || answer->empty()) return;
  loadByName(*answer);
}

// Shared by the menu command and by callers that already have a name. An invalid file and an I/O
// failure both give false and keep the earlier name in the menu.
bool PrinterSettingsCommands::loadByName(const FilePath& name) {
  const FilePath full = fullPath(files(), name);
  if (loadPrinterSettings(files(), full, settings_) != SettingsLoad::loaded) return false;
  setPrinterSettingsName(full);
  return true;
}

}  // namespace q4
