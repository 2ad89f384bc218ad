#include "appointments/file_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "appointments/appointment_file.h"
#include "appointments/password.h"
#include "appointments/store_steps.h"
#include "platform/bytes.h"
#include "storage/index_check.h"
#include "storage/index_page.h"
#include "storage/read_ahead.h"

namespace q4 {

namespace {

std::string str(long v) { return std::to_string(v); }

constexpr std::size_t kRecordsPerRead = 3360;  // about 1 MB a read

// A live record's key as the index must hold it, and how often the index names the record.
struct LiveKey {
  std::array<char, kAppointmentKeyLength> key{};  // normalised, as bytes
  bool live = false;
  std::uint8_t indexed = 0;  // 2: more than once
};

// The key of a stored record as the index holds it (unscrambled with the file's password).
AppointmentKey indexedKeyOf(const std::uint8_t* stored, const std::string& password) {
  if (password.empty()) return storedKey(StoredRecord(stored, kAppointmentRecordSize));
  RecordBuffer b;
  std::copy_n(stored, b.size(), b.begin());
  scrambleRecord(b, password);
  return storedKey(b);
}

// The bytes of a key as AppointmentKey::bytes gives them, without making a string of them.
void putKeyBytes(const AppointmentKey& key, std::array<char, kAppointmentKeyLength>& out) {
  if (key.length < kAppointmentKeyLength) {
    const std::string bytes = key.bytes();
    std::copy_n(bytes.begin(), std::min(bytes.size(), out.size()), out.begin());
    return;
  }
  putU32BE(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<std::uint32_t>(key.day));
  out[4] = static_cast<char>(key.hour);
  out[5] = static_cast<char>(key.minute);
}

// Whether an index entry's key (a length byte, then the bytes) is the record's key once
// normalised as reading normalises it.
bool sameKey(const std::uint8_t* item, const std::array<char, kAppointmentKeyLength>& recordKey) {
  const std::size_t n = std::min<std::size_t>(item[0], kMaxKeyLength);
  if (n == recordKey.size() && std::memcmp(item + 1, recordKey.data(), recordKey.size()) == 0) return true;
  const std::string normalised =
      AppointmentKey::fromBytes(std::string(reinterpret_cast<const char*>(item + 1), n)).normalized().bytes();
  return normalised.size() == recordKey.size() && std::memcmp(normalised.data(), recordKey.data(), recordKey.size()) == 0;
}

// The keys of the live records as stored, read front to back in large blocks; one record per
// read only where a block could not be read, to name the records that cannot (in `later`).
// Only the file system is used, not the storage: this may run beside the index's check.
// The records from `from` to before `to`.
void readLiveKeys(FileSystem& fs, const AppointmentFile& file, std::size_t from, std::size_t to,
                  std::vector<LiveKey>& keys, AppointmentCheck& out, std::vector<std::string>& later) {
  const std::size_t count = std::min(to, keys.size());
  std::vector<std::uint8_t> chunk(kRecordsPerRead * kAppointmentRecordSize);
  for (std::size_t first = from; first < count; first += kRecordsPerRead) {
    const std::size_t n = std::min(kRecordsPerRead, count - first);
    std::size_t done = 0;
    const bool whole = fs.read(file.data.handle, first * kAppointmentRecordSize, chunk.data(),
                               n * kAppointmentRecordSize, done) == 0 &&
                       done == n * kAppointmentRecordSize;
    for (std::size_t i = 0; i < n; ++i) {
      RecordBuffer b{};
      std::uint8_t* rec = chunk.data() + i * kAppointmentRecordSize;
      if (!whole) {
        std::size_t got = 0;
        if (fs.read(file.data.handle, (first + i) * kAppointmentRecordSize, b.data(), b.size(), got) != 0 ||
            got < b.size()) {
          later.push_back("Satz " + str(static_cast<long>(first + i)) + " nicht lesbar");
          continue;
        }
        rec = b.data();
      }
      if (getI32(rec) != 0) {
        ++out.freeRecords;
        continue;
      }
      keys[first + i].live = true;
      putKeyBytes(indexedKeyOf(rec, file.settings.password), keys[first + i].key);
      ++out.liveRecords;
    }
  }
}

// `sideBySide`: the data file is read by a thread of its own while the index's tree is
// checked, which needs none of its keys (for a file system that several threads may read).
void checkOpenPair(Storage& s, AppointmentFile& file, AppointmentCheck& out, bool sideBySide = false) {
  StorageCheck data = checkRecordFile(s, file.data);
  for (const auto& f : data.findings) out.findings.push_back("Termindatei: " + f);

  // The findings of the records follow those of the index.
  std::vector<std::string> later;
  const std::size_t count = file.data.recordCount > 0 ? static_cast<std::size_t>(file.data.recordCount) : 0;
  std::vector<LiveKey> keys(count);
  // Below a few blocks, starting threads costs more than it saves.
  const bool threads = sideBySide && count > kRecordsPerRead * 4;
  // With threads, two read a half of the data file each (copying out of the page cache goes
  // faster so), with counts and findings of their own.
  AppointmentCheck secondHalf;
  std::vector<std::string> secondLater;
  std::jthread readers[2];
  if (threads) {
    const std::size_t middle = 1 + (count / 2 / kRecordsPerRead) * kRecordsPerRead;
    readers[0] = std::jthread([&] { readLiveKeys(file.store.fs, file, 1, middle, keys, out, later); });
    readers[1] = std::jthread([&] { readLiveKeys(file.store.fs, file, middle, count, keys, secondHalf, secondLater); });
  } else {
    readLiveKeys(s.fs, file, 1, count, keys, out, later);
  }
  // Nothing below looks at the keys, the counts or `later` before this.
  auto awaitKeys = [&] {
    if (!readers[0].joinable()) return;
    for (std::jthread& r : readers) r.join();
    out.liveRecords += secondHalf.liveRecords;
    out.freeRecords += secondHalf.freeRecords;
    later.insert(later.end(), secondLater.begin(), secondLater.end());
  };

  // Every index entry against the record it names: seen by the index check's own forward walk,
  // or by a walk of ours where the tree was too damaged for that one.
  std::int32_t limit = 0;
  const EntryVisitor visit = [&](std::int32_t n, const std::uint8_t* item) {
    awaitKeys();
    ++out.indexEntries;
    LiveKey* entry = n > 0 && static_cast<std::size_t>(n) < count ? &keys[static_cast<std::size_t>(n)] : nullptr;
    if (!entry || !entry->live) {
      later.push_back("Indexeintrag zeigt auf Satz " + std::to_string(n) + ", der nicht belegt ist");
    } else {
      if (entry->indexed < 2) ++entry->indexed;
      if (!sameKey(item, entry->key))
        later.push_back("Indexeintrag f\xFCr Satz " + std::to_string(n) + " hat einen anderen Schl\xFCssel");
    }
    return out.indexEntries <= limit;  // a damaged index that loops
  };
  limit = file.data.recordCount + static_cast<std::int32_t>(file.index.file.recordCount) * kPageCapacity;
  // The backward walk of the index, too, on a storage of its own.
  std::unique_ptr<ReadAheadFileSystem> besideFs;
  std::unique_ptr<Storage> beside;
  if (threads) {
    besideFs = std::make_unique<ReadAheadFileSystem>(file.store.fs);
    beside = initStorage(*besideFs);
  }
  StorageCheck index = checkIndexFile(s, file.index, visit, beside.get());
  awaitKeys();
  for (const auto& f : index.findings) out.findings.push_back("Indexdatei: " + f);
  out.indexPages = index.pages;
  if (!index.forwardWalked) {
    out.indexEntries = 0;
    limit = file.data.recordCount + index.entries;
    file.index.pathDepth = 0;
    stepForwardWhile(s, file.index, visit);
    if (!s.status.noError) later.push_back("Indexdatei: Fehler beim Lesen");
  }
  out.findings.insert(out.findings.end(), later.begin(), later.end());
  for (std::size_t record = 1; record < count; ++record) {
    if (!keys[record].live) continue;
    if (keys[record].indexed == 0)
      out.findings.push_back("Satz " + std::to_string(record) + " fehlt im Index");
    else if (keys[record].indexed > 1)
      out.findings.push_back("Satz " + std::to_string(record) + " steht mehrfach im Index");
  }
}

}  // namespace

AppointmentCheck checkAppointmentFile(AppointmentFile& file) {
  AppointmentCheck out;
  if (!ensureOpen(file)) {
    out.findings.push_back("Datei kann nicht ge\xF6" "ffnet werden");
    return out;
  }
  checkOpenPair(file.store.storage, file, out);
  return out;
}

AppointmentCheck checkAppointmentPair(AppointmentStore& store, const FilePath& name) {
  AppointmentCheck out;
  AppointmentFile file(store);
  appointmentFileNames(store.files(), name, file.dataName, file.indexName);
  FileSystem& fs = store.fs;
  // The files are checked through a storage of their own whose reads of single pages come out
  // of large blocks: the check and both cursor walks go through every page of the index.
  ReadAheadFileSystem readAhead(fs);
  std::unique_ptr<Storage> own = initStorage(readAhead);
  Storage& s = own->cache ? *own : store.storage;

  RecordBuffer header{};
  FileHandle h = kNoHandle;
  IoCode code = fs.open(file.dataName, OpenMode::readOnly, h);
  std::size_t done = 0;
  if (code == 0) {
    code = fs.read(h, 0, header.data(), header.size(), done);
    fs.close(h);
  }
  if (code != 0) {
    out.findings.push_back("Termindatei: " + ioErrorText(code));
    return out;
  }
  switch (detectFormat(std::string_view(reinterpret_cast<const char*>(header.data()), done))) {
    case FileFormat::format200:
      break;
    case FileFormat::format100:
      out.findings.push_back("Termindatei im Format 1.00 (wird beim \xD6" "ffnen angepa\xDFt)");
      return out;
    case FileFormat::invalid:
      // The file is the one the check was asked for: the finding needs no name.
      out.findings.push_back("Keine g\xFCltige Termindatei");
      return out;
  }
  file.settings = decodeSettings(header.data() + kSettingsOffset);
  FileTime dataTime = 0, indexTime = 0;
  if (fs.modificationTime(file.dataName, dataTime) == 0 && fs.modificationTime(file.indexName, indexTime) == 0 &&
      dataTime != indexTime)
    out.remarks.push_back("Indexdatei ist nicht auf dem Stand der Termindatei (wird beim \xD6" "ffnen neu aufgebaut)");

  SettingsBlock block = encodeSettings(file.settings);
  installSettingsBlock(s, block.data(), block.size());
  openRecordFile(s, file.data, file.dataName, static_cast<int>(kAppointmentRecordSize));
  if (!s.status.noError) {
    out.findings.push_back("Termindatei: " + ioErrorText(s.status.code));
    abandonRecordFile(s, file.data);
    return out;
  }
  openIndexFile(s, file.index, file.indexName, static_cast<int>(kAppointmentKeyLength), true);
  if (!s.status.noError) {
    out.findings.push_back("Indexdatei: " + ioErrorText(s.status.code));
    abandonIndex(s, file.index);
    abandonRecordFile(s, file.data);
    return out;
  }
  checkOpenPair(s, file, out, fs.readsFromSeveralThreads());
  abandonIndex(s, file.index);
  abandonRecordFile(s, file.data);
  return out;
}

}  // namespace q4
