// What "Rückgängig" takes back: every appointment saved into a file since its opening, as
// it was before and after, grouped into steps (all that one command of the person wrote:
// a deletion of several lines, a paste, a move with the appointments it pushed aside, the
// planning of a rule). Taking a step back writes the earlier versions through saveEntry, so
// every window on the file follows as it follows any change.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "appointments/appointment_record.h"

namespace q4 {

class AppointmentFile;
struct AppointmentStore;

struct UndoChange {
  long step = 0;
  std::int32_t recordNumber = 0;            // the record as it is after the change
  std::optional<AppointmentRecord> before;  // none: the change added the appointment
  std::optional<AppointmentRecord> after;   // none: the change deleted it
};

class UndoLog {
 public:
  void clear() { changes_.clear(); }
  void note(UndoChange change) { changes_.push_back(std::move(change)); }
  bool empty() const { return changes_.empty(); }
  // Takes the changes of the last step out, latest first.
  std::vector<UndoChange> takeLastStep();
  // A record taken back under a new number: later steps that name the old one name the new.
  void renumber(std::int32_t from, std::int32_t to);

 private:
  std::vector<UndoChange> changes_;
};

// Starts a new step: the changes saved from now on are taken back together. The windowed
// program begins one whenever it waits for the person.
void beginUndoStep(AppointmentStore& store);

// Takes back the last step of the file's changes; false when there was none or a write failed
// (what was taken back until then stays taken back).
bool undoLastStep(AppointmentFile& file);

}  // namespace q4
