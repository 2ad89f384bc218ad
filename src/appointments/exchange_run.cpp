// The running import (placement and note copying), the key-order walk of a file, and the
// small date and digit helpers of the exchange formats.
#include <cstdio>

#include "appointments/exchange_run.h"
#include "appointments/store_steps.h"
#include "calendar/dates.h"

namespace q4 {

ImportRun::ImportRun(ExchangeWindow& w) : window(w), file(w.target.file) {
  // One flush per appointment would make a large import crawl; an interrupted import is still
  // mended at the next opening (the index is rebuilt when its time differs).
  previousDurable_ = file.store.durableSaves;
  file.store.durableSaves = false;
  identities_.load(file.store.files(), file.dataName);
  // Appointments the import replaces are changes like any other: they are noted in this table,
  // written once at the end, rather than in the side file one by one.
  if (!file.heldIdentities) {
    file.heldIdentities = &identities_;
    file.heldIdentitiesChanged = false;
    holdsIdentities_ = true;
  }
}

ImportRun::~ImportRun() {
  if (holdsIdentities_) {
    identitiesChanged_ = identitiesChanged_ || file.heldIdentitiesChanged;
    file.heldIdentities = nullptr;
    file.heldIdentitiesChanged = false;
  }
  if (identitiesChanged_) identities_.save(file.store.files(), file.dataName);
  file.store.durableSaves = previousDurable_;
}

std::int32_t ImportRun::knownRecord(const std::string& uid, const std::string& recurrenceId) {
  std::int32_t n = identities_.find(uid, recurrenceId);
  AppointmentRecord r;
  if (n == 0 || !readRecord(file, n, r) || r.inUseMark != 0 || !identities_.ofRecord(n, r)) return 0;
  return n;
}

void ImportRun::keepIdentity(std::int32_t record, const AppointmentRecord& r, const Identity& identity) {
  if (record == 0) return;
  identities_.set(record, r, identity);
  identitiesChanged_ = true;
}

PlacementResult placeImported(const ListEntry& entry, const AppointmentKey& key, const PlacementTarget& target,
                              std::int32_t& written) {
  return placeAppointment(entry, key, false, target, written);
}

bool ImportRun::openTargetNotes() {
  if (!targetNotesTried_) {
    targetNotesTried_ = true;
    targetNotes_ = openNoteDirectory(file.store.files(), file.dataName);
  }
  return targetNotes_.has_value();
}

std::int32_t ImportRun::addNote(const std::string& text) {
  if (!openTargetNotes()) return 0;
  FileContext ctx = file.store.files();
  std::int32_t number = firstFreeNoteNumber(ctx, *targetNotes_, nextFreeNote_);
  if (number == 0 || !writeNote(ctx, number, *targetNotes_, text)) return 0;
  // Nothing frees note numbers while the import runs, so the search goes on from here.
  nextFreeNote_ = number + 1;
  return number;
}

std::int32_t ImportRun::copySourceNote(std::int32_t sourceNumber) {
  FileContext ctx = file.store.files();
  // The window's note directory is made only for a note that is really there.
  if (!noteExists(ctx, sourceNumber, *sourceNotes_) || !openTargetNotes()) return 0;
  std::int32_t number = firstFreeNoteNumber(ctx, *targetNotes_, nextFreeNote_);
  if (number == 0 || copyNote(ctx, sourceNumber, *sourceNotes_, number, *targetNotes_) != NoteCopy::copied) return 0;
  nextFreeNote_ = number + 1;
  return number;
}

bool ImportRun::add(AppointmentRecord record, bool ownNote, std::int32_t replacing, std::int32_t* written) {
  record.inUseMark = 0;
  record.key = record.key.normalized();
  // Whoever made the file chose the command buzo would run: the flag is never taken over.
  const bool runFlag = record.alarmFlags & kAlarmRunProgram;
  record.alarmFlags &= static_cast<std::uint8_t>(~kAlarmRunProgram);
  if (record.duration <= 0) record.duration = 1;
  if (record.noteNumber != 0 && !ownNote) {
    // A number whose note is not there would name an unrelated note of the window's file.
    record.noteNumber = sourceNotes_ ? copySourceNote(record.noteNumber) : 0;
  }
  AppointmentRecord previous;
  if (replacing != 0 && !readRecord(file, replacing, previous)) return false;
  ListEntry entry;
  entry.recordNumber = replacing;
  entry.record = record;
  entry.file = &file;
  entry.state = kEntryChanged;
  std::int32_t placed = 0;
  PlacementResult r = kPlacementFailed;
  if (asStored) {
    if (saveEntry(entry, file)) {
      r = kPlaced;
      placed = entry.recordNumber;
    }
  } else {
    r = placeImported(entry, record.key, window.target, placed);
  }
  if (written) *written = r == kPlaced ? placed : 0;
  if (r == kPlaced || r == kPlacementSkipped) {
    ++stats.read;
    if (runFlag && r == kPlaced) ++stats.runFlagsCleared;
    if (r == kPlacementSkipped) {
      ++stats.skipped;
      // The note made for a skipped appointment would belong to nobody.
      if (record.noteNumber != 0 && targetNotes_) deleteNote(file.store.files(), record.noteNumber, *targetNotes_);
    } else if (replacing != 0) {
      ++stats.updated;
      if (previous.noteNumber != 0 && previous.noteNumber != record.noteNumber && openTargetNotes())
        deleteNote(file.store.files(), previous.noteNumber, *targetNotes_);
    }
    return true;
  }
  stats.stopped = true;
  return false;
}

bool walkInKeyOrder(AppointmentFile& file,
                    const std::function<bool(std::int32_t, const AppointmentRecord&)>& visit) {
  if (!ensureOpen(file)) return false;
  Storage& s = file.store.storage;
  Ui& ui = file.store.ui;
  std::string key(kAppointmentKeyLength, '\0');
  std::int32_t n = 0;
  bool first = true;
  for (;;) {
    bool found = false;
    StepResult step = runStep(s, ui, file.indexName, [&] {
      if (first)
        findAtLeast(s, file.index, n, key);
      else
        stepForward(s, file.index, n, key);
      found = s.status.succeeded;
    });
    first = false;
    if (step == StepResult::failed) return false;
    if (step == StepResult::ignored || !found) return true;
    AppointmentRecord r;
    if (!readRecord(file, n, r)) return false;
    if (!visit(n, r)) return true;
    // A visitor may have opened another file (a note, a window's message): the index position
    // lives in the descriptor and stays, but the files must be ours again.
    if (!file.filesOpen && !ensureOpen(file)) return false;
  }
}

bool readDigits(std::string_view text, std::size_t pos, std::size_t digits, int& value) {
  if (pos + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool gregorianDay(int year, int month, int day, std::int32_t& dayNumber) {
  if (!gregorian::isDateValid(day, month, year)) return false;
  dayNumber = gregorian::toDayNumber(day, month, year);
  return true;
}

std::string dateDigits(std::int32_t dayNumber) {
  CalendarDate d = gregorian::fromDayNumber(dayNumber);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day);
  return buf;
}

std::string plainDate(std::int32_t dayNumber) {
  CalendarDate d = gregorian::fromDayNumber(dayNumber);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%d.%d", d.day, d.month, d.year);
  return buf;
}

}  // namespace q4
