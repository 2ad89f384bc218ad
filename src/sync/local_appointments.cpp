// Reading and changing the appointment file for the sync.
#include "sync/local_appointments.h"

#include <cstdio>

#include "appointments/exchange_run.h"
#include "calendar/dates.h"
#include "notes/note_files.h"
#include "sync/calendar_object.h"
#include "sync/kill_point.h"
#include "sync/sync_texts.h"

namespace q4 {

// file_ refers into the window, so the window must outlive this object.
LocalAppointments::LocalAppointments(ExchangeWindow& window)
    : window_(window), file_(window.target.file), writer_(window) {}

// Walks the file once, giving each record its identity and filing it under its UID, then renders
// and hashes each group. The hashes need a second pass because records of one UID need not follow
// one another in key order.
bool LocalAppointments::read(std::map<std::string, LocalItem>& out) {
  out.clear();
  FileContext ctx = file_.store.files();
  IdentityTable identities;
  if (!ensureOpen(file_) || !identities.load(ctx, file_.dataName)) return false;
  bool fresh = false;
  bool walked = walkInKeyOrder(file_, [&](std::int32_t n, const AppointmentRecord& r) {
    // A record whose day is no valid day number is passed over: it gets no identity and appears in
    // no item.
    if (!gregorian::isDayNumberValid(r.key.day)) return true;
    bool made = false;
    const Identity& id = identityOrNew(identities, n, r, writer_.stampText(), made);
    fresh = fresh || made;
    LocalItem& item = out[id.uid];
    item.fresh = item.fresh || made;
    item.appointments.push_back({n, r, id});
    if (!id.recurrenceId.empty()) item.expanded = true;
    return true;
  });
  // The side file is written only when new identities were made. If that fails the reading fails
  // too, since UIDs that are not saved would not be found again by the next run.
  if (!walked || (fresh && !identities.save(ctx, file_.dataName))) return false;
  for (auto& [uid, item] : out) {
    std::string text = writer_.calendarHead(false);
    for (const LocalAppointment& a : item.appointments) text += writer_.event(a.r, a.identity, false);
    text += IcalendarEventWriter::calendarTail();
    // Both hashes come from the same text, so contentHash can match an object that says the same
    // under another UID.
    item.hash = calendarObjectHash(text);
    item.contentHash = calendarObjectHash(text, false);
  }
  return true;
}

std::string LocalAppointments::objectOf(const LocalItem& item) {
  std::string text = writer_.calendarHead();
  for (const LocalAppointment& a : item.appointments) text += writer_.event(a.r, a.identity, true);
  return text + IcalendarEventWriter::calendarTail();
}

// Works in the order record, note, identities. A failure returns at once and leaves the deletions
// already made in place.
bool LocalAppointments::remove(const std::vector<const LocalItem*>& items) {
  if (items.empty()) return true;
  FileContext ctx = file_.store.files();
  const NoteDirectory notes = NoteDirectory::of(file_.dataName);
  for (const LocalItem* item : items)
    for (const LocalAppointment& a : item->appointments) {
      ListEntry entry{a.record, a.r, kEntryDeleted, &file_};
      if (!saveEntry(entry, file_)) return false;
      // The note goes only after its record is saved as deleted, so a failed save does not leave
      // an appointment pointing to a missing note.
      if (a.r.noteNumber != 0) deleteNote(ctx, a.r.noteNumber, notes);
    }
  // The identities of deleted records go with them, so a later appointment in the same record
  // never takes over a UID of the server's.
  std::vector<std::pair<std::int32_t, std::int32_t>> live;
  if (!walkInKeyOrder(file_, [&](std::int32_t n, const AppointmentRecord&) {
        // Each surviving record is paired with its own number, so renumbering moves nothing. If
        // record 5 of 3, 5 and 8 was deleted, the list is (3,3), (8,8) and the identity of 5 drops
        // out.
        live.emplace_back(n, n);
        return true;
      }))
    return false;
  IdentityTable identities;
  if (!identities.load(ctx, file_.dataName)) return false;
  identities.renumber(live);
  return identities.save(ctx, file_.dataName);
}

bool LocalAppointments::keepAsConflictCopy(const LocalItem& item, const std::string& uid) {
  FileContext ctx = file_.store.files();
  const NoteDirectory notes = NoteDirectory::of(file_.dataName);
  ImportRun run(window_);
  run.asStored = true;
  for (const LocalAppointment& a : item.appointments) {
    AppointmentRecord copy = a.r;
    // The mark stands in front so that the cut cannot take it while text remains: a mark of 10
    // bytes before 250 bytes of text makes 260, and the last 5 bytes of the text are lost.
    copy.text = (kTextSyncConflictMark + copy.text).substr(0, 255);
    // The copy must not share the original's note, which may be deleted with it. It gets a new
    // note with the same content, or none when the old one is missing, unreadable or empty.
    copy.noteNumber = 0;
    if (a.r.noteNumber != 0) {
      std::string note;
      const FilePath name = noteFileName(a.r.noteNumber, notes);
      if (ctx.fs.exists(name) && readWholeFile(ctx, name, note) && !note.empty()) copy.noteNumber = run.addNote(note);
    }
    std::int32_t written = 0;
    // Without a record number there is nothing to tie the identity to, so 0 counts as a failure
    // even if add succeeded.
    if (!run.add(copy, true, 0, &written) || written == 0) return false;
    passSyncPoint();
    Identity id;
    // All appointments of the item get the same new UID and keep their recurrence ids, so a series
    // and its exceptions stay together in the copy.
    id.uid = uid;
    id.recurrenceId = a.identity.recurrenceId;
    id.alarmLead = a.identity.alarmLead;
    id.lastModified = writer_.stampText();
    run.keepIdentity(written, copy, id);
  }
  return true;
}

bool LocalAppointments::import(const std::vector<std::string>& objects) {
  if (objects.empty()) return true;
  ImportRun run(window_);
  run.asStored = true;
  for (const std::string& object : objects) {
    // Stops at the first object that fails; those imported before it stay in the file.
    if (!importIcalendarText(run, object) || run.stats.stopped) return false;
    passSyncPoint();  // written, its identity not yet saved
  }
  return true;
}

std::string LocalAppointments::nameOf(const LocalItem& item) {
  if (item.appointments.empty()) return {};
  const AppointmentRecord& r = item.appointments.front().r;
  CalendarDate d = gregorian::fromDayNumber(r.key.day);
  // Day and month are written without leading zeros, as in "Zahnarzt" am 3.7.2024.
  char date[32];
  std::snprintf(date, sizeof date, "%d.%d.%d", d.day, d.month, d.year);
  return "\"" + r.text + "\" am " + date;
}

}  // namespace q4
