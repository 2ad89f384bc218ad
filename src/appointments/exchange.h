// Import and export of appointments between an appointment window's file and the outside:
// another appointment file (.TQ4), the predecessor program's record file, dBase III+ tables
// (.DBF), the line-per-appointment text format (.TXT) and iCalendar (.ICS).
//
// Every imported appointment is placed through the time grid of the window's file (one call,
// in ImportRun::add), so the grid and collision rules apply to it; the person may skip single
// appointments or cancel the run. Exports walk the file in key order. Dates outside the files
// are Gregorian. Every file step runs in the retry loop of the I/O error report; giving up ends
// the run. An import keeps what was placed so far; an export that did not write everything
// leaves nothing behind, and a target that existed stays as it was.
#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "appointments/appointment_file.h"
#include "appointments/placement.h"
#include "platform/clock.h"
#include "platform/ui.h"

namespace q4 {

class CalendarSystem;

// Texts of import and export.
inline constexpr char kTextOwnFileImport[] = "Aktuelle Datei kann nicht importiert werden!";
inline constexpr char kTextUnknownFormat[] = "Unbekanntes Dateiformat!";
inline constexpr char kTextNoDbaseFile[] = "Keine g\xFCltige dBase III+ - Datei!";
inline constexpr char kTextDbaseStructure[] = "Fehler in dBase-Dateistruktur!";
inline constexpr char kTextFieldNotFound[] = "Feld \"%s\" nicht gefunden!";
inline constexpr char kTextAsciiError[] = "Fehler in ASCII-Datei!";
inline constexpr char kTextFileEmpty[] = "Datei ist leer!";
inline constexpr char kTextNoIcalendar[] = "iCalendar-Import und -Export nicht m\xF6glich: ";
inline constexpr char kTextImported[] = "%ld Termine eingelesen!";
inline constexpr char kTextExported[] = "%ld Termine exportiert!";
inline constexpr char kTextRunFlagsCleared[] = "%ld Termine: \xBB" "Ausf\xFChren\xAB entfernt";
inline constexpr char kTextInformation[] = "Information";

// What detectImportFormat recognises from the first 100 bytes of a file; the tests run in the
// order of the values 0 to 3, then iCalendar.
enum class ImportFormat : int {
  appointmentFile = 0,
  predecessor = 1,
  dbase = 2,
  ascii = 3,
  unknown = 4,
  unreadable = 5,  // reading failed and the person gave up
  icalendar = 6,
};

enum class ExportFormat { appointmentFile, dbase, ascii, icalendar };

// The dates after `from`, up to `until`, on which an appointment's rule (the 17 stored bytes)
// falls, at most `limit` of them, reckoned in the rule's calendar with the window's calendars.
using RuleDates = std::function<std::vector<std::int32_t>(const std::array<std::uint8_t, 17>& rule,
                                                          std::int32_t from, std::int32_t until, int limit)>;

// The window an import or export runs for: its file and main calendar (the placement target),
// the clock that dates a dBase header and an iCalendar stamp, and the rule reckoning of its
// calendars (without it rules that have no RRULE form go out without their dates).
struct ExchangeWindow {
  PlacementTarget target;
  Clock& clock;
  RuleDates ruleDates = {};
};

// What an import did. `read` counts every appointment handed to the placement, also those the
// person skipped there. The other counters say what could not be taken over exactly, so that
// the closing message never hides a loss.
// The kinds of ImportStats::notCarried that are no property names: every X- property of other
// programs together, the lines libical could not parse, and components of a kind it does not
// know.
inline constexpr char kExtensions[] = "X-";
inline constexpr char kNotParsed[] = "(fehlerhaft)";
inline constexpr char kUnknownComponent[] = "(unbekannte Komponente)";

struct ImportStats {
  long read = 0;
  long charactersReplaced = 0;  // characters without a Windows-1252 form ('?')
  long textsShortened = 0;      // texts cut to 255 characters, durations to 32767 minutes
  long invalidDates = 0;        // records whose date could not be read (not imported)
  // Appointments placed with "Ausführen" taken off: a file from elsewhere never makes the alarm
  // program run a command (the person sets the flag again where it is wanted).
  long runFlagsCleared = 0;
  bool stopped = false;         // the source was not read to its end (a bad line, cancelled)
  long multiDay = 0;            // events of several days, taken on their first day
  long skipped = 0;             // of `read`, those the person skipped at the placement
  long updated = 0;             // of `read`, those that replaced the appointment of a known UID
  long seriesExpanded = 0;      // iCalendar series taken as their single occurrences
  long occurrences = 0;         // the appointments those series gave
  long occurrencesBeyondHorizon = 0;  // occurrences of unending series past the horizon
  std::int32_t horizon = 0;     // the last day occurrences of unending series were taken up to
  bool notUtf8 = false;         // the file was not UTF-8 and was read as Windows-1252
  bool unterminated = false;    // the file ended inside a component: read as far as it goes
  std::set<std::string> unknownZones;       // TZIDs without a definition (taken as local time)
  std::map<std::string, long> notCarried;   // property or component name -> how often left out
};

struct ImportResult {
  bool ran = false;  // the records were read (the count message belongs to the run)
  ImportStats stats;
};

struct ExportResult {
  bool ran = false;
  long count = 0;
  long rulesAsDates = 0;      // iCalendar: rules without an RRULE form, sent as their RDATEs
  std::int32_t horizon = 0;   // the last day those RDATEs reach
  bool floatingTimes = false; // iCalendar: this computer's zone has no name, times went out floating
};

// Rules without an RRULE form go out with their dates up to this many days after the export
// day, at most kMaxExportedDates of them.
constexpr std::int32_t kExportHorizonDays = 730;
constexpr int kMaxExportedDates = 500;

// The format of a file; 5 after the person gave up on a read error.
ImportFormat detectImportFormat(const FileContext& ctx, const FilePath& fileName,
                                const CalendarSystem* mainCalendar);

// The import from `source` into the window's file, without the file dialog and without the
// count message: the own-file refusal, the detection (with "Unbekanntes Dateiformat!") and the
// import by the format.
ImportResult importFromFile(ExchangeWindow& window, const FilePath& source);

// The export into `target` in `format`, without the dialogs and without the count message.
ExportResult exportToFile(ExchangeWindow& window, const FilePath& target, ExportFormat format);

// "%ld Termine eingelesen!" with the number read, and a line for each kind of loss or change.
std::string importCountMessage(const ImportStats& stats);
std::string exportCountMessage(long count);
// The same with a line for the rules sent as dates and for floating times.
std::string exportCountMessage(const ExportResult& result);

// Dialog 106 "Gewünschtes Dateiformat eingeben": the format of an export whose name has none
// of the known extensions.
struct ExportFormatDialog : DialogData {
  static constexpr int kId = 106;
  enum Choice { appointmentFile = 101, dbase = 102, ascii = 103 };
  int choice = appointmentFile;
  int dialogId() const override { return kId; }
};

// The format an export name's extension asks for; none for other extensions.
bool exportFormatOfName(const FilePath& name, ExportFormat& format);

// The commands "&Import..." and "&Export..." of an appointment window.
void importAppointments(ExchangeWindow& window);
void exportAppointments(ExchangeWindow& window);

}  // namespace q4
