// The commands "&Import..." and "&Export..." of an appointment window: the file dialogs, the
// refusal of the window's own file, the overwrite question, the format by detection or by the
// name's extension (dialog 106 for other names), and the count messages.
#include <cstdio>
#include <cstring>

#include "appointments/exchange.h"
#include "appointments/exchange_filters.h"
#include "appointments/exchange_run.h"
#include "calendar/calendar_system.h"
#include "calendar/dates.h"
#include "platform/codepage.h"

namespace q4 {

namespace {

// Only this many bytes are read to tell the format, so every mark that detectImportFormat looks
// for has to lie within them.
constexpr std::size_t kDetectBytes = 100;

// The text is itself the printf format and must take exactly one long (%ld). A result longer than
// 159 characters is cut off, not overrun.
std::string formatCount(const char* text, long n) {
  char buf[160];
  std::snprintf(buf, sizeof buf, text, n);
  return buf;
}

// Without a calendar object the Gregorian rules decide, so a null pointer is a valid argument
// here.
bool isDateOfCalendar(const CalendarSystem* calendar, int day, int month, int year) {
  if (calendar) return calendar->isDateValid(day, month, year);
  return gregorian::isDateValid(day, month, year);
}

void showInformation(Ui& ui, const std::string& text) {
  ui.messageBox({text, kTextInformation, MessageIcon::information, MessageButtons::ok});
}

// Stays null until setIcalendarSource is called; icalendarExchange then answers with an error
// message instead of calling through it.
IcalendarSource icalendarSource = nullptr;

// The table of the iCalendar exchange; null after an error message when there is none.
const IcalendarExchange* icalendarExchange(Ui& ui) {
  // This text is shown when no source is set. A source that fails puts its own reason here in
  // UTF-8, hence the conversion before display.
  std::string error = "nicht eingebunden";
  const IcalendarExchange* exchange = icalendarSource ? icalendarSource(error) : nullptr;
  if (!exchange) showError(ui, kTextNoIcalendar + utf8ToAnsi(error));
  return exchange;
}

}  // namespace

void setIcalendarSource(IcalendarSource source) { icalendarSource = source; }

// The tests run in a fixed order and the first match wins. Failing to open or read gives
// unreadable, kept apart from unknown so that importFromFile does not add a message about the
// format.
ImportFormat detectImportFormat(const FileContext& ctx, const FilePath& fileName,
                                const CalendarSystem* mainCalendar) {
  std::string head(kDetectBytes, '\0');
  std::size_t got = 0;
  FileHandle h = kNoHandle;
  if (!withRetry(ctx.ui, fileName, [&] { return ctx.fs.open(fileName, OpenMode::readOnly, h); }).succeeded())
    return ImportFormat::unreadable;
  RetryOutcome read = withRetry(ctx.ui, fileName, [&] {
    // Each retry reads from offset 0 again, so the count starts over with it.
    got = 0;
    return ctx.fs.read(h, 0, head.data(), head.size(), got);
  });
  // Closed before the result is looked at, so that a failed read does not leave the handle open.
  ctx.fs.close(h);
  if (!read.succeeded()) return ImportFormat::unreadable;
  // Cut to the bytes really read: the size tests below then speak of the file and not of the zero
  // padding.
  head.resize(got);
  // The cast matters where char is signed: 0x83 would otherwise be negative and never equal the
  // constant. Past the end it gives 0.
  auto byte = [&](std::size_t i) { return i < head.size() ? static_cast<std::uint8_t>(head[i]) : 0; };

  if (head.size() >= kSignatureOffset + kSignatureWidth &&
      head.compare(kSignatureOffset, kSignatureWidth, signatureFormat200()) == 0)
    return ImportFormat::appointmentFile;
  // The program name stands at offset 1 and the version in the three characters from offset 12.
  // These are compared as text: "3.4" and "3.5" pass, "3.3" does not.
  if (head.size() >= 15 && head.compare(1, 11, "WARNZELM V ") == 0 && head.compare(12, 3, "3.4") >= 0)
    return ImportFormat::predecessor;
  // One leading byte proves little, so the date of last update in the dBase header must be valid
  // too. It is stored as year since 1900, month, day: 03 5F 07 10 gives 16.7.1995.
  if ((byte(0) == 0x03 || byte(0) == 0x83 || byte(0) == 0x8B) && head.size() >= 4 &&
      isDateOfCalendar(mainCalendar, byte(3), byte(2), byte(1) + 1900))
    return ImportFormat::dbase;
  int digits = 0;
  // A line must start like 19950716," with eight digits, a comma and a quote. Only the digits are
  // tested here, not whether they form a date.
  if (head.size() >= 10 && readDigits(head, 0, 8, digits) && head[8] == ',' && head[9] == '"')
    return ImportFormat::ascii;
  std::string_view body(head);
  // A UTF-8 byte order mark may precede the calendar; the view steps over it without changing
  // head.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  if (body.size() >= 15 && upperAscii(body.substr(0, 15)) == "BEGIN:VCALENDAR") return ImportFormat::icalendar;
  return ImportFormat::unknown;
}

ImportResult importFromFile(ExchangeWindow& window, const FilePath& source) {
  AppointmentFile& file = window.target.file;
  FileContext ctx = file.store.files();
  const FilePath name = fullPath(ctx, source);
  if (name.empty()) return {};
  // Compared by full path, so that a relative spelling of the window's own file is recognised as
  // well.
  if (name == file.dataName) {
    showError(ctx.ui, kTextOwnFileImport);
    return {};
  }
  ImportFormat format = detectImportFormat(ctx, name, window.target.mainCalendar);
  if (format == ImportFormat::unknown) {
    showError(ctx.ui, kTextUnknownFormat);
    return {};
  }
  // Returns without a message of its own, since the retry loop has already dealt with the user
  // about the failure.
  if (format == ImportFormat::unreadable) return {};
  WaitCursor wait(ctx.ui);
  // Created only once the format is known: its constructor switches durable saves off for the
  // window's store, and its destructor writes changed identities and restores the setting. It must
  // therefore go out of scope on every path.
  ImportRun run(window);
  bool ran = false;
  switch (format) {
    case ImportFormat::appointmentFile: ran = importAppointmentFile(run, name); break;
    case ImportFormat::predecessor: ran = importPredecessorFile(run, name); break;
    case ImportFormat::dbase: ran = importDbaseTable(run, name); break;
    case ImportFormat::ascii: ran = importAsciiFile(run, name); break;
    case ImportFormat::icalendar:
      // Without the iCalendar table ran stays false, and the caller shows no count after the error
      // message.
      if (const IcalendarExchange* ical = icalendarExchange(ctx.ui)) ran = ical->importFile(run, name);
      break;
    default: break;
  }
  return {ran, run.stats};
}

// Asks nothing about an existing target: exportAppointments settles overwriting and open files
// before it calls this, and any other caller has to do the same.
ExportResult exportToFile(ExchangeWindow& window, const FilePath& target, ExportFormat format) {
  const FilePath name = fullPath(window.target.file.store.files(), target);
  if (name.empty()) return {};
  switch (format) {
    case ExportFormat::appointmentFile: return exportAppointmentFile(window, name);
    case ExportFormat::dbase: return exportDbaseTable(window, name);
    case ExportFormat::ascii: return exportAsciiFile(window, name);
    case ExportFormat::icalendar: {
      const IcalendarExchange* ical = icalendarExchange(window.target.file.store.ui);
      return ical ? ical->exportFile(window, name) : ExportResult{};
    }
  }
  return {};
}

std::string importCountMessage(const ImportStats& s) {
  std::string text = formatCount(kTextImported, s.read);
  // Adds a line only for a count above zero, so an uneventful import gives a short message.
  auto line = [&](long n, const char* what) {
    if (n > 0) text += "\n" + formatCount(what, n);
  };
  // ImportRun::add counts skipped appointments in read as well, so the stored ones are the
  // difference: 12 read and 3 skipped give 9 stored. The literal is split after \xFC because the
  // hex escape would otherwise swallow the letters "be" as further digits.
  if (s.skipped > 0)
    text += "\n" + formatCount("davon %ld gespeichert", s.read - s.skipped) +
            formatCount(", %ld \xFC" "bergangen (Terminkollision oder Frage nicht best\xE4tigt)", s.skipped);
  line(s.updated, "%ld davon als \xC4nderung eines vorhandenen Termins");
  if (s.seriesExpanded > 0) {
    text += "\n" + formatCount("%ld Serien als einzelne Termine eingelesen", s.seriesExpanded) +
            formatCount(" (%ld Termine)", s.occurrences);
  }
  if (s.horizon > 0) text += "\nUnbegrenzte Serien bis " + plainDate(s.horizon) + " eingelesen";
  line(s.occurrencesBeyondHorizon, "%ld Termine von Serien nach dem Zeithorizont nicht eingelesen");
  line(s.multiDay, "%ld mehrt\xE4gige Termine am ersten Tag (Ende in der Notiz)");
  line(s.charactersReplaced, "%ld Zeichen ohne Entsprechung durch \"?\" ersetzt");
  line(s.textsShortened, "%ld Termine gek\xFCrzt");
  line(s.invalidDates, "%ld Datens\xE4tze ohne g\xFCltiges Datum \xFC" "bergangen");
  if (!s.unknownZones.empty()) {
    std::string names;
    for (const std::string& z : s.unknownZones) names += (names.empty() ? "" : ", ") + utf8ToAnsi(z);
    text += "\nUnbekannte Zeitzone als Ortszeit genommen: " + names;
  }
  if (!s.notCarried.empty()) {
    std::string kinds;
    // Two keys are markers rather than names and get readable words; the others appear as they
    // are, each with its count, as in "X-... 3, fehlerhafte Zeilen 1".
    for (const auto& [name, n] : s.notCarried)
      kinds += (kinds.empty() ? "" : ", ") +
               (name == kExtensions ? std::string("X-...") : name == kNotParsed ? std::string("fehlerhafte Zeilen") : name) +
               " " + std::to_string(n);
    text += "\nNicht \xFC" "bernommen: " + kinds;
  }
  if (s.notUtf8) text += "\nDatei nicht in UTF-8, als Windows-1252 gelesen";
  if (s.unterminated) text += "\nDatei endet mitten in einem Eintrag (END-Zeile fehlt), bis dort eingelesen";
  line(s.runFlagsCleared, kTextRunFlagsCleared);
  // Set when a placement was cancelled or failed. The counts above still hold for the appointments
  // handled before that.
  if (s.stopped) text += "\nImport vorzeitig beendet: der Rest der Quelle wurde nicht eingelesen!";
  return text;
}

std::string exportCountMessage(long count) { return formatCount(kTextExported, count); }

std::string exportCountMessage(const ExportResult& r) {
  std::string text = exportCountMessage(r.count);
  if (r.rulesAsDates > 0)
    text += "\n" + formatCount("%ld Regeln ohne RRULE-Form als einzelne Daten (RDATE)", r.rulesAsDates) + " bis " +
            plainDate(r.horizon);
  if (r.floatingTimes) text += "\nZeitzone dieses Rechners ohne Namen: Zeiten ohne Zeitzone exportiert";
  return text;
}

// Upper and lower case are alike, so .ics works as .ICS does. On false, format is left untouched
// and the caller must choose one.
bool exportFormatOfName(const FilePath& name, ExportFormat& format) {
  const std::string ext = upperAscii(name.extension());
  if (ext == ".TQ4") format = ExportFormat::appointmentFile;
  else if (ext == ".DBF") format = ExportFormat::dbase;
  else if (ext == ".TXT") format = ExportFormat::ascii;
  else if (ext == ".ICS") format = ExportFormat::icalendar;
  else return false;
  return true;
}

void importAppointments(ExchangeWindow& window) {
  Ui& ui = window.target.file.store.ui;
  FileDialogSpec request;
  request.title = "Import";
  request.filters = importFileFilters();
  std::optional<FilePath> name = ui.openFileName(request);
  if (!name) return;
  ImportResult r = importFromFile(window, *name);
  // A refused, unreadable or unrecognised file leaves ran false and gets no count message.
  if (r.ran) showInformation(ui, importCountMessage(r.stats));
}

void exportAppointments(ExchangeWindow& window) {
  AppointmentFile& file = window.target.file;
  FileContext ctx = file.store.files();
  FileDialogSpec request;
  request.title = "Export";
  request.filters = exportFileFilters();
  std::optional<FilePath> chosen = ctx.ui.saveFileName(request);
  if (!chosen) return;
  const FilePath name = fullPath(ctx, *chosen);
  if (name.empty()) return;
  // An open appointment file is never written over; any other existing file only on Yes.
  const auto mayWrite = [&](const FilePath& target) {
    if (!ctx.fs.exists(target)) return true;
    // Tested before the question, so that a Yes can never release an open file; the export then
    // ends without a message.
    if (file.store.openFiles.find(target)) return false;
    return askQuestion(ctx.ui, kTextOverwriteFile, target) == MessageAnswer::yes;
  };
  if (!mayWrite(name)) return;
  // Has no value yet: either the extension or the dialog sets it, and a cancelled dialog returns
  // before it is used.
  ExportFormat format;
  if (!exportFormatOfName(name, format)) {
    ExportFormatDialog dialog;
    if (ctx.ui.showDialog(dialog) != kDialogOk) return;
    // The dialog leads to three formats only; iCalendar is reached through the extension .ICS.
    format = dialog.choice == ExportFormatDialog::dbase   ? ExportFormat::dbase
             : dialog.choice == ExportFormatDialog::ascii ? ExportFormat::ascii
                                                           : ExportFormat::appointmentFile;
  }
  if (format == ExportFormat::appointmentFile) {
    // A name without extension is written as name.TQ4 with name.TDX beside it: that data file
    // must not be an open one or be overwritten unasked.
    FilePath dataName, indexName;
    appointmentFileNames(ctx, name, dataName, indexName);
    // When both names are equal the question was already answered above and is not put twice.
    if (dataName != name && !mayWrite(dataName)) return;
    // Nor is the index of an open file (B.ABC would write B.TDX beside an open B.TQ4).
    for (const auto& node : file.store.openFiles.nodes())
      if (node->file && node->file->indexName == indexName) return;
  }
  ExportResult r = exportToFile(window, name, format);
  if (r.ran) showInformation(ctx.ui, exportCountMessage(r));
}

}  // namespace q4
