// The command "Pass&wort...": every record of the file is taken out of the scrambling of the
// current password (pass one) and into that of the new one (pass two). Both passes run record
// by record into a working copy beside the data file, which takes the data file's place in
// one step only when every record is done; a failure on the way leaves the file exactly as it
// was, instead of with records in two scramblings.
#include "appointments/appointment_file.h"
#include "appointments/password.h"
#include "appointments/store_steps.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"

namespace q4 {

namespace {

void installPassword(Storage& s, FileSettings settings, const std::string& password) {
  settings.password = password;
  SettingsBlock b = encodeSettings(settings);
  installSettingsBlock(s, b.data(), b.size());
}

}  // namespace

bool changePassword(AppointmentFile& file) {
  AppointmentStore& st = file.store;
  Storage& s = st.storage;
  if (!ensureOpen(file)) return false;
  const std::string oldPassword = file.settings.password;
  // The stored password is in the file's character set, as the check at the opening compares
  // it: set in the other one, a password with umlauts could never be typed again.
  std::string text = oemToAnsi(maskPassword(oldPassword));
  InputLineSpec request{kTextEncryptCaption, kTextPasswordPrompt, static_cast<int>(kPasswordMaxLength), true};
  if (!st.ui.inputLine(request, text)) return false;
  const std::string newPassword = maskPassword(ansiToOem(text));
  if (newPassword == oldPassword) return false;

  // The data file is read as it stands on disk: its header first gets the current state.
  closeFiles(file);
  if (!lockForChanging(file)) return false;
  const std::string work = siblingName(file.dataName, ".PW$");
  deleteFile(st.files(), FilePath::fromHeldName(work));

  RecordFile source;
  RecordFile target;
  st.rawMode = true;
  auto finish = [&](bool ok) {
    st.rawMode = false;
    if (source.isOpen()) {
      installPassword(s, file.settings, oldPassword);
      closeRecordFile(s, source);
      if (source.isOpen()) st.fs.close(source.handle);
    }
    if (target.isOpen()) st.fs.close(target.handle);
    if (!ok) deleteFile(st.files(), FilePath::fromHeldName(work));
    installPassword(s, file.settings, file.settings.password);
    return ok;
  };

  WaitCursor hourglass(st.ui);
  const FilePath sourcePath = FilePath::fromHeldName(file.dataName);
  if (runStep(s, st.ui, file.dataName, [&] { openRecordFile(s, source, sourcePath, 312); }) != StepResult::ok)
    return finish(false);
  installPassword(s, file.settings, newPassword);
  const FilePath workPath = FilePath::fromHeldName(work);
  if (runStep(s, st.ui, work, [&] { createRecordFile(s, target, workPath, 312); }) != StepResult::ok)
    return finish(false);
  for (std::int32_t n = 1; n < source.recordCount; ++n) {
    RecordBuffer b{};
    if (runStep(s, st.ui, file.dataName, [&] { loadRecord(s, source, n, b.data()); }) != StepResult::ok)
      return finish(false);
    scrambleRecord(b, oldPassword);  // pass one: out of the old scrambling
    scrambleRecord(b, newPassword);  // pass two: into the new one
    if (runStep(s, st.ui, work, [&] { storeRecord(s, target, n, b.data()); }) != StepResult::ok)
      return finish(false);
  }
  // Deleted records keep their places, so the free chain carries over unchanged.
  target.freeHead = source.freeHead;
  target.freeCount = source.freeCount;
  installPassword(s, file.settings, newPassword);
  if (runStep(s, st.ui, work, [&] { closeRecordFile(s, target); }) != StepResult::ok) return finish(false);
  installPassword(s, file.settings, oldPassword);
  if (runStep(s, st.ui, file.dataName, [&] { closeRecordFile(s, source); }) != StepResult::ok)
    return finish(false);
  if (runFileStep(st.ui, file.dataName, [&] { return st.fs.replace(work, file.dataName); }) != StepResult::ok)
    return finish(false);

  file.settings.password = newPassword;
  // The index holds only keys, which are never scrambled: it still matches the data.
  FileTime t = 0;
  if (st.fs.modificationTime(file.dataName, t) == 0 && !file.indexSuspect)
    st.fs.setModificationTime(file.indexName, t);
  file.modified = true;
  finish(true);
  return ensureOpen(file);
}

}  // namespace q4
