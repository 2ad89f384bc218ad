#include "appointments/appointment_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "appointments/password.h"
#include "appointments/store_steps.h"
#include "platform/bytes.h"
#include "platform/dos_path.h"
#include "platform/text_format.h"
#include "storage/index_page.h"
#include "storage/page_cache.h"

namespace q4 {

namespace {

constexpr int kDataRecordSize = static_cast<int>(kAppointmentRecordSize);
constexpr int kKeyLength = static_cast<int>(kAppointmentKeyLength);
constexpr std::int32_t kRecordsPerRead = 3360;  // about 1 MB a read


void installSettings(Storage& s, const FileSettings& settings) {
  SettingsBlock b = encodeSettings(settings);
  installSettingsBlock(s, b.data(), b.size());
}

// Reads `size` bytes at `offset` of a file that is not open; a short read is code 100.
IoCode readFileBytes(FileSystem& fs, const FilePath& name, std::uint64_t offset, std::uint8_t* out,
                     std::size_t size) {
  FileHandle h = kNoHandle;
  if (IoCode c = fs.open(name, OpenMode::readOnly, h)) return c;
  std::size_t done = 0;
  IoCode c = fs.read(h, offset, out, size, done);
  fs.close(h);
  if (c) return c;
  return done < size ? 100 : 0;
}

bool readSettingsBlock(AppointmentFile& file, FileSettings& settings) {
  SettingsBlock b{};
  if (runFileStep(file.store.ui, file.dataName, [&] {
        return readFileBytes(file.store.fs, file.dataName, kSettingsOffset, b.data(), b.size());
      }) != StepResult::ok)
    return false;
  settings = decodeSettings(b.data());
  return true;
}

// Closes data and index after a rebuild or creation; false when either close failed.
bool closePair(AppointmentFile& file) {
  AppointmentStore& st = file.store;
  bool ok = true;
  if (file.data.isOpen() &&
      runStep(st.storage, st.ui, file.dataName, [&] { closeRecordFile(st.storage, file.data); }) != StepResult::ok) {
    abandonRecordFile(st.storage, file.data);
    ok = false;
  }
  if (file.index.isOpen() &&
      runStep(st.storage, st.ui, file.indexName, [&] { closeIndexFile(st.storage, file.index); }) != StepResult::ok) {
    abandonIndex(st.storage, file.index);
    ok = false;
  }
  return ok;
}

IoCode writeUnfinishedMark(FileSystem& fs, FileHandle index, bool set) {
  const std::uint8_t mark = set ? 1 : 0;
  std::size_t done = 0;
  if (IoCode c = fs.write(index, kUnfinishedMarkOffset, &mark, 1, done)) return c;
  if (done != 1) return 101;
  return fs.flush(index);
}

// True when the index carries the unfinished mark of a writer that never closed it.
bool markedUnfinished(FileSystem& fs, FileHandle index) {
  std::uint8_t mark = 0;
  std::size_t done = 0;
  return fs.read(index, kUnfinishedMarkOffset, &mark, 1, done) == 0 && done == 1 && mark != 0;
}

bool markedUnfinished(FileSystem& fs, const FilePath& indexName) {
  FileHandle h = kNoHandle;
  if (fs.open(indexName, OpenMode::readOnly, h) != 0) return false;
  bool marked = markedUnfinished(fs, h);
  fs.close(h);
  return marked;
}

// Gives the index the data file's time (consistent) or, when the index may not match the
// data, a time of its own and the unfinished mark, so that the next opening rebuilds it.
// Errors are ignored.
void stampIndex(AppointmentFile& file) {
  FileTime t = 0;
  FileSystem& fs = file.store.fs;
  if (file.indexSuspect) {
    FileHandle h = kNoHandle;
    if (fs.open(file.indexName, OpenMode::readWrite, h) == 0) {
      writeUnfinishedMark(fs, h, true);
      fs.close(h);
    }
  }
  if (fs.modificationTime(file.dataName, t) != 0) return;
  fs.setModificationTime(file.indexName, file.indexSuspect ? t - 1000000000LL : t);
}

LockKind accessKindOf(const AppointmentStore& st) {
  return st.access == AccessMode::read ? LockKind::shared : LockKind::exclusive;
}

// Takes the access lock as `kind`; false after a message when it cannot be had now.
bool takeAccess(AppointmentFile& file, LockKind kind) {
  const LockKind held = file.lock.accessKind();
  if (held == kind || held == LockKind::exclusive) return true;
  IoCode c = file.lock.access(kind, lockWaitMilliseconds());
  if (c == 0) return true;
  showError(file.store.ui, c == kLockBusy ? kTextFileBusy : kTextNoLockFile, file.dataName);
  return false;
}

// After an interrupted run the data file's header may still carry the free chain of an
// earlier moment, and reusing a record from it would overwrite a live appointment. The chain is
// kept when it links exactly the records that are not in use; otherwise it is laid anew
// through them in ascending order.
bool mendFreeChain(AppointmentFile& file, const std::map<std::int32_t, std::int32_t>& links) {
  AppointmentStore& st = file.store;
  std::int32_t n = file.data.freeHead;
  std::size_t count = 0;
  bool sound = true;
  std::map<std::int32_t, bool> seen;
  while (n != -1) {
    auto it = links.find(n);
    if (it == links.end() || seen[n] || count > links.size()) {
      sound = false;
      break;
    }
    seen[n] = true;
    ++count;
    n = it->second;
  }
  if (sound && count == links.size() && file.data.freeCount == static_cast<std::int32_t>(count)) return true;

  std::vector<std::int32_t> free;
  for (const auto& [record, link] : links) free.push_back(record);
  for (std::size_t i = 0; i < free.size(); ++i) {
    RecordBuffer b{};
    std::int32_t next = i + 1 < free.size() ? free[i + 1] : -1;
    if (runStep(st.storage, st.ui, file.dataName, [&] { loadRecord(st.storage, file.data, free[i], b.data()); }) ==
        StepResult::failed)
      return false;
    putI32(b.data(), next);
    if (runStep(st.storage, st.ui, file.dataName, [&] { storeRecord(st.storage, file.data, free[i], b.data()); }) !=
        StepResult::ok)
      return false;
  }
  file.data.freeHead = free.empty() ? -1 : free.front();
  file.data.freeCount = static_cast<std::int32_t>(free.size());
  return true;
}

}  // namespace

void abandonIndex(Storage& s, BTreeIndex& index) {
  if (!index.isOpen()) return;
  if (s.cache) {
    page_cache::dropIndex(s, index);
    s.cache->detach(index);
  }
  s.fs.close(index.file.handle);
  index.file.handle = kNoHandle;
  index.cacheId = 0;
}

void abandonRecordFile(Storage& s, RecordFile& file) {
  if (!file.isOpen()) return;
  s.fs.close(file.handle);
  file.handle = kNoHandle;
}

void appointmentFileNames(const FileContext& ctx, const FilePath& name, FilePath& dataName, FilePath& indexName) {
  dataName = fullPath(ctx, name);
  indexName = FilePath();
  if (dataName.empty()) return;
  dataName = dataName.withDefaultExtension(".TQ4");
  indexName = dataName.sibling(".TDX");
}

// ---------------------------------------------------------------------------------------------
// Opening

AppointmentFile::~AppointmentFile() {
  if (!closed) closeAppointmentFile(*this, false);
  closeFiles(*this);
  lock.unbind();
  // Copies nobody can put back any more are only clutter in the temporary directory.
  dropSafetyCopies();
}

bool AppointmentFile::open(const FilePath& name, bool askCreate, bool askPassword) {
  closeAllFiles(store);
  closed = true;
  appointmentFileNames(store.files(), name, dataName, indexName);
  if (dataName.empty()) return false;
  dataCopyName = FilePath();
  indexCopyName = FilePath();
  indexSuspect = false;
  indexDamaged = false;
  changesSinceOpening = 0;
  undo.clear();

  lock.bind(dataName);
  if (store.access == AccessMode::hold && lock.holdKind() != LockKind::exclusive) {
    IoCode c = lock.hold(LockKind::exclusive, lockWaitMilliseconds());
    if (c != 0) {
      showError(store.ui, c == kLockBusy ? kTextFileBusy : kTextNoLockFile, dataName);
      return false;
    }
  }
  // A writer that runs and ends asks first whether the windowed program shows the file: then
  // it is refused at once, without waiting for the access.
  if (store.access == AccessMode::write && lock.holdKind() == LockKind::none) {
    if (IoCode c = lock.hold(LockKind::shared, 0)) {
      showError(store.ui, c == kLockBusy ? kTextOpenInWindows : kTextNoLockFile, dataName);
      return false;
    }
  }
  if (!takeAccess(*this, accessKindOf(store))) return false;

  // Only a file that is known not to be there may be created: a failed existence test must
  // never lead to a truncated data file.
  bool exists = false;
  if (runFileStep(store.ui, dataName, [&] {
        DirectoryEntry entry;
        IoCode c = store.fs.stat(dataName, entry);
        exists = c == 0;
        return c == 2 || c == 3 ? IoCode{0} : c;
      }) != StepResult::ok)
    return false;
  if (exists) {
    isNew = false;
    if (!openExisting()) return false;
    if (askPassword && !settings.password.empty() && !checkPassword(store.ui, settings.password)) return false;
    // Copies of a protected file are taken only for the person who may read it.
    if (store.safetyCopies && !takeSafetyCopies()) return false;
  } else if (!createNew(askCreate)) {
    return false;
  }
  // A reader that had to mend the index lets others read again.
  if (store.access == AccessMode::read && lock.accessKind() == LockKind::exclusive)
    lock.access(LockKind::shared, 0);
  closed = false;
  return true;
}

bool AppointmentFile::openExisting() {
  AppointmentStore& st = store;
  RecordBuffer header{};
  FileTime dataTime = 0;
  if (runFileStep(st.ui, dataName, [&] {
        if (IoCode c = readFileBytes(st.fs, dataName, 0, header.data(), header.size())) return c;
        return st.fs.modificationTime(dataName, dataTime);
      }) != StepResult::ok)
    return false;

  switch (detectFormat(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()))) {
    case FileFormat::format200:
      break;
    case FileFormat::format100:
      // A program that only reads leaves the file as it is.
      if (st.access == AccessMode::read) {
        showError(st.ui, kTextUpgradeRefusedReading, dataName);
        return false;
      }
      if (!lockForChanging(*this) || !upgradeFormat100(dataTime)) return false;
      break;
    case FileFormat::invalid:
      showError(st.ui, kTextNotAnAppointmentFile, dataName);
      return false;
  }

  // A missing index is simply built anew; there is nothing to ask.
  FileTime indexTime = 0;
  if (st.fs.exists(indexName)) {
    StepResult r = runFileStep(st.ui, indexName, [&] { return st.fs.modificationTime(indexName, indexTime); });
    if (r == StepResult::failed) return false;
    if (r == StepResult::ignored) indexTime = 0;
  }
  // Equal times alone prove nothing (file times are coarse): an index whose writer did not
  // finish carries the unfinished mark.
  if (indexTime != dataTime || markedUnfinished(st.fs, indexName)) {
    if (!lockForChanging(*this)) return false;
    deleteFile(st.files(), indexName);
    if (!rebuildIndex(*this)) return false;
  }
  return readSettingsBlock(*this, settings);
}

bool AppointmentFile::takeSafetyCopies() {
  AppointmentStore& st = store;
  dataCopyName = makeTempName(st.files());
  if (dataCopyName.empty() || !copyFile(st.files(), dataName, dataCopyName)) {
    if (!dataCopyName.empty()) deleteFile(st.files(), dataCopyName);
    dataCopyName = FilePath();
    return false;
  }
  indexCopyName = makeTempName(st.files());
  if (indexCopyName.empty() || !copyFile(st.files(), indexName, indexCopyName)) {
    if (!indexCopyName.empty()) deleteFile(st.files(), indexCopyName);
    indexCopyName = FilePath();
  }
  return true;
}

bool AppointmentFile::createNew(bool askCreate) {
  AppointmentStore& st = store;
  if (askCreate && askQuestion(st.ui, kTextCreateNewFile, dataName) != MessageAnswer::yes)
    return false;
  if (!lockForChanging(*this)) return false;
  settings = FileSettings{};
  installSettings(st.storage, settings);
  const FilePath dataPath = dataName;
  if (runStep(st.storage, st.ui, dataName, [&] { createRecordFile(st.storage, data, dataPath, kDataRecordSize); }) !=
      StepResult::ok) {
    abandonRecordFile(st.storage, data);
    deleteFile(st.files(), dataName);
    return false;
  }
  const FilePath indexPath = indexName;
  if (runStep(st.storage, st.ui, indexName,
              [&] { createIndexFile(st.storage, index, indexPath, kKeyLength, true); }) != StepResult::ok) {
    abandonIndex(st.storage, index);
    abandonRecordFile(st.storage, data);
    deleteFile(st.files(), dataName);
    deleteFile(st.files(), indexName);
    return false;
  }
  if (!closePair(*this)) {
    deleteFile(st.files(), dataName);
    deleteFile(st.files(), indexName);
    return false;
  }
  stampIndex(*this);
  isNew = true;
  return true;
}

bool AppointmentFile::upgradeFormat100(FileTime& dataTime) {
  AppointmentStore& st = store;
  if (st.ui.messageBox({kTextUpgradeFormat, "Achtung!", MessageIcon::exclamation, MessageButtons::okCancel, 0,
                        dataName}) != MessageAnswer::ok)
    return false;
  if (!readSettingsBlock(*this, settings)) return false;
  if (!settings.password.empty()) {
    st.ui.messageBox({kTextUpgradeNeedsNoPassword, "Achtung!", MessageIcon::information, MessageButtons::ok});
    return false;
  }
  // The new file is built beside the old one and takes its place in one step when complete,
  // so a failure on the way leaves the old file as it was, under its own name.
  const FilePath work = dataName.sibling(".UP$");
  deleteFile(st.files(), work);
  installSettings(st.storage, settings);

  FileHandle old = kNoHandle;
  auto fail = [&] {
    if (old != kNoHandle) st.fs.close(old);
    abandonRecordFile(st.storage, data);
    deleteFile(st.files(), work);
    return false;
  };
  if (runStep(st.storage, st.ui, work, [&] { createRecordFile(st.storage, data, work, kDataRecordSize); }) !=
      StepResult::ok)
    return fail();
  std::uint64_t size = 0;
  if (runFileStep(st.ui, dataName, [&] {
        if (old == kNoHandle)
          if (IoCode c = st.fs.open(dataName, OpenMode::readOnly, old)) return c;
        return st.fs.fileSize(old, size);
      }) != StepResult::ok)
    return fail();
  for (std::uint64_t at = kOldAppointmentRecordSize; at + kOldAppointmentRecordSize <= size;
       at += kOldAppointmentRecordSize) {
    RecordBuffer b{};
    if (runFileStep(st.ui, dataName, [&] {
          std::size_t done = 0;
          IoCode c = st.fs.read(old, at, b.data(), kOldAppointmentRecordSize, done);
          return c ? c : (done < kOldAppointmentRecordSize ? IoCode{100} : IoCode{0});
        }) != StepResult::ok)
      return fail();
    if (getI32(b.data()) != 0) continue;  // deleted records are dropped
    if (runStep(st.storage, st.ui, work, [&] { writeNewRecord(st.storage, data, b.data()); }) != StepResult::ok)
      return fail();
  }
  if (runStep(st.storage, st.ui, work, [&] { closeRecordFile(st.storage, data); }) != StepResult::ok)
    return fail();
  st.fs.close(old);
  old = kNoHandle;
  if (runFileStep(st.ui, dataName, [&] { return st.fs.replace(work, dataName); }) != StepResult::ok) return fail();
  if (st.fs.modificationTime(dataName, dataTime) != 0) dataTime = 0;
  return true;
}

void AppointmentFile::dropSafetyCopies() {
  if (!dataCopyName.empty()) deleteFile(store.files(), dataCopyName);
  if (!indexCopyName.empty()) deleteFile(store.files(), indexCopyName);
  dataCopyName = FilePath();
  indexCopyName = FilePath();
}

// ---------------------------------------------------------------------------------------------
// Index rebuild, open and close

KnownKey knownKeyOf(StoredRecord plain, std::int32_t record) {
  const AppointmentKey key = storedKey(plain);
  if (key.length >= kAppointmentKeyLength)  // the usual full key, without making its bytes
    return {static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.day)) << 16 | std::uint64_t{key.hour} << 8 |
                key.minute,
            record};
  KnownKey k{0, record};
  for (char c : key.bytes()) k.key = k.key << 8 | static_cast<std::uint8_t>(c);
  return k;
}

namespace {

// Puts keys gathered in order of records into index order: a stable radix sort over the key
// bytes that differ (a few passes over the whole, where a comparison sort takes many), or a
// comparison sort when the records are not in order.
void sortKnownKeys(std::vector<KnownKey>& keys) {
  const bool byRecord = std::is_sorted(keys.begin(), keys.end(),
                                       [](const KnownKey& a, const KnownKey& b) { return a.record < b.record; });
  if (!byRecord || keys.size() < 256) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  std::vector<KnownKey> other(keys.size());
  for (int shift = 0; shift < 8 * static_cast<int>(kAppointmentKeyLength); shift += 8) {
    std::size_t counts[256] = {};
    for (const KnownKey& k : keys) ++counts[(k.key >> shift) & 0xFF];
    if (std::find(std::begin(counts), std::end(counts), keys.size()) != std::end(counts)) continue;  // all alike
    std::size_t at = 0;
    for (std::size_t& c : counts) at += std::exchange(c, at);
    for (const KnownKey& k : keys) other[counts[(k.key >> shift) & 0xFF]++] = k;
    keys.swap(other);
  }
}

// rebuildIndex, with the keys read from the data file unless they are `known`.
bool rebuildWith(AppointmentFile& file, std::vector<KnownKey>* known) {
  AppointmentStore& st = file.store;
  Storage& s = st.storage;
  closeFiles(file);
  if (!lockForChanging(file)) return false;
  if (!readSettingsBlock(file, file.settings)) return false;
  installSettings(s, file.settings);
  const FilePath dataPath = file.dataName;
  if (runStep(s, st.ui, file.dataName, [&] { openRecordFile(s, file.data, dataPath, kDataRecordSize); }) !=
      StepResult::ok) {
    abandonRecordFile(s, file.data);
    return false;
  }
  auto fail = [&] {
    abandonIndex(s, file.index);
    abandonRecordFile(s, file.data);
    deleteFile(st.files(), file.indexName);
    return false;
  };
  // A writer cut off in the middle of a record never finished it: the file ends after the last
  // whole record, so that the next record is written in its place and the file checks sound.
  if (runFileStep(st.ui, file.dataName, [&] {
        std::uint64_t size = 0;
        if (IoCode c = st.fs.fileSize(file.data.handle, size)) return c;
        const std::uint64_t whole = static_cast<std::uint64_t>(file.data.recordCount) * file.data.recordSize;
        return size > whole ? st.fs.truncate(file.data.handle, whole) : IoCode{0};
      }) == StepResult::failed)
    return fail();
  const FilePath indexPath = file.indexName;
  if (runStep(s, st.ui, file.indexName, [&] { createIndexFile(s, file.index, indexPath, kKeyLength, true); }) !=
      StepResult::ok)
    return fail();
  // A rebuild that is cut short must not leave an index that looks finished.
  if (runFileStep(st.ui, file.indexName, [&] { return writeUnfinishedMark(st.fs, file.index.file.handle, true); }) ==
      StepResult::failed)
    return fail();

  WaitCursor hourglass(st.ui);
  std::map<std::int32_t, std::int32_t> freeLinks;
  bool complete = true;
  // The keys are gathered in large sequential reads, put in index order and built into the tree
  // in one pass.
  std::vector<KnownKey> entries;
  if (known) entries.swap(*known);
  auto take = [&](std::int32_t n, const std::uint8_t* stored) {
    if (getI32(stored) != 0) {
      freeLinks[n] = getI32(stored);
      return;
    }
    RecordBuffer b;
    StoredRecord plain(stored, kAppointmentRecordSize);
    if (!file.settings.password.empty()) {
      std::copy_n(stored, b.size(), b.begin());
      scrambleRecord(b, file.settings.password);
      plain = StoredRecord(b);
    }
    entries.push_back(knownKeyOf(plain, n));
  };
  std::vector<std::uint8_t> chunk(kRecordsPerRead * kAppointmentRecordSize);
  for (std::int32_t first = 1; !known && first < file.data.recordCount; first += kRecordsPerRead) {
    const std::int32_t count = std::min(kRecordsPerRead, file.data.recordCount - first);
    const std::size_t want = static_cast<std::size_t>(count) * kAppointmentRecordSize;
    std::size_t done = 0;
    if (st.fs.read(file.data.handle, static_cast<std::uint64_t>(first) * kAppointmentRecordSize, chunk.data(), want,
                   done) == 0 &&
        done == want) {
      for (std::int32_t i = 0; i < count; ++i)
        take(first + i, chunk.data() + static_cast<std::size_t>(i) * kAppointmentRecordSize);
      continue;
    }
    // One record at a time where the block could not be read, each in the retry loop.
    for (std::int32_t n = first; n < first + count; ++n) {
      RecordBuffer b{};
      StepResult r = runStep(s, st.ui, file.dataName, [&] { loadRecord(s, file.data, n, b.data()); });
      if (r == StepResult::failed) return fail();
      if (r == StepResult::ignored) {
        complete = false;  // the record is unknown now; the next opening tries again
        continue;
      }
      take(n, b.data());
    }
  }
  sortKnownKeys(entries);
  StepResult built = runStep(s, st.ui, file.indexName, [&] {
    // The item straight from the key's number (the item comes zero-filled).
    buildIndex(s, file.index, entries.size(), [&](std::size_t i, std::uint8_t* item) {
      putI32(item, entries[i].record);
      item[8] = static_cast<std::uint8_t>(kAppointmentKeyLength);
      for (std::size_t k = 0; k < kAppointmentKeyLength; ++k)
        item[9 + k] = static_cast<std::uint8_t>(entries[i].key >> (8 * (kAppointmentKeyLength - 1 - k)));
    });
  });
  if (built == StepResult::failed) return fail();
  if (built == StepResult::ignored) complete = false;
  if (!mendFreeChain(file, freeLinks)) return fail();
  file.data.durable = true;
  file.index.file.durable = true;
  if (runStep(s, st.ui, file.dataName, [&] { closeRecordFile(s, file.data); }) != StepResult::ok) return fail();
  if (runStep(s, st.ui, file.indexName, [&] { closeIndexFile(s, file.index); }) != StepResult::ok) return fail();
  file.indexSuspect = !complete;
  file.indexDamaged = false;
  stampIndex(file);
  return true;
}

}  // namespace

bool rebuildIndex(AppointmentFile& file) { return rebuildWith(file, nullptr); }

bool rebuildIndexFrom(AppointmentFile& file, std::vector<KnownKey> keys) { return rebuildWith(file, &keys); }

bool ensureOpen(AppointmentFile& file) {
  if (file.filesOpen) return true;
  AppointmentStore& st = file.store;
  Storage& s = st.storage;
  closeAllFiles(st);
  if (!takeAccess(file, accessKindOf(st))) return false;
  if (file.indexDamaged && !repairIndex(file)) return false;
  installSettings(s, file.settings);
  bool rebuilt = false;
  for (;;) {
    openIndexFile(s, file.index, file.indexName, kKeyLength, true);
    IoCode code = s.status.code;
    // A writer of another program that was cut short leaves its mark: the index is built anew.
    if (code == 0 && !rebuilt && markedUnfinished(st.fs, file.index.file.handle)) {
      abandonIndex(s, file.index);
      rebuilt = true;
      if (!rebuildIndex(file)) return false;
      installSettings(s, file.settings);
      continue;
    }
    if (code == 0) break;
    abandonIndex(s, file.index);
    // An index of the wrong shape, or one that has gone, is built anew from the data.
    if ((code == 2 || (code >= kRecordSizeTooSmall && code <= kPageSizeMismatch)) && !rebuilt) {
      rebuilt = true;
      if (!rebuildIndex(file)) return false;
      installSettings(s, file.settings);
      continue;
    }
    if (code == kNoCacheMemory) {
      reportOutOfMemory(st.ui);
      return false;
    }
    if (reportIoError(st.ui, code, file.indexName) != RetryAnswer::retry) return false;
  }
  const FilePath dataPath = file.dataName;
  if (runStep(s, st.ui, file.dataName, [&] { openRecordFile(s, file.data, dataPath, kDataRecordSize); }) !=
      StepResult::ok) {
    abandonRecordFile(s, file.data);
    runStep(s, st.ui, file.indexName, [&] { closeIndexFile(s, file.index); });
    abandonIndex(s, file.index);
    return false;
  }
  file.filesOpen = true;
  return true;
}

void closeFiles(AppointmentFile& file) {
  if (!file.filesOpen) return;
  Storage& s = file.store.storage;
  if (!file.writing) {
    // Nothing was written: the files are let go as they are, times and headers untouched.
    abandonIndex(s, file.index);
    abandonRecordFile(s, file.data);
    file.filesOpen = false;
    return;
  }
  installSettings(s, file.settings);
  // The data reaches the device before the index loses its unfinished mark.
  file.data.durable = true;
  file.index.file.durable = true;
  if (!closePair(file)) file.indexSuspect = true;
  file.filesOpen = false;
  file.writing = false;
  stampIndex(file);
  if (file.indexDamaged) repairIndex(file);
}

void closeAllFiles(AppointmentStore& store) {
  for (const auto& node : store.openFiles.nodes()) closeFiles(*node->file);
}

bool lockForChanging(AppointmentFile& file) {
  AppointmentStore& st = file.store;
  if (st.access != AccessMode::hold && file.lock.holdKind() == LockKind::none && file.lock.effective() &&
      file.lock.hold(LockKind::shared, 0) != 0) {
    showError(st.ui, kTextOpenInWindows, file.dataName);
    return false;
  }
  if (file.lock.accessKind() == LockKind::exclusive) return true;
  // What was read under a shared lock may be old once the lock was let go while waiting.
  closeFiles(file);
  return takeAccess(file, LockKind::exclusive);
}

bool beginWriting(AppointmentFile& file) {
  if (file.writing && file.filesOpen) return true;
  if (!lockForChanging(file) || !ensureOpen(file)) return false;
  if (file.writing) return true;
  AppointmentStore& st = file.store;
  if (runFileStep(st.ui, file.indexName, [&] { return writeUnfinishedMark(st.fs, file.index.file.handle, true); }) !=
      StepResult::ok)
    return false;
  file.writing = true;
  return true;
}

void finishAccess(AppointmentStore& store) {
  closeAllFiles(store);
  for (const auto& node : store.openFiles.nodes()) node->file->lock.releaseAccess();
}

bool repairIndex(AppointmentFile& file) {
  AppointmentStore& st = file.store;
  st.ui.messageBox({kTextIndexDamaged, "", MessageIcon::exclamation, MessageButtons::ok, 0, file.dataName});
  file.indexDamaged = false;
  if (file.filesOpen) {
    // The damaged index's pages are not written back.
    abandonIndex(st.storage, file.index);
    if (file.writing) {
      file.data.durable = true;
      runStep(st.storage, st.ui, file.dataName, [&] { closeRecordFile(st.storage, file.data); });
    }
    abandonRecordFile(st.storage, file.data);
    file.filesOpen = false;
    file.writing = false;
  }
  ++file.indexRepairs;
  deleteFile(st.files(), file.indexName);
  return rebuildIndex(file);
}

// ---------------------------------------------------------------------------------------------
// The shared list

OpenFileList::OpenFileList() = default;
OpenFileList::~OpenFileList() { clear(); }

OpenFileList::Node* OpenFileList::find(const FilePath& dataName) {
  for (auto& n : nodes_)
    if (n->file->dataName == dataName) return n.get();
  return nullptr;
}

OpenFileList::Node* OpenFileList::find(const AppointmentFile* file) {
  for (auto& n : nodes_)
    if (n->file.get() == file) return n.get();
  return nullptr;
}

OpenFileList::Node& OpenFileList::add(std::unique_ptr<AppointmentFile> file) {
  auto node = std::make_unique<Node>();
  node->referenceCount = 1;
  node->file = std::move(file);
  nodes_.push_back(std::move(node));
  return *nodes_.back();
}

std::unique_ptr<AppointmentFile> OpenFileList::remove(const AppointmentFile* file) {
  for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
    if ((*it)->file.get() != file) continue;
    std::unique_ptr<AppointmentFile> f = std::move((*it)->file);
    nodes_.erase(it);
    return f;
  }
  return nullptr;
}

void OpenFileList::clear() {
  while (!nodes_.empty()) {
    std::unique_ptr<AppointmentFile> f = std::move(nodes_.back()->file);
    nodes_.pop_back();
    f.reset();
  }
}

AppointmentFile* openAppointmentFile(AppointmentStore& store, const FilePath& name, bool askCreate) {
  FilePath full, index;
  appointmentFileNames(store.files(), name, full, index);
  if (full.empty()) return nullptr;
  if (OpenFileList::Node* node = store.openFiles.find(full)) {
    ++node->referenceCount;
    return node->file.get();
  }
  auto file = std::make_unique<AppointmentFile>(store);
  if (!file->open(full, askCreate, true)) return nullptr;
  return store.openFiles.add(std::move(file)).file.get();
}

void releaseAppointmentFile(AppointmentFile* file) {
  if (!file) return;
  OpenFileList::Node* node = file->store.openFiles.find(file);
  if (!node) return;
  if (--node->referenceCount > 0) return;
  std::unique_ptr<AppointmentFile> gone = file->store.openFiles.remove(file);
  gone.reset();
}

int referenceCount(const AppointmentFile& file) {
  OpenFileList::Node* node = file.store.openFiles.find(&file);
  return node ? node->referenceCount : 0;
}

bool isLastUser(const AppointmentFile& file) { return referenceCount(file) <= 1; }

}  // namespace q4
