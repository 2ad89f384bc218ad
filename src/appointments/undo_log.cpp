#include "appointments/undo_log.h"

#include "appointments/appointment_file.h"

namespace q4 {

std::vector<UndoChange> UndoLog::takeLastStep() {
  std::vector<UndoChange> out;
  if (changes_.empty()) return out;
  const long step = changes_.back().step;
  while (!changes_.empty() && changes_.back().step == step) {
    out.push_back(std::move(changes_.back()));
    changes_.pop_back();
  }
  return out;
}

void UndoLog::renumber(std::int32_t from, std::int32_t to) {
  for (UndoChange& c : changes_)
    if (c.recordNumber == from) c.recordNumber = to;
}

void beginUndoStep(AppointmentStore& store) { ++store.undoStep; }

bool undoLastStep(AppointmentFile& file) {
  std::vector<UndoChange> step = file.undo.takeLastStep();
  if (step.empty()) return false;
  AppointmentStore& st = file.store;
  // What is written here is the taking back itself, not a change to be taken back later.
  struct Undoing {
    AppointmentStore& st;
    explicit Undoing(AppointmentStore& s) : st(s) { st.undoing = true; }
    ~Undoing() { st.undoing = false; }
  } undoing(st);
  for (UndoChange& c : step) {
    ListEntry e;
    e.file = &file;
    if (!c.before) {
      // Added: it goes again.
      e.recordNumber = c.recordNumber;
      e.record = *c.after;
      e.state = kEntryDeleted;
      if (!saveEntry(e, file)) return false;
    } else if (!c.after) {
      // Deleted: it comes back, as a new record.
      e.record = *c.before;
      e.state = kEntryChanged;
      if (!saveEntry(e, file)) return false;
      file.undo.renumber(c.recordNumber, e.recordNumber);
    } else {
      // Changed: the earlier version is written over it, its key with it.
      e.recordNumber = c.recordNumber;
      e.record = *c.before;
      e.state = kEntryChanged;
      if (!saveEntry(e, file)) return false;
    }
  }
  return true;
}

}  // namespace q4
