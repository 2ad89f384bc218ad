// The appointment files' step of the closing; see closing_files.h.
#include "shell/closing_files.h"

#include "platform/text_format.h"

namespace q4 {

bool PendingFileAnswers::offer() {
  answers_.clear();
  for (const auto& node : store_.openFiles.nodes()) {
    AppointmentFile* file = node->file.get();
    if (!file || file->closed || !file->modified) continue;
    const MessageAnswer answer =
        askQuestion(store_.ui, closingQuestion(*file), file->dataName, MessageButtons::yesNoCancel);
    if (answer == MessageAnswer::cancel) {
      answers_.clear();
      return false;
    }
    if (answer == MessageAnswer::yes && isUntitledName(file->dataName)) {
      if (!saveAppointmentFileAs(*file)) {
        answers_.clear();
        return false;
      }
      // The changes now live under the new name; they are kept as any other file's.
      file->modified = true;
    }
    answers_.emplace_back(file, answer);
  }
  return true;
}

bool PendingFileAnswers::commit() {
  bool all = true;
  for (auto& [file, answer] : answers_) {
    // A file let go meanwhile is no longer in the list.
    if (!store_.openFiles.find(file)) continue;
    if (!closeAppointmentFileAnswered(*file, answer)) all = false;
  }
  answers_.clear();
  return all;
}

bool saveAllAppointmentFiles(AppointmentStore& store) {
  // A copy of the order: saving reopens files, which must not disturb the walk.
  std::vector<AppointmentFile*> files;
  for (const auto& node : store.openFiles.nodes())
    if (node->file) files.push_back(node->file.get());
  for (AppointmentFile* file : files)
    if (!file->closed && !saveAppointmentFile(*file)) return false;
  return true;
}

}  // namespace q4
