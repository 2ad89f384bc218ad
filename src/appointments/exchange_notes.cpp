// The first free note number and the creation of a note directory.
#include "appointments/exchange_notes.h"

namespace q4 {

std::int32_t firstFreeNoteNumber(const FileContext& ctx, const std::string& directory, std::int32_t from) {
  std::int32_t n = from < 1 ? 1 : from;
  while (n < 99999999 && ctx.fs.exists(noteFileNameOf(directory, n))) ++n;
  return n;
}

bool openNoteDirectory(const FileContext& ctx, const std::string& appointmentFileName, std::string& directory) {
  directory = noteDirectoryOf(appointmentFileName);
  std::string bare = directory.substr(0, directory.size() - 1);
  if (checkDirectory(ctx, bare, false).code == 0) return true;
  NoteDirectoryHintDialog hint;
  ctx.ui.showDialog(hint);
  RetryOutcome made = withRetry(ctx.ui, bare, [&] { return ctx.fs.makeDirectory(bare); });
  // "No" goes on: the directory may have been made by someone else in the meantime.
  return made.succeeded() || (made.ignored() && checkDirectory(ctx, bare, false).code == 0);
}

}  // namespace q4
