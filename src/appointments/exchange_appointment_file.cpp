// Import from and export to another appointment file. The import reads the source's records
// as they lie (unscrambled with its password after the same check as at an opening) and copies
// each appointment's note under the first free number of the window's file; the export copies
// the pair of files and every note file, so password, settings and scrambling stay.
#include "appointments/exchange_run.h"
#include "appointments/password.h"
#include "platform/bytes.h"

namespace q4 {

namespace {

bool isDirectory(FileSystem& fs, const std::string& path) {
  DirectoryEntry e;
  return fs.stat(path, e) == 0 && e.isDirectory;
}

}  // namespace

bool importAppointmentFile(ImportRun& run, const std::string& source) {
  AppointmentStore& store = run.file.store;
  FileContext ctx = store.files();
  std::string content;
  if (!readWholeFile(ctx, source, content)) return false;
  if (content.size() < kAppointmentRecordSize) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
  FileSettings settings = decodeSettings(bytes + kSettingsOffset);
  if (!settings.password.empty() && !checkPassword(ctx.ui, settings.password)) return false;

  std::string notes = noteDirectoryOf(source);
  if (isDirectory(ctx.fs, notes.substr(0, notes.size() - 1))) run.setSourceNoteDirectory(notes);

  for (std::size_t at = kAppointmentRecordSize; at + kAppointmentRecordSize <= content.size();
       at += kAppointmentRecordSize) {
    RecordBuffer buffer;
    std::copy_n(bytes + at, kAppointmentRecordSize, buffer.begin());
    if (getI32(buffer.data()) != 0) continue;  // deleted: the free-chain link, never scrambled
    scrambleRecord(buffer, settings.password);
    AppointmentRecord record = decodeRecord(buffer);
    convertAfterRead(record);
    if (!run.add(record)) break;
  }
  return true;
}

ExportResult exportAppointmentFile(ExchangeWindow& window, const std::string& target) {
  AppointmentFile& file = window.target.file;
  FileContext ctx = file.store.files();
  if (!ensureOpen(file)) return {};
  long count = liveRecords(file.data);
  closeFiles(file);

  std::string dataName, indexName;
  appointmentFileNames(ctx, target, dataName, indexName);
  if (dataName.empty()) return {};
  if (!copyFile(ctx, file.dataName, dataName)) return {};
  if (!copyFile(ctx, file.indexName, indexName)) return {};
  // Equal times mark the copied index as belonging to the copied data file.
  FileTime dataTime = 0;
  if (withRetry(ctx.ui, dataName, [&] { return ctx.fs.modificationTime(dataName, dataTime); }).succeeded())
    withRetry(ctx.ui, indexName, [&] { return ctx.fs.setModificationTime(indexName, dataTime); });

  std::string sourceNotes = noteDirectoryOf(file.dataName);
  std::vector<DirectoryEntry> notes;
  if (isDirectory(ctx.fs, sourceNotes.substr(0, sourceNotes.size() - 1)) &&
      withRetry(ctx.ui, sourceNotes, [&] { return ctx.fs.listDirectory(sourceNotes, "*.NTZ", notes); })
          .succeeded() &&
      !notes.empty()) {
    std::string targetNotes;
    if (!openNoteDirectory(ctx, dataName, targetNotes)) return {true, count};
    for (const DirectoryEntry& e : notes) {
      if (e.isDirectory) continue;
      // An empty note is a file of no bytes, which the copy refuses as a damaged source.
      if (e.size == 0) {
        ExchangeWriter empty(ctx);
        if (!empty.create(targetNotes + e.name) || !empty.close()) break;
      } else if (!copyFile(ctx, sourceNotes + e.name, targetNotes + e.name)) {
        break;
      }
    }
  }
  return {true, count};
}

}  // namespace q4
