// Fuzz target of the record file and B-tree index pair: a data file and an index built from
// the input are opened in the in-memory file system and driven by a sequence of operations
// taken from the rest of the input (insert, remove, find, the cursor steps, record writes and
// frees, closing and reopening), then the structural check runs over both. Nothing may crash
// or hang whatever the files hold; and a pair that passes the check at the opening must still
// pass it after every sequence of operations, without an I/O error on the way.
//
// Input: flags (bit 0 duplicates, bits 1..3 key length 0..6), the data file and the index
// file as blocks with a 16-bit length, then operations of 10 bytes each.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fake_file_system.h"
#include "fuzz_support.h"
#include "storage/btree_index.h"
#include "storage/index_check.h"
#include "storage/record_file.h"
#include "storage/storage.h"

using namespace q4;

namespace {

constexpr int kDataRecordSize = 312;
const std::string kDataName = "/F.TQ4";
const std::string kIndexName = "/F.TDX";

std::string describe(const StorageCheck& c) {
  std::string out;
  for (const auto& f : c.findings) out += f + "; ";
  return out;
}

struct Pair {
  Storage& s;
  RecordFile data;
  BTreeIndex index;
  int keyLength;
  bool duplicates;

  bool open() {
    openRecordFile(s, data, kDataName, kDataRecordSize);
    if (s.status.failed()) return false;
    openIndexFile(s, index, kIndexName, keyLength, duplicates);
    if (s.status.failed()) {
      closeRecordFile(s, data);
      if (data.isOpen()) discardRecordFile(s, data);
      return false;
    }
    return true;
  }
  void close() {
    closeIndexFile(s, index);
    if (index.isOpen()) discardIndexFile(s, index);
    closeRecordFile(s, data);
    if (data.isOpen()) discardRecordFile(s, data);
  }
  bool sound() { return checkRecordFile(s, data).ok() && checkIndexFile(s, index).ok(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::Input in(bytes, size);
  std::uint8_t flags = in.byte();
  bool duplicates = flags & 1;
  int keyLength = (flags >> 1) & 7;
  if (keyLength > 6) keyLength = 6;
  std::string dataImage = in.block();
  std::string indexImage = in.block();

  testing::FakeFileSystem fs;
  fs.putFile(kDataName, dataImage);
  fs.putFile(kIndexName, indexImage);
  auto storage = initStorage(fs);
  Storage& s = *storage;
  Pair pair{s, {}, {}, keyLength, duplicates};
  if (!pair.open()) return 0;

  // Only a pair that passes the check is held to the invariant.
  const bool sound = pair.sound();
  bool ioError = false;
  auto note = [&] {
    if (s.status.failed()) ioError = true;
  };

  std::vector<std::uint8_t> record(kDataRecordSize);
  for (int step = 0; step < 200 && in.left() >= 10; ++step) {
    std::uint8_t op = in.byte();
    std::uint8_t keySize = in.byte();
    std::string keyBytes = in.bytes(6);
    std::int32_t number = in.u16();
    std::string key = keyBytes.substr(0, keySize % 8);
    switch (op % 10) {
      case 0: insertKey(s, pair.index, number, key); note(); break;
      case 1: removeKey(s, pair.index, number, key); note(); break;
      case 2: findExact(s, pair.index, number, key); note(); break;
      case 3: findAtLeast(s, pair.index, number, key); note(); break;
      case 4:
      case 5:
        for (int i = 0; i <= (keySize & 15); ++i) {
          if (op % 10 == 4) stepForward(s, pair.index, number, key);
          else stepBackward(s, pair.index, number, key);
          note();
          if (s.status.failed() || !s.status.succeeded) break;
        }
        break;
      case 6:
        std::fill(record.begin(), record.end(), static_cast<std::uint8_t>(keySize));
        std::memset(record.data(), 0, 4);  // a live record starts with 0
        writeNewRecord(s, pair.data, record.data());
        note();
        break;
      case 7:
      case 8: {
        // Records of the file only: other numbers are a caller's fault, not the file's.
        if (totalRecords(pair.data) <= 1) break;
        std::int32_t n = 1 + number % (totalRecords(pair.data) - 1);
        loadRecord(s, pair.data, n, record.data());
        note();
        bool live = s.status.noError && record[0] == 0 && record[1] == 0 && record[2] == 0 && record[3] == 0;
        if (op % 10 == 8 && live) {
          freeRecord(s, pair.data, n);
          note();
        }
        break;
      }
      case 9:
        pair.close();
        if (s.status.failed()) ioError = true;
        if (!pair.open()) {
          if (sound) fuzz::fail("a sound pair could not be opened again");
          return 0;
        }
        break;
    }
  }

  if (sound) {
    if (ioError) fuzz::fail("an operation on a sound pair failed with code " + std::to_string(s.status.code));
    StorageCheck d = checkRecordFile(s, pair.data);
    StorageCheck x = checkIndexFile(s, pair.index);
    if (!d.ok() || !x.ok()) fuzz::fail("a sound pair was damaged: " + describe(d) + describe(x));
  } else {
    checkRecordFile(s, pair.data);
    checkIndexFile(s, pair.index);
  }
  pair.close();
  if (sound) {
    if (!pair.open()) fuzz::fail("a sound pair could not be reopened at the end");
    if (!pair.sound()) fuzz::fail("a sound pair was damaged by closing");
    pair.close();
  }
  return 0;
}
