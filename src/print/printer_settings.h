// The settings of the year and day overviews and the printer-settings files (".PDF") that
// store them: the two blocks byte for byte with their defaults, the file of the current
// generation (516 bytes) and the older one (512 bytes, read only), loading and saving with the
// I/O retry loop, and the two menu commands that save and load a file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/print_device.h"
#include "storage/file_utils.h"

namespace q4 {

// ---- Year overview ----

enum class HolidayMode : std::uint8_t { all = 0, onlyActive = 1, none = 2 };

constexpr std::size_t kYearOverviewSettingsSize = 130;

struct YearOverviewSettings {
  std::int16_t frame = 1;
  std::int16_t reserved = 0;
  std::int16_t weekNumbers = 1;
  std::int16_t threePerRow = 1;  // 0: four months per row
  HolidayMode holidayMode = HolidayMode::all;
  std::int16_t oneColumnList = 0;  // 0: two columns
  std::int16_t blankLines = 0;     // 0..5 between holiday lines
  std::int16_t marginLeft = 5;     // millimetres, 0..99
  std::int16_t marginRight = 5;
  std::int16_t marginTop = 5;
  std::int16_t marginBottom = 5;
  HighlightStyle holidayStyle = kStyleItalic;
  HighlightStyle holidayListStyle = 0;
  HighlightStyle firstWeekendStyle = 0;
  HighlightStyle secondWeekendStyle = kStyleItalic;
  HighlightStyle weekNumberStyle = kStyleBold;
  HighlightStyle monthNameStyle = kStyleBold | kStyleUnderline;
  HighlightStyle weekdayStyle = kStyleBold;
  std::int16_t year = 0;  // 0: not yet set
  LogicalFont tableFont;
  LogicalFont titleFont;

  int monthsPerRow() const { return threePerRow ? 3 : 4; }
  friend bool operator==(const YearOverviewSettings&, const YearOverviewSettings&) = default;
};

void encodeYearOverviewSettings(const YearOverviewSettings& s, std::uint8_t* bytes);
YearOverviewSettings decodeYearOverviewSettings(const std::uint8_t* bytes);

// ---- Day overview ----

constexpr std::size_t kCalendarInfoSettingsSize = 14;

struct CalendarInfoSettings {
  std::uint8_t items = 0;  // bit 0 month and year .. bit 6 working day of the year
  std::array<HighlightStyle, 7> itemStyles{0, kStyleBold, 0, 0, 0, 0, 0};
  HighlightStyle dateStyle = kStyleBold;
  std::uint8_t monthAsDigits = 0;
  HolidayMode holidays = HolidayMode::all;
  HighlightStyle holidayStyle = kStyleItalic;
  std::uint8_t weekNumber = 1;  // 0 daily, 1 on the first day of the week, 2 never
  HighlightStyle weekNumberStyle = 0;

  static CalendarInfoSettings mainDefaults();
  static CalendarInfoSettings otherDefaults();
  friend bool operator==(const CalendarInfoSettings&, const CalendarInfoSettings&) = default;
};

constexpr std::size_t kDayOverviewSettingsSize = 354;
constexpr std::size_t kAppointmentFileNameField = 80;  // length byte + 79 characters

struct DayOverviewSettings {
  std::int32_t startDate = 0;  // DayNumber, 0 = not set
  std::int32_t endDate = 0;
  std::int16_t marginLeft = 5;
  std::int16_t marginRight = 5;
  std::int16_t marginTop = 5;
  std::int16_t marginBottom = 5;
  std::uint8_t pageFeed = 3;        // 0 page end only, 1 daily, 2 weekly, 3 monthly
  std::uint8_t calendars = 0;       // 0 main only, 1 main and secondary, 2 all
  std::uint8_t headerWhen = 2;      // 0 never, 1 weekly, 2 monthly
  std::uint8_t headerAtPageStart = 1;
  std::uint8_t headerPieces = 0x0B;  // month, year, leap year
  std::array<HighlightStyle, 6> headerStyles{kStyleBold, kStyleBold, 0, kStyleBold, 0, 0};
  std::uint8_t headerMonthAsDigits = 0;
  std::uint8_t leapYearAlways = 1;
  std::uint8_t headerRule = 1;  // 0 full, 1 half, 2 double, 3 single, 4 none
  std::uint8_t reserved30 = 1;
  std::int16_t headerBlankLines = 1;
  std::int16_t writingLines = 3;
  std::uint8_t writingLineRule = 3;
  std::int16_t ruleDistance = 2;
  std::uint8_t dayRule = 2;
  std::uint8_t insertAppointments = 1;
  FilePath appointmentFile;  // its field holds 79 characters in Windows-1252
  std::uint8_t reserved120 = 0;
  std::uint8_t justified = 1;
  std::uint8_t hyphenation = 1;
  std::int16_t leftIndent = 5;
  CalendarInfoSettings mainInfo = CalendarInfoSettings::mainDefaults();
  CalendarInfoSettings otherInfo = CalendarInfoSettings::otherDefaults();
  LogicalFont baseFont;
  LogicalFont mainDateFont;
  LogicalFont otherDateFont;
  LogicalFont headerFont;
  std::uint8_t insertNotes = 1;

  friend bool operator==(const DayOverviewSettings&, const DayOverviewSettings&) = default;
};

void encodeDayOverviewSettings(const DayOverviewSettings& s, std::uint8_t* bytes);
DayOverviewSettings decodeDayOverviewSettings(const std::uint8_t* bytes);

// ---- The printer set-up ----

enum class PaperSize : std::uint8_t { unset = 0, a4 = 1, letter = 2, a3 = 3, a5 = 4, legal = 5 };
enum class PaperOrientation : std::uint8_t { unset = 0, portrait = 1, landscape = 2 };

// What "Installation..." chooses: kept for the run and used by every later job. The paper,
// orientation and copies are stored in bytes of the settings file that the overviews leave
// unused (zero there: a file written without a set-up, which then leaves the run's as it is);
// a printer's name follows the blocks (a length byte and the name), where readers of the
// fixed layout do not look.
struct PrinterSetup {
  std::string printer;  // empty: the system's default printer
  PaperSize paper = PaperSize::a4;
  PaperOrientation orientation = PaperOrientation::portrait;
  std::uint8_t copies = 1;

  friend bool operator==(const PrinterSetup&, const PrinterSetup&) = default;
};

// The printer name that stands for printing into a PDF file.
inline constexpr const char* kPdfPrinterName = "PDF-Datei";

struct PaperChoice {
  PaperSize size;
  const char* name;
};
// The paper sizes offered, in the order shown.
inline constexpr PaperChoice kPaperChoices[] = {{PaperSize::a4, "A4"},
                                                {PaperSize::letter, "Letter"},
                                                {PaperSize::a3, "A3"},
                                                {PaperSize::a5, "A5"},
                                                {PaperSize::legal, "Legal"}};

// ---- The printer-settings file ----

struct PrinterSettings {
  YearOverviewSettings year;
  DayOverviewSettings day;
  PrinterSetup setup;
};

constexpr std::size_t kPrinterSettingsHeaderSize = 32;     // current generation
constexpr std::size_t kOldPrinterSettingsHeaderSize = 29;  // older generation
constexpr std::size_t kPrinterSettingsFileSize =
    kPrinterSettingsHeaderSize + kYearOverviewSettingsSize + kDayOverviewSettingsSize;

inline constexpr const char* kInvalidPrinterSettingsCaption72 = "Ung\xFCltige Druckereinstellung!";
inline constexpr const char* kPrinterSettingsFilter = "*.PDF";
inline constexpr const char* kPrinterSettingsExtension = ".PDF";

// The name a settings file is saved under: ".PDF" added when the name has no extension.
FilePath printerSettingsFileName(const FilePath& name);
// Whether the file starts with the header of a settings file of either generation (and the
// extension is ".PDF" exactly): what the settings dialogs list.
bool isPrinterSettingsFile(FileSystem& fs, const FilePath& name);

// The file of the current generation.
std::vector<std::uint8_t> encodePrinterSettingsFile(const PrinterSettings& settings);

enum class SettingsLoad { loaded, invalid, ioFailed };

// Reads the file into `settings` (its stored paper, orientation, copies and printer over the
// set-up): the current generation whole, the older one with the last
// byte of the day overview settings set to 1. A file of neither generation gives the beep and
// the message box with the file name and "Ungültige Druckereinstellung!" and changes nothing;
// giving up on an I/O error leaves the blocks read so far in place.
SettingsLoad loadPrinterSettings(const FileContext& ctx, const FilePath& name,
                                 PrinterSettings& settings);
// Writes the file of the current generation (no question asked) through a sibling that takes
// the old file's place once it is complete and on disk; false when a step was not retried to
// success (the old file then stays as it was).
bool savePrinterSettings(const FileContext& ctx, const FilePath& name,
                         const PrinterSettings& settings);

// The menu text of "Einstellungen l&aden..." with the loaded file's name: the text is cut
// before its first "(" (or gets a blank), then "(" name ")" follows.
std::string printerSettingsMenuText(const std::string& currentText, const FilePath& name);

// Commands 137 "Einstellungen &speichern..." and 138 "Einstellungen l&aden..." and loading by
// name, over the process-wide settings and `printerSettingsName`.
class PrinterSettingsCommands {
 public:
  PrinterSettingsCommands(FileSystem& fs, Ui& ui, PrinterSettings& settings)
      : fs_(fs), ui_(ui), settings_(settings) {}

  void save();
  void load();
  bool loadByName(const FilePath& name);

  const FilePath& printerSettingsName() const { return name_; }
  void setPrinterSettingsName(const FilePath& name);
  // The frame's menu: the current text of item 138 and where its new text goes.
  std::function<std::string()> menuText;
  std::function<void(const std::string&)> setMenuText;

 private:
  FileContext files() const { return FileContext{fs_, ui_}; }
  FileDialogSpec dialogRequest() const;

  FileSystem& fs_;
  Ui& ui_;
  PrinterSettings& settings_;
  FilePath name_;
};

}  // namespace q4
