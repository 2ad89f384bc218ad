// Closing, saving and saving under another name: where the safety copies taken at the opening
// become the .BAK file, are put back, or are let go.
#include <cctype>
#include <cstdio>
#include <optional>

#include "appointments/appointment_file.h"
#include "appointments/identities.h"
#include "appointments/store_steps.h"
#include "notes/note_files.h"
#include "platform/codepage.h"

namespace q4 {

namespace {

// Puts a safety copy back in place of `target`. The copy is moved over the target in one step
// where both live on one file system; across file systems it is copied over the target and
// removed only when the copy is complete, so the copy survives a failure.
bool restoreCopy(AppointmentFile& file, const FilePath& copy, const FilePath& target) {
  AppointmentStore& st = file.store;
  IoCode code = 0;
  StepResult r = runFileStep(st.ui, copy, [&] {
    code = st.fs.replace(copy, target);
    return code == 17 ? IoCode{0} : code;
  });
  if (r != StepResult::ok) return false;
  if (code == 17) {
    if (!copyFile(st.files(), copy, target)) return false;
    deleteFile(st.files(), copy);
  }
  return true;
}

}  // namespace

bool isUntitledName(const FilePath& dataName) {
  const std::string base = upperAscii(dataName.stem().native());
  if (upperAscii(dataName.extension()) != ".TQ4" || base.size() != 7 || base.compare(0, 3, "NEU") != 0) return false;
  for (std::size_t i = 3; i < 7; ++i)
    if (!std::isdigit(static_cast<unsigned char>(base[i]))) return false;
  return true;
}

namespace {

bool saveAs(AppointmentFile& file, bool closing);

// The closing; `given` is the answer to the save question when the person gave it earlier.
bool closeWithAnswer(AppointmentFile& file, bool ask, std::optional<MessageAnswer> given) {
  if (file.closed) return true;
  AppointmentStore& st = file.store;
  FileContext ctx = st.files();
  closeFiles(file);

  if (!file.modified) {
    // A new file that was never changed disappears again.
    if (file.isNew) {
      deleteFile(ctx, file.dataName);
      deleteFile(ctx, file.indexName);
    }
    if (!file.dataCopyName.empty()) deleteFile(ctx, file.dataCopyName);
    if (!file.indexCopyName.empty()) deleteFile(ctx, file.indexCopyName);
    file.dataCopyName = FilePath();
    file.indexCopyName = FilePath();
  } else if (ask) {
    MessageAnswer a =
        given ? *given : askQuestion(st.ui, closingQuestion(file), file.dataName, MessageButtons::yesNoCancel);
    if (a == MessageAnswer::yes) {
      if (isUntitledName(file.dataName) && !saveAs(file, true)) return false;
      closeFiles(file);
      if (!file.dataCopyName.empty()) {
        const FilePath backup = file.dataName.sibling(".BAK");
        deleteFile(ctx, backup);
        // When the copy cannot become the backup it stays where it is rather than being lost.
        if (renameFile(ctx, file.dataCopyName, backup)) file.dataCopyName = FilePath();
      }
      if (!file.indexCopyName.empty()) deleteFile(ctx, file.indexCopyName);
      file.indexCopyName = FilePath();
      file.dataCopyName = FilePath();
    } else if (a == MessageAnswer::no) {
      if (file.isNew) {
        deleteFile(ctx, file.dataName);
        deleteFile(ctx, file.indexName);
      } else {
        // The data copy is put back first; the index copy only after it, and without one the
        // index goes, so that the next opening builds it from the restored data.
        bool dataBack = !file.dataCopyName.empty() && restoreCopy(file, file.dataCopyName, file.dataName);
        if (dataBack && !file.indexCopyName.empty() && restoreCopy(file, file.indexCopyName, file.indexName)) {
          FileTime t = 0;
          if (st.fs.modificationTime(file.dataName, t) == 0) st.fs.setModificationTime(file.indexName, t);
        } else {
          deleteFile(ctx, file.indexName);
        }
        if (dataBack) file.dataCopyName = FilePath();
      }
      if (!file.indexCopyName.empty()) deleteFile(ctx, file.indexCopyName);
      if (file.isNew && !file.dataCopyName.empty()) deleteFile(ctx, file.dataCopyName);
      file.indexCopyName = FilePath();
      file.dataCopyName = FilePath();
    } else {
      return false;
    }
  }
  file.closed = true;
  return true;
}

}  // namespace

bool closeAppointmentFile(AppointmentFile& file, bool ask) { return closeWithAnswer(file, ask, std::nullopt); }

std::string closingQuestion(AppointmentFile& file) {
  std::string text = std::string(kTextSaveChanges) + "\n\n";
  if (file.isNew) {
    // The files were closed for the closing and are let go again after the count.
    const bool wasOpen = file.filesOpen;
    int count = file.changesSinceOpening;
    if (ensureOpen(file)) count = static_cast<int>(liveRecords(file.data));
    if (!wasOpen) closeFiles(file);
    text += kTextNoDeletesNewFile;
    if (count == 1) text += " und den Termin darin";
    if (count > 1) text += " und alle " + std::to_string(count) + " Termine darin";
    return text + ".";
  }
  const int n = file.changesSinceOpening;
  char what[120];
  std::snprintf(what, sizeof what, kTextNoTakesBack,
                (n == 1 ? std::string("die \xC4nderung") : std::to_string(n) + " \xC4nderungen").c_str());
  return text + what;
}

bool closeAppointmentFileAnswered(AppointmentFile& file, MessageAnswer answer) {
  return closeWithAnswer(file, true, answer);
}

bool saveAppointmentFile(AppointmentFile& file) {
  const FilePath oldData = file.dataCopyName, oldIndex = file.indexCopyName;
  if (!closeAppointmentFile(file, false)) return false;
  // The state of the opening is superseded by the state now kept.
  if (!oldData.empty()) deleteFile(file.store.files(), oldData);
  if (!oldIndex.empty()) deleteFile(file.store.files(), oldIndex);
  bool ok = file.open(file.dataName, false, false);
  file.modified = false;
  return ok;
}

bool saveAppointmentFileAs(AppointmentFile& file) { return saveAs(file, false); }

namespace {

// A new file saved under a name is the person's from then on: "Nein" at the closing no longer
// deletes it, but takes back what is changed after this saving (to copies taken now). Saved by
// the closing itself, it needs no copies.
void keepAsNamed(AppointmentFile& file, bool closing) {
  if (!file.isNew) {
    file.modified = true;
    return;
  }
  file.isNew = false;
  file.changesSinceOpening = 0;
  closeFiles(file);
  if (!closing && file.store.safetyCopies) file.takeSafetyCopies();
  file.modified = closing;
}

bool saveAs(AppointmentFile& file, bool closing) {
  AppointmentStore& st = file.store;
  FileContext ctx = st.files();
  closeFiles(file);
  FilePath target;
  for (;;) {
    FileDialogSpec request;
    request.title = "Speichern unter";
    request.filters = {{"Termindateien (*.TQ4)", "*.TQ4"}};
    request.initialName = file.dataName;
    std::optional<FilePath> name = st.ui.saveFileName(request);
    if (!name) return false;
    target = fullPath(ctx, *name);
    if (target.empty()) continue;
    target = target.withDefaultExtension(".TQ4");
    // The proposal taken as it is: the file keeps the name it has.
    if (target == file.dataName) {
      keepAsNamed(file, closing);
      ensureOpen(file);
      return true;
    }
    if (!fileExists(ctx, target)) break;
    if (st.openFiles.find(target)) {
      st.ui.beep();
      showError(st.ui, kTextAlreadyLoaded);
      continue;
    }
    if (askQuestion(st.ui, kTextOverwriteFile, target) == MessageAnswer::yes) {
      deleteFile(ctx, target);
      break;
    }
  }
  const FilePath targetIndex = target.sibling(".TDX");
  if (!lockForChanging(file)) return false;
  deleteFile(ctx, targetIndex);
  if (!renameFile(ctx, file.dataName, target)) return false;
  const FilePath oldPath = file.dataName;
  moveIdentities(ctx, oldPath, target);
  bool indexMoved = renameFile(ctx, file.indexName, targetIndex);
  if (!indexMoved) deleteFile(ctx, file.indexName);
  // The notes go with the pair; one that cannot be moved stays in the old folder, and says so.
  if (!moveNotes(ctx, NoteDirectory::of(oldPath), NoteDirectory::of(target)))
    showError(st.ui, kTextNotesLeftBehind, noteDirectoryOf(oldPath));
  file.dataName = target;
  file.indexName = targetIndex;
  // The lock of the new name: the windowed program holds it as it held the old one.
  file.lock.bind(target);
  if (st.access == AccessMode::hold) file.lock.hold(LockKind::exclusive, lockWaitMilliseconds());
  if (!indexMoved && !rebuildIndex(file)) file.indexSuspect = true;
  StoreEvent e{StoreMessage::fileRenamed, &file, nullptr, oldPath, target};
  st.events.send(e);
  keepAsNamed(file, closing);
  ensureOpen(file);
  return true;
}

}  // namespace

}  // namespace q4
