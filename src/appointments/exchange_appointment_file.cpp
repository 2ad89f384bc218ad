// Import from and export to another appointment file. The import reads the source's records
// as they lie (unscrambled with its password after the same check as at an opening) and copies
// each appointment's note under the first free number of the window's file; the export copies
// the pair of files and every note file, so password, settings and scrambling stay.
#include "appointments/exchange_run.h"
#include "appointments/identities.h"
#include "appointments/password.h"
#include "platform/bytes.h"

namespace q4 {

namespace {

bool isDirectory(FileSystem& fs, const FilePath& path) {
  DirectoryEntry e;
  return fs.stat(path, e) == 0 && e.isDirectory;
}

}  // namespace

bool importAppointmentFile(ImportRun& run, const FilePath& source) {
  AppointmentStore& store = run.file.store;
  FileContext ctx = store.files();
  std::string content;
  if (!readWholeFile(ctx, source, content)) return false;
  if (content.size() < kAppointmentRecordSize) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
  FileSettings settings = decodeSettings(bytes + kSettingsOffset);
  if (!settings.password.empty() && !checkPassword(ctx.ui, settings.password)) return false;

  NoteDirectory notes = NoteDirectory::of(source);
  if (isDirectory(ctx.fs, notes.path())) run.setSourceNoteDirectory(notes);

  IdentityTable identities;  // of the source: they come along
  identities.load(ctx, source);
  for (std::size_t at = kAppointmentRecordSize; at + kAppointmentRecordSize <= content.size();
       at += kAppointmentRecordSize) {
    RecordBuffer buffer;
    std::copy_n(bytes + at, kAppointmentRecordSize, buffer.begin());
    if (getI32(buffer.data()) != 0) continue;  // deleted: the free-chain link, never scrambled
    scrambleRecord(buffer, settings.password);
    AppointmentRecord record = decodeRecord(buffer);
    convertAfterRead(record);
    const auto number = static_cast<std::int32_t>(at / kAppointmentRecordSize);
    const Identity* id = identities.ofRecord(number, record);
    std::int32_t written = 0;
    if (!run.add(record, false, id ? run.knownRecord(id->uid, id->recurrenceId) : 0, &written)) break;
    if (id) run.keepIdentity(written, record, *id);
  }
  return true;
}

ExportResult exportAppointmentFile(ExchangeWindow& window, const FilePath& target) {
  AppointmentFile& file = window.target.file;
  FileContext ctx = file.store.files();
  if (!ensureOpen(file)) return {};
  long count = liveRecords(file.data);
  closeFiles(file);

  FilePath dataName, indexName;
  appointmentFileNames(ctx, target, dataName, indexName);
  if (dataName.empty()) return {};
  // Both files are written complete beside their targets, and the notes copied, before the
  // pair takes the place of the targets: a failure leaves no pair of a part of the file.
  ExchangeWriter data(ctx), index(ctx);
  std::string bytes;
  const auto stage = [&](ExchangeWriter& out, const FilePath& source, const FilePath& name) {
    return readWholeFile(ctx, source, bytes) && out.create(name) && out.append(bytes) && out.complete();
  };
  if (!stage(data, file.dataName, dataName) || !stage(index, file.indexName, indexName)) return {};
  bytes = {};
  // Equal times mark the copied index as belonging to the copied data file.
  FileTime dataTime = 0;
  if (ctx.fs.modificationTime(data.scratchName(), dataTime) == 0)
    ctx.fs.setModificationTime(index.scratchName(), dataTime);

  const NoteDirectory sourceNotes = NoteDirectory::of(file.dataName);
  std::optional<std::vector<std::int32_t>> notes = existingNoteNumbers(ctx, sourceNotes);
  if (notes && !notes->empty()) {
    std::optional<NoteDirectory> targetNotes = openNoteDirectory(ctx, dataName);
    if (!targetNotes) return {};
    for (std::int32_t n : *notes)
      if (copyNote(ctx, n, sourceNotes, n, *targetNotes) == NoteCopy::failed) return {};
  }
  if (!data.putInPlace() || !index.putInPlace()) return {};
  copyIdentities(ctx, file.dataName, dataName);
  return {true, count};
}

}  // namespace q4
