// The pieces the import and export formats share: whole-file reads and streamed writes inside
// the retry loop, the running import that places each appointment and copies its note, the
// key-order walk of the window's file, and the readers and writers of each format.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "appointments/exchange.h"
#include "appointments/identities.h"
#include "notes/note_files.h"
#include "storage/replacement_file.h"

namespace q4 {

// Reads the whole file; false when a step failed and was not retried to success.
bool readWholeFile(const FileContext& ctx, const FilePath& name, std::string& content);

// An export file written front to back (or patched at an offset), every step in the retry
// loop. It is written under a scratch name beside the target, which takes the target's place
// only when every byte went through, was forced to disk and the file was closed. A file with a
// piece missing is no export: a step that did not succeed, whatever the answer to the report,
// makes every later call fail, and the scratch file is removed (an existing target stays).
class ExchangeWriter {
 public:
  explicit ExchangeWriter(const FileContext& ctx) : ctx_(ctx) {}
  ExchangeWriter(const ExchangeWriter&) = delete;
  ExchangeWriter& operator=(const ExchangeWriter&) = delete;

  bool create(const FilePath& name);
  // Appends through a buffer (flushed at 64 KiB and at close).
  bool append(std::string_view bytes);
  // Writes at an offset at once (the buffer is flushed first).
  bool writeAt(std::uint64_t offset, std::string_view bytes);
  // Forces the file to disk and closes it: the scratch file is complete.
  bool complete();
  // Puts the completed file in the target's place.
  bool putInPlace();
  // complete and putInPlace: true when the target is now the complete file.
  bool close() { return complete() && putInPlace(); }
  const FilePath& scratchName() const { return file_->scratch(); }
  bool ok() const { return ok_; }
  std::uint64_t size() const { return end_ + buffer_.size(); }

 private:
  bool flush();
  // Writes every byte at the offset, a short transfer continued, in the retry loop.
  bool writeAll(std::uint64_t offset, std::string_view bytes);
  // One step on the target's name in the retry loop; a failure ends the export.
  template <class Step>
  bool step(Step&& run);
  FileContext ctx_;
  std::optional<ReplacementFile> file_;
  std::string buffer_;
  std::uint64_t end_ = 0;
  bool ok_ = false;
};

// One import into the window's file: each appointment goes to the placement, with its note
// copied first from the source's note directory (under the first free number of the window's).
class ImportRun {
 public:
  explicit ImportRun(ExchangeWindow& window);
  ~ImportRun();

  // Where notes of the source are found; without one the source has none.
  void setSourceNoteDirectory(NoteDirectory directory) { sourceNotes_ = std::move(directory); }
  // Places one appointment (record number 0, its own key, noSkip off). False when the run must
  // end (cancelled, or a placement failed); a skipped appointment goes on. The note number
  // names a note of the source, unless `ownNote` says it was made with addNote. "Ausführen"
  // is taken off every appointment (counted in stats.runFlagsCleared when it was placed). `replacing`
  // names an appointment of the window's file that this one takes the place of (its note goes);
  // `written` (if given) gets the record number the appointment went to, 0 when it did not.
  bool add(AppointmentRecord record, bool ownNote = false, std::int32_t replacing = 0,
           std::int32_t* written = nullptr);
  // Stores `text` as a new note of the window's file and answers its number (0 on failure).
  std::int32_t addNote(const std::string& text);

  // The record of the window's file that holds the appointment of this UID and instance, when
  // it is still there; 0 otherwise.
  std::int32_t knownRecord(const std::string& uid, const std::string& recurrenceId);
  // Gives the appointment written under `record` its identity (saved when the run ends).
  void keepIdentity(std::int32_t record, const AppointmentRecord& r, const Identity& identity);

  ExchangeWindow& window;
  AppointmentFile& file;
  ImportStats stats;
  // Each appointment is written at its own key, past the grid and collision rules: the calendar
  // server sync keeps a copy of appointments that already have their places on the other side.
  bool asStored = false;

 private:
  bool openTargetNotes();
  std::int32_t copySourceNote(std::int32_t sourceNumber);

  IdentityTable identities_;
  bool identitiesChanged_ = false;
  bool holdsIdentities_ = false;  // the file's changes are noted in identities_
  std::optional<NoteDirectory> sourceNotes_;
  std::optional<NoteDirectory> targetNotes_;
  bool targetNotesTried_ = false;
  std::int32_t nextFreeNote_ = 1;
  bool previousDurable_ = true;
};

// The single placement step of every import.
PlacementResult placeImported(const ListEntry& entry, const AppointmentKey& key,
                              const PlacementTarget& target, std::int32_t& written);

// Walks the window's file in key order; `visit` answers false to stop. False when the walk
// failed (a step given up).
bool walkInKeyOrder(AppointmentFile& file,
                    const std::function<bool(std::int32_t, const AppointmentRecord&)>& visit);

// The formats. Imports answer whether they read records (the count message then follows).
bool importAppointmentFile(ImportRun& run, const FilePath& source);
bool importPredecessorFile(ImportRun& run, const FilePath& source);
bool importDbaseTable(ImportRun& run, const FilePath& source);
bool importAsciiFile(ImportRun& run, const FilePath& source);
// Reached through the table below, which the programs set up (see IcalendarExchange).
bool importIcalendarFile(ImportRun& run, const FilePath& source);
// The same for iCalendar text in memory (a calendar object fetched from a server).
bool importIcalendarText(ImportRun& run, std::string content);

ExportResult exportAppointmentFile(ExchangeWindow& window, const FilePath& target);
ExportResult exportDbaseTable(ExchangeWindow& window, const FilePath& target);
ExportResult exportAsciiFile(ExchangeWindow& window, const FilePath& target);
ExportResult exportIcalendarFile(ExchangeWindow& window, const FilePath& target);

// The iCalendar import and export need libical, which is large to load: they are reached
// through this table, so that a program that exchanges no iCalendar files never loads it. A
// program either links them in (the library q4_icalendar sets the table up as it starts) or
// sets up a source that loads them from a module when first asked (q4).
struct IcalendarExchange {
  bool (*importFile)(ImportRun& run, const FilePath& source);
  ExportResult (*exportFile)(ExchangeWindow& window, const FilePath& target);
};
// Answers the table, or null with the reason (in UTF-8) in `error`.
using IcalendarSource = const IcalendarExchange* (*)(std::string& error);
// The source every later iCalendar import and export asks; set once, as the program starts.
void setIcalendarSource(IcalendarSource source);

// Small helpers of the text formats: a number of `digits` decimal digits at `p` (false when a
// character is not a digit), and the Gregorian date of the digits, when valid.
bool readDigits(std::string_view text, std::size_t pos, std::size_t digits, int& value);
bool gregorianDay(int year, int month, int day, std::int32_t& dayNumber);
// The eight digits YYYYMMDD of a Gregorian day.
std::string dateDigits(std::int32_t dayNumber);
// A Gregorian day as T.M.JJJJ without padding, for running text.
std::string plainDate(std::int32_t dayNumber);

}  // namespace q4
