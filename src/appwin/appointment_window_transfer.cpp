// The appointment window's transfers: copying its list into another appointment file and
// through the clipboard (text lines and the two record formats), and pasting them back.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "appointments/exchange.h"
#include "appointments/identities.h"
#include "appointments/packing.h"
#include "appwin/appointment_editing.h"
#include "appwin/appointment_window.h"
#include "appwin/list_line.h"
#include "appwin/loading.h"
#include "notes/note_files.h"
#include "platform/text_format.h"
#include "shell/menu_table.h"

namespace q4 {
// Moves appointments out of a window's list and back in, through a second appointment file or the
// clipboard. Copying to a file works on detached copies of the entries and carries their
// identities and notes along record by record. Copying to the clipboard offers the same selection
// as text lines and as two binary formats, and pasting takes the richest one it finds. Both paste
// paths build fresh entries for this window's file and hand them to placeAppointment, which also
// learns which entry is the last; a result other than placed or skipped ends the paste.
void AppointmentWindow::copyToFile(bool selectedOnly) {
  if (list_->empty()) {
    showError(ui(), kTextListEmpty136);
    return;
  }
  std::vector<const ListEntry*> entries;
  if (selectedOnly) {
    for (const ListEntry* e : selectedEntries()) entries.push_back(e);
    if (entries.empty()) {
      showError(ui(), kTextNothingSelected138);
      return;
    }
  } else {
    for (const auto& e : list_->entries()) entries.push_back(e.get());
  }
  FileDialogSpec request;
  request.filters = {{"Termindateien (*.TQ4)", kAppointmentFileFilter}};
  std::optional<FilePath> name = ui().saveFileName(request);
  if (!name || name->empty()) return;
  FileContext ctx = services_.store.files();
  FilePath dataName, indexName;
  appointmentFileNames(ctx, *name, dataName, indexName);
  DirectoryEntry found;
  if (services_.store.fs.stat(dataName, found) == 0) {
    // A file that is open in this program is refused before the overwrite question, so its data
    // and index are never removed underneath it.
    if (services_.store.openFiles.find(dataName)) {
      showError(ui(), kTextFileLoaded137);
      return;
    }
    MessageBoxSpec ask{kTextOverwriteFile, "Achtung!", MessageIcon::stop, MessageButtons::yesNo, 0, dataName};
    if (ui().messageBox(ask) != MessageAnswer::yes) return;
    services_.store.fs.remove(dataName);
    services_.store.fs.remove(indexName);
  }
  // Copies, because writing the target announces entries that no window of this file takes.
  std::vector<ListEntry> copies;
  for (const ListEntry* e : entries) copies.push_back(*e);
  AppointmentFile* target = openAppointmentFile(services_.store, dataName, false);
  if (!target) return;
  NoteDirectory sourceNotes = NoteDirectory::of(list_->fileName());
  std::optional<NoteDirectory> targetNotes;
  IdentityTable sourceIds, targetIds;  // the copies keep their appointments' identities
  sourceIds.load(ctx, list_->fileName());
  for (ListEntry& e : copies) {
    // The source number is kept because sourceIds is looked up by it, while the target's identity
    // is stored under the number the entry has after saving.
    const std::int32_t original = e.recordNumber;
    e.recordNumber = 0;
    e.state = kEntryTakenOver;
    e.file = target;
    // A failed save ends the copying, but the steps after the loop still run: the identities
    // gathered so far are saved and the target is closed and released.
    if (!saveEntry(e, *target)) break;
    if (const Identity* id = sourceIds.ofRecord(original, e.record)) targetIds.set(e.recordNumber, e.record, *id);
    if (e.record.noteNumber != 0 && noteExists(ctx, e.record.noteNumber, sourceNotes)) {
      // The target's note directory is opened only when the first existing note turns up. Notes
      // keep their numbers in the copy.
      if (!targetNotes) targetNotes = openNoteDirectory(ctx, target->dataName);
      if (targetNotes) copyNote(ctx, e.record.noteNumber, sourceNotes, e.record.noteNumber, *targetNotes);
    }
  }
  targetIds.save(ctx, target->dataName);
  target->modified = true;
  closeAppointmentFile(*target, false);
  releaseAppointmentFile(target);
}

// ---- Clipboard. ----

void AppointmentWindow::copyToClipboard() {
  std::vector<ListEntry*> entries = selectedEntries();
  if (entries.empty()) {
    ui().beep();
    return;
  }
  std::string text;
  std::vector<std::uint8_t> v2, v1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    text += lineOf(*entries[i]) + "\r\n";
    RecordBuffer bytes = encodeRecord(entries[i]->record);
    // Four 0xFF bytes at the start of a record mark the end of the block: of three entries, only
    // the third carries them. They are set before both inserts, so both formats have the mark.
    if (i + 1 == entries.size()) std::fill(bytes.begin(), bytes.begin() + 4, 0xFF);
    v2.insert(v2.end(), bytes.begin(), bytes.end());
    // The older format is simply the leading part of the same encoded record.
    v1.insert(v1.end(), bytes.begin(), bytes.begin() + kOldAppointmentRecordSize);
  }
  services_.clipboard.set(text, {{kClipboardFormatV2, v2}, {kClipboardFormatV1, v1}});
}

void AppointmentWindow::paste() {
  if (auto v2 = services_.clipboard.data(kClipboardFormatV2)) {
    pasteRecords(*v2, kAppointmentRecordSize);
  } else if (auto v1 = services_.clipboard.data(kClipboardFormatV1)) {
    pasteRecords(*v1, kOldAppointmentRecordSize);
  } else if (auto text = services_.clipboard.text()) {
    pasteText(*text);
  } else {
    ui().beep();
  }
  changed();
}

void AppointmentWindow::pasteRecords(const std::vector<std::uint8_t>& block, std::size_t recordSize) {
  PlacementTarget target = placementTarget();
  for (std::size_t at = 0; at + recordSize <= block.size(); at += recordSize) {
    // Zeroed first, so that a shorter old record leaves the rest of the buffer at zero for
    // decodeRecord.
    RecordBuffer bytes{};
    std::copy(block.begin() + static_cast<long>(at), block.begin() + static_cast<long>(at + recordSize),
              bytes.begin());
    bool last = bytes[0] == 0xFF && bytes[1] == 0xFF && bytes[2] == 0xFF && bytes[3] == 0xFF;
    // A block cut short ends at its last whole record, which then counts as the last.
    if (at + 2 * recordSize > block.size()) last = true;
    // The end mark has been read by now and must not reach decodeRecord as record data.
    std::fill(bytes.begin(), bytes.begin() + 4, 0);
    ListEntry entry;
    entry.record = decodeRecord(bytes);
    entry.record.key = entry.record.key.normalized();
    if (entry.record.duration == 0) entry.record.duration = 1;
    entry.state = kEntryChanged;
    entry.file = list_->file();
    PlacementResult result = placeAppointment(entry, entry.record.key, last, target);
    // Records after the end mark are ignored, even if the block goes on.
    if (last || (result != kPlaced && result != kPlacementSkipped)) return;
  }
}

namespace {

bool isSeparator(char c) { return c == '\t' || c == ' ' || c == '.' || c == ':'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the numbers of a pasted line from a position on.
struct LineReader {
  // Only a reference, so the line must outlive the reader.
  const std::string& s;
  std::size_t pos = 0;

  void skipSeparators() {
    while (pos < s.size() && isSeparator(s[pos])) ++pos;
  }
  // Takes one to five digits, which keeps stoi far from overflow; otherwise value stays untouched.
  // Separators are skipped on both sides, so digitFollows can tell right afterwards whether
  // another number comes next.
  bool number(int& value) {
    skipSeparators();
    std::size_t start = pos;
    while (pos < s.size() && isDigit(s[pos])) ++pos;
    std::size_t n = pos - start;
    bool ok = n >= 1 && n <= 5;
    if (ok) value = std::stoi(s.substr(start, n));
    skipSeparators();
    return ok;
  }
  bool digitFollows() const { return pos < s.size() && isDigit(s[pos]); }
};

// Splits at either line-end character and drops empty pieces, so "\r\n" makes one break and blank
// lines make no appointments. Longer lines are cut to kPastedLineMax.
std::vector<std::string> pastedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!current.empty()) lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  for (std::string& line : lines)
    if (line.size() > kPastedLineMax) line.resize(kPastedLineMax);
  return lines;
}

}  // namespace

// Makes one appointment per line. "12.3.2024 9:05 Zahnarzt" gives day 12, month 3, year 2024, then
// 9 and 5 as the time, and "Zahnarzt" as the text. A line without a valid date takes the last one
// used or asks for it.
void AppointmentWindow::pasteText(const std::string& text) {
  const CalendarDefinition* main = services_.calendars.mainCalendar();
  if (!main) return;
  std::vector<std::string> lines = pastedLines(text);
  PlacementTarget target = placementTarget();
  std::optional<DayNumber> lastDate;
  bool takeOver = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    LineReader r{lines[i]};
    int day = 0, month = 0, year = 0;
    // The chain stops at the first missing part; a hyphen is no separator, so "2024-03-12" fails
    // after its first number.
    bool dateRead = r.number(day) && r.digitFollows() && r.number(month) && r.digitFollows() && r.number(year);
    std::optional<DayNumber> date;
    if (dateRead && main->isDateValid(day, month, year)) date = main->toDayNumber(day, month, year);
    if (date) {
      // A line with its own date also becomes the date that later undated lines take over.
      lastDate = date;
    } else if (takeOver && lastDate) {
      date = lastDate;
    } else {
      // Cancelling the dialog drops this line and all that follow.
      date = askDate(kTextEnterDate, lastDate.value_or(main->currentDayNumber()));
      if (!date) return;
      lastDate = date;
      // Asked only while lines remain, and again at the next undated line after a no.
      if (i + 1 < lines.size()) takeOver = askQuestion(ui(), kTextDateForMoreLines) == MessageAnswer::yes;
    }
    // The place to return to when no time follows: in "14.5.2024 3 Eier" the 3 is read as an hour,
    // no minute comes, and the text is again "3 Eier".
    std::size_t afterDate = r.pos;
    int hour = 0, minute = 0;
    bool timed = r.digitFollows() && r.number(hour) && r.digitFollows() && r.number(minute);
    // A time no clock shows (25:99, or an hour that would read as "no time") stays in the text.
    timed = timed && hour <= 23 && minute <= 59;
    if (!timed) r.pos = afterDate;
    ListEntry entry = newAppointmentDefaults(*this);
    entry.record.key = {*date, timed ? static_cast<std::uint8_t>(hour) : kNoTime,
                        timed ? static_cast<std::uint8_t>(minute) : kNoTime, kAppointmentKeyLength};
    // The position never passes the end of the line, so a line holding only a date gives an empty
    // text.
    entry.record.text = lines[i].substr(r.pos, 255);
    entry.state = kEntryChanged;
    bool last = i + 1 == lines.size();
    PlacementResult result = placeAppointment(entry, entry.record.key, last, target);
    if (result != kPlaced && result != kPlacementSkipped) return;
  }
}

}  // namespace q4
