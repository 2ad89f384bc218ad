// The record-level operations of an appointment file and saveEntry, which writes an entry of
// an appointment list back by its state and announces the change on the event bus.
#include "appointments/appointment_file.h"
#include "appointments/identities.h"
#include "appointments/password.h"
#include "appointments/store_steps.h"
#include "platform/bytes.h"

namespace q4 {

namespace {

// An ignored write leaves the data and the index possibly apart; the next opening mends that.
bool goOnOrFail(AppointmentFile& file, StepResult r) {
  if (r == StepResult::ignored) file.indexSuspect = true;
  return r != StepResult::failed;
}

RecordBuffer toStored(const AppointmentFile& file, const AppointmentRecord& record) {
  AppointmentRecord r = record;
  r.inUseMark = 0;  // a live record; the record layer's free chain depends on it
  if (!file.store.rawMode) convertBeforeWrite(r);
  RecordBuffer b = encodeRecord(r);
  scrambleRecord(b, file.settings.password);
  return b;
}

// Adds the entry's key; a failure leaves a record the index does not know, which the next
// opening mends.
bool indexEntry(ListEntry& entry, AppointmentFile& file) {
  if (addIndexKey(file, entry.record.key.normalized(), entry.recordNumber)) return true;
  file.indexSuspect = true;
  return false;
}

// What the record says has changed (the in-use mark is the record layer's business).
bool changedContents(AppointmentRecord before, AppointmentRecord after) {
  before.inUseMark = after.inUseMark = 0;
  return !(before == after);
}

bool appendAndIndex(ListEntry& entry, AppointmentFile& file) {
  std::int32_t n = 0;
  if (!appendRecord(file, n, entry.record)) return false;
  file.modified = true;
  entry.recordNumber = n;
  return indexEntry(entry, file);
}

}  // namespace

bool readRecord(AppointmentFile& file, std::int32_t recordNumber, AppointmentRecord& record) {
  if (!ensureOpen(file)) return false;
  Storage& s = file.store.storage;
  RecordBuffer b{};
  // Going on after a failed read would hand out a record that was never read.
  if (runStep(s, file.store.ui, file.dataName, [&] { loadRecord(s, file.data, recordNumber, b.data()); }) !=
      StepResult::ok)
    return false;
  scrambleRecord(b, file.settings.password);
  record = decodeRecord(b);
  if (!file.store.rawMode) convertAfterRead(record);
  return true;
}

bool writeRecord(AppointmentFile& file, std::int32_t recordNumber, const AppointmentRecord& record) {
  if (!beginWriting(file)) return false;
  Storage& s = file.store.storage;
  RecordBuffer b = toStored(file, record);
  return goOnOrFail(file, runStep(s, file.store.ui, file.dataName,
                                  [&] { storeRecord(s, file.data, recordNumber, b.data()); }));
}

bool appendRecord(AppointmentFile& file, std::int32_t& recordNumber, const AppointmentRecord& record) {
  if (!beginWriting(file)) return false;
  Storage& s = file.store.storage;
  Ui& ui = file.store.ui;
  RecordBuffer b = toStored(file, record);
  // The number is reserved once and the write retried on it, so a retry cannot leave a hole.
  std::int32_t n = 0;
  if (runStep(s, ui, file.dataName, [&] { n = reserveRecord(s, file.data); }) != StepResult::ok) return false;
  if (runStep(s, ui, file.dataName, [&] { storeRecord(s, file.data, n, b.data()); }) != StepResult::ok) {
    // Without the record there is nothing to index; the reserved number goes back to the chain.
    freeRecord(s, file.data, n);
    file.indexSuspect = true;
    return false;
  }
  recordNumber = n;
  return true;
}

bool removeRecord(AppointmentFile& file, std::int32_t recordNumber) {
  if (!beginWriting(file)) return false;
  Storage& s = file.store.storage;
  return goOnOrFail(file, runStep(s, file.store.ui, file.dataName,
                                  [&] { freeRecord(s, file.data, recordNumber); }));
}

bool addIndexKey(AppointmentFile& file, const AppointmentKey& key, std::int32_t recordNumber) {
  if (!beginWriting(file)) return false;
  Storage& s = file.store.storage;
  std::string k = key.bytes();
  StepResult r = runStep(s, file.store.ui, file.indexName, [&] {
    std::string attempt = k;
    insertKey(s, file.index, recordNumber, attempt);
  });
  // A damaged index is not written into: it is built anew from the data, which holds the change.
  if (r == StepResult::failed && s.status.code == kIndexDamaged) {
    file.indexDamaged = true;
    return true;
  }
  return goOnOrFail(file, r);
}

bool removeIndexKey(AppointmentFile& file, const AppointmentKey& key, std::int32_t recordNumber) {
  if (!beginWriting(file)) return false;
  Storage& s = file.store.storage;
  auto removeOne = [&](const std::string& k) {
    bool found = false;
    StepResult r = runStep(s, file.store.ui, file.indexName, [&] {
      std::string attempt = k;
      std::int32_t n = recordNumber;
      removeKey(s, file.index, n, attempt);
      found = s.status.noError && s.status.succeeded;
    });
    return std::make_pair(r, found);
  };
  auto [r, found] = removeOne(key.bytes());
  if (r == StepResult::failed && s.status.code == kIndexDamaged) {
    file.indexDamaged = true;
    return true;
  }
  // An index built elsewhere may hold an old record's date-only key.
  if (r == StepResult::ok && !found && key.length == kAppointmentKeyLength && key.hour == kNoTime) {
    AppointmentKey shortKey = key;
    shortKey.length = 4;
    r = removeOne(shortKey.bytes()).first;
  }
  return goOnOrFail(file, r);
}

bool saveEntry(ListEntry& entry, AppointmentFile& file) {
  if (!ensureOpen(file)) return false;
  ListEntry stored = entry;
  const bool hadNumber = entry.recordNumber != 0;
  if (hadNumber && !readRecord(file, entry.recordNumber, stored.record)) return false;

  switch (entry.state) {
    case kEntryDeleted:
      if (hadNumber) {
        if (!removeRecord(file, entry.recordNumber)) return false;
        file.modified = true;
        if (!removeIndexKey(file, stored.record.key, entry.recordNumber)) {
          file.indexSuspect = true;
          return false;
        }
      }
      break;
    case kEntryChanged:
      if (hadNumber) {
        if (!removeIndexKey(file, stored.record.key, entry.recordNumber)) return false;
        if (!writeRecord(file, entry.recordNumber, entry.record)) {
          // The record still holds its old key: give the index its entry back.
          if (!addIndexKey(file, stored.record.key, entry.recordNumber)) file.indexSuspect = true;
          return false;
        }
        file.modified = true;
        if (!indexEntry(entry, file)) return false;
      } else if (!appendAndIndex(entry, file)) {
        return false;
      }
      break;
    default:
      if (hadNumber ? !writeRecord(file, entry.recordNumber, entry.record) : !appendAndIndex(entry, file))
        return false;
      break;
  }
  // From the first record written on, the closing must ask: a new file that counted as unchanged
  // would be deleted with what a failing later step left in it.
  file.modified = true;
  ++file.changesSinceOpening;
  const std::uint8_t state = entry.state;
  // A changed appointment goes out to other calendars as a newer version of itself.
  if (hadNumber && state != kEntryDeleted && !file.store.rawMode && changedContents(stored.record, entry.record))
    noteAppointmentChanged(file, entry.recordNumber, stored.record, entry.record);
  // What is written reaches the device now, so that an interrupted run loses no appointment.
  if (file.store.durableSaves) file.store.fs.flush(file.data.handle);

  if (!file.store.undoing && file.store.keepsUndo) {
    UndoChange change;
    change.step = file.store.undoStep;
    change.recordNumber = entry.recordNumber;
    if (hadNumber) change.before = stored.record;
    if (state != kEntryDeleted) change.after = entry.record;
    file.undo.note(std::move(change));
  }
  if (hadNumber) {
    stored.state = state;
    file.store.events.send({StoreMessage::entryRemoved, &file, &stored, {}, {}});
    if (!ensureOpen(file)) return false;
  }
  if (state != kEntryDeleted) {
    file.store.events.send({StoreMessage::entryWritten, &file, &entry, {}, {}});
    if (!ensureOpen(file)) return false;
  }
  entry.state = kEntryUnchanged;
  if (file.indexDamaged) closeFiles(file);  // builds the index anew before anyone reads it
  return true;
}

}  // namespace q4
