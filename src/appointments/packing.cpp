#include "appointments/packing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "appointments/identities.h"
#include "appointments/password.h"
#include "appointments/placement_dialogs.h"
#include "appointments/store_steps.h"
#include "notes/note_files.h"
#include "platform/bytes.h"
#include "platform/dos_path.h"

namespace q4 {

namespace {

constexpr int kDataRecordSize = static_cast<int>(kAppointmentRecordSize);
constexpr std::size_t kRecordsPerRead = 3360;  // about 1 MB a read and a write
// The packed file is sent on to the device in pieces of about 8 MB while packing goes on, so
// that forcing it there at the end waits for little more than the last piece.
constexpr std::uint64_t kBytesPerWriteback = 8 * kRecordsPerRead * kAppointmentRecordSize;

// The name beside `path` with `extension` in place of its own, as written.
FilePath withExtension(const FilePath& path, const std::string& extension) {
  return path.directory() / FilePath::fromNative(path.stem().native() + extension);
}

}  // namespace

bool packAppointmentFile(AppointmentFile& file) {
  AppointmentStore& st = file.store;
  Storage& s = st.storage;
  FileSystem& fs = st.fs;
  Ui& ui = st.ui;
  if (!ensureOpen(file)) return false;
  if (liveRecords(file.data) + 1 == totalRecords(file.data)) {
    showError(ui, kTextPackingNotNeeded);
    return false;
  }
  const std::int32_t total = totalRecords(file.data);
  const auto live = static_cast<std::size_t>(std::max(liveRecords(file.data), 0));
  closeFiles(file);
  if (!lockForChanging(file)) return false;
  WaitCursor wait(ui);

  FileHandle in = kNoHandle;
  if (runFileStep(ui, file.dataName, [&] { return fs.open(file.dataName, OpenMode::readOnly, in); }) !=
      StepResult::ok)
    return false;
  // The packed file is made beside the data file, so that it takes its place by a rename on one
  // file system, and is readable by nobody the data file is not readable by.
  const FilePath tempName = withExtension(file.dataName, ".PK$");
  deleteFile(st.files(), tempName);
  RecordFile packed;
  auto giveUp = [&] {
    if (in != kNoHandle) fs.close(in);
    if (packed.isOpen()) abandonRecordFile(s, packed);
    if (!tempName.empty()) deleteFile(st.files(), tempName);
    return false;
  };
  if (tempName.empty()) return giveUp();
  SettingsBlock settings = encodeSettings(file.settings);
  installSettingsBlock(s, settings.data(), settings.size());
  if (runStep(s, ui, tempName, [&] { createRecordFile(s, packed, tempName, kDataRecordSize); }) != StepResult::ok)
    return giveUp();

  std::vector<std::int32_t> noteNumbers;
  std::vector<std::pair<std::int32_t, std::int32_t>> renumbered;  // old and new record numbers
  std::vector<KnownKey> keys;  // of the packed file, for its index
  // As many as the header counts: the vectors then take no more room than their contents.
  renumbered.reserve(live);
  keys.reserve(live);
  std::vector<std::uint8_t> chunk(kRecordsPerRead * kAppointmentRecordSize);
  std::uint64_t sentOn = 0;  // bytes of the packed file already on their way to the device
  fs.reserveSpace(packed.handle, static_cast<std::uint64_t>(live + 1) * kAppointmentRecordSize);
  for (std::int32_t first = 1; first < total; first += static_cast<std::int32_t>(kRecordsPerRead)) {
    const std::size_t count = std::min<std::size_t>(kRecordsPerRead, static_cast<std::size_t>(total - first));
    const std::size_t want = count * kAppointmentRecordSize;
    if (runFileStep(ui, file.dataName, [&] {
          std::size_t done = 0;
          IoCode c = fs.read(in, static_cast<std::uint64_t>(first) * kAppointmentRecordSize, chunk.data(), want, done);
          return c ? c : (done < want ? IoCode{100} : IoCode{0});
        }) != StepResult::ok)
      return giveUp();
    // The live records are moved together at the front of the chunk, which is then written in
    // one piece.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      std::uint8_t* rec = chunk.data() + i * kAppointmentRecordSize;
      if (getI32(rec) != 0) continue;  // in the free chain
      if (kept != i) std::memcpy(chunk.data() + kept * kAppointmentRecordSize, rec, kAppointmentRecordSize);
      rec = chunk.data() + kept++ * kAppointmentRecordSize;
      renumbered.emplace_back(first + static_cast<std::int32_t>(i), static_cast<std::int32_t>(renumbered.size()) + 1);
      StoredRecord plain(rec, kAppointmentRecordSize);
      RecordBuffer unscrambled;
      if (!file.settings.password.empty()) {
        std::copy_n(rec, unscrambled.size(), unscrambled.begin());
        scrambleRecord(unscrambled, file.settings.password);
        plain = StoredRecord(unscrambled);
      }
      keys.push_back(knownKeyOf(plain, renumbered.back().second));
      if (std::int32_t note = storedNoteNumber(plain)) noteNumbers.push_back(note);
    }
    const auto records = static_cast<std::int32_t>(kept);
    if (records > 0 &&
        runStep(s, ui, tempName, [&] { appendRecords(s, packed, chunk.data(), records); }) != StepResult::ok)
      return giveUp();
    const std::uint64_t written = static_cast<std::uint64_t>(packed.recordCount) * kAppointmentRecordSize;
    if (written - sentOn >= kBytesPerWriteback) {
      fs.startFlush(packed.handle, sentOn, written - sentOn);
      sentOn = written;
    }
  }
  installSettingsBlock(s, settings.data(), settings.size());
  packed.durable = true;  // on the device before it takes the data file's place
  if (runStep(s, ui, tempName, [&] { closeRecordFile(s, packed); }) != StepResult::ok) return giveUp();
  fs.close(in);
  in = kNoHandle;

  // The packed file takes the old one's place in one step: there is no moment at which the
  // appointments exist under neither name. The old index no longer fits it: it goes first, and
  // its removal is on the device before the replacing, so that neither a kill nor a crash
  // before the rebuild can leave it beside the packed file (a missing index is built on
  // opening).
  if (runFileStep(ui, file.indexName, [&] {
        IoCode c = fs.remove(file.indexName);
        if (c == 2) c = 0;
        return c ? c : fs.flushDirectory(file.indexName.directory());
      }) != StepResult::ok)
    return giveUp();
  if (runFileStep(ui, file.dataName, [&] { return fs.replace(tempName, file.dataName); }) != StepResult::ok)
    return giveUp();
  renumberIdentities(st.files(), file.dataName, renumbered);
  std::vector<std::pair<std::int32_t, std::int32_t>>().swap(renumbered);  // room for the index's sorting
  file.modified = true;
  const bool indexed = rebuildIndexFrom(file, std::move(keys));
  st.events.send({StoreMessage::filePacked, &file, nullptr, {}, {}});

  if (!noteNumbers.empty() &&
      ui.messageBox({kTextDeleteUnusedNotes, "", MessageIcon::question, MessageButtons::yesNo}) == MessageAnswer::yes)
    deleteUnusedNotes(st.files(), NoteDirectory::of(file.dataName), noteNumbers);
  return indexed;
}

}  // namespace q4
