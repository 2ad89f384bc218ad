// The appointment files' step of the closing: every open file with pending changes is offered
// for saving ("Änderungen in Datei %s speichern?", Yes, No, Cancel) in the order the files were
// opened. The answers are only collected at first, so that a closing refused later (by the
// exit dialog or a window) leaves every file as it was; they are carried out by commit() once
// the closing goes on. An untitled file answered Yes gets its name at once, since that needs
// the file dialog, which may still be cancelled. Saving every open file (command 139) lives
// here too, beside the closing it resembles.
#pragma once

#include <utility>
#include <vector>

#include "appointments/appointment_file.h"
#include "appointments/appointment_store.h"

namespace q4 {

class PendingFileAnswers {
 public:
  explicit PendingFileAnswers(AppointmentStore& store) : store_(store) {}

  // False when the person cancelled (a question or the naming of an untitled file).
  bool offer();
  // Closes the asked files with their answers; false when one could not be closed so (its
  // question was then asked again and cancelled, or a renaming failed).
  bool commit();
  bool empty() const { return answers_.empty(); }

 private:
  AppointmentStore& store_;
  std::vector<std::pair<AppointmentFile*, MessageAnswer>> answers_;
};

// "&Alle speichern" (139): every open file, in the order they were opened, saved as the
// window's "&Speichern" does (changes kept without a question, the file opened again); the
// first failure stops the loop and is answered false.
bool saveAllAppointmentFiles(AppointmentStore& store);

}  // namespace q4
