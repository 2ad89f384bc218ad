// Fuzz target of the record file and B-tree index pair: a data file and an index built from
// the input are opened in the in-memory file system and driven by a sequence of operations
// taken from the rest of the input (insert, remove, find, the cursor steps, record writes and
// frees, closing and reopening), then the structural check runs over both. Nothing may crash
// or hang whatever the files hold; and a pair that passes the check at the opening must still
// pass it after every sequence of operations, without an I/O error on the way, and every
// answer of the index must be the answer of an ordered set of its entries kept beside it.
//
// Input: flags (bit 0 duplicates, bits 1..3 key length 0..6, bit 4 start from a fresh pair
// instead of the files), the data file and the index file as blocks with a 16-bit length,
// then operations of 10 bytes each.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
const FilePath kDataName = FilePath::fromNative("/F.TQ4");
const FilePath kIndexName = FilePath::fromNative("/F.TDX");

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

// The entries of a sound index as an ordered set, with the cursor the operations leave.
class Model {
 public:
  using Entry = std::pair<std::string, std::int32_t>;

  Model(bool duplicates, int keyLength) : duplicates_(duplicates), keyLength_(keyLength) {}

  void load(Storage& s, BTreeIndex& index) {
    index.pathDepth = 0;
    std::int32_t rec = 0;
    std::string key;
    for (;;) {
      stepForward(s, index, rec, key);
      if (s.status.failed() || !s.status.succeeded) break;
      entries_.insert({key, rec});
    }
    index.pathDepth = 0;
  }
  std::string shortened(const std::string& key) const { return key.substr(0, keyLength_); }

  bool insert(const std::string& key, std::int32_t rec) {
    clearCursor();
    if (!duplicates_ && firstOf(key) != entries_.end()) return false;
    return entries_.insert({key, rec}).second;
  }
  std::optional<std::int32_t> remove(const std::string& key, std::int32_t rec) {
    clearCursor();
    auto it = duplicates_ ? entries_.find({key, rec}) : firstOf(key);
    if (it == entries_.end()) return std::nullopt;
    std::int32_t removed = it->second;
    entries_.erase(it);
    return removed;
  }
  std::optional<Entry> findExact(const std::string& key) { return found(firstOf(key)); }
  std::optional<Entry> findAtLeast(const std::string& key) {
    return found(entries_.lower_bound({key, std::numeric_limits<std::int32_t>::min()}));
  }
  // The entry a step reaches; none past either end. Only meaningful while cursorKnown().
  std::optional<Entry> step(bool forward) {
    auto it = cursor_;
    if (!onEntry_) it = forward ? entries_.begin() : (entries_.empty() ? entries_.end() : std::prev(entries_.end()));
    else if (forward) ++it;
    else it = it == entries_.begin() ? entries_.end() : std::prev(it);
    return found(it);
  }
  bool cursorKnown() const { return cursorKnown_; }
  void forgetCursor() { cursorKnown_ = false; }
  void clearCursor() {
    onEntry_ = false;
    cursorKnown_ = true;
  }
  const std::set<Entry>& entries() const { return entries_; }

 private:
  std::set<Entry>::iterator firstOf(const std::string& key) {
    auto it = entries_.lower_bound({key, std::numeric_limits<std::int32_t>::min()});
    return it != entries_.end() && it->first == key ? it : entries_.end();
  }
  std::optional<Entry> found(std::set<Entry>::iterator it) {
    onEntry_ = it != entries_.end();
    if (onEntry_) cursor_ = it;
    return onEntry_ ? std::optional<Entry>(*it) : std::nullopt;
  }

  bool duplicates_;
  int keyLength_;
  std::set<Entry> entries_;
  std::set<Entry>::iterator cursor_;
  bool onEntry_ = false;
  bool cursorKnown_ = true;
};

std::string shownKey(const std::string& key) {
  std::string out;
  for (unsigned char c : key) out += "0123456789ABCDEF"[c >> 4], out += "0123456789ABCDEF"[c & 15];
  return out;
}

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
  auto storage = initStorage(fs);
  Storage& s = *storage;
  Pair pair{s, {}, {}, keyLength, duplicates};
  if (flags & 0x10) {
    // A fresh pair instead of the images: the operations alone shape the tree.
    createRecordFile(s, pair.data, kDataName, kDataRecordSize);
    createIndexFile(s, pair.index, kIndexName, keyLength, duplicates);
    pair.close();
  } else {
    fs.putFile(kDataName.native(), dataImage);
    fs.putFile(kIndexName.native(), indexImage);
  }
  if (!pair.open()) return 0;

  // Only a pair that passes the check is held to the invariant.
  const bool sound = pair.sound();
  bool ioError = false;
  auto note = [&] {
    if (s.status.failed()) ioError = true;
  };
  // Q4_FUZZ_VERBOSE=1 tells what an input did, for looking at seeds and findings.
  static const bool verbose = std::getenv("Q4_FUZZ_VERBOSE") != nullptr;
  if (verbose) std::fprintf(stderr, "pair opened, %s\n", sound ? "sound" : "damaged");
  Model model(duplicates, keyLength);
  if (sound) model.load(s, pair.index);
  // Held to the model while nothing has failed.
  auto checked = [&] { return sound && !ioError; };
  auto expect = [&](const char* what, const std::optional<Model::Entry>& want, std::int32_t rec,
                    const std::string& key) {
    if (!checked()) return;
    bool got = s.status.succeeded;
    if (got != want.has_value() || (got && (rec != want->second || key != want->first)))
      fuzz::fail(std::string(what) + " answered " + (got ? shownKey(key) + "/" + std::to_string(rec) : "nothing") +
                 ", the model " + (want ? shownKey(want->first) + "/" + std::to_string(want->second) : "nothing"));
  };

  // One insertion and one removal, each against the model.
  auto insertOne = [&](const std::string& key, std::int32_t rec) {
    const std::string k = model.shortened(key);
    std::string asked = key;
    insertKey(s, pair.index, rec, asked);
    note();
    bool want = model.insert(k, rec);
    if (checked() && s.status.succeeded != want)
      fuzz::fail("insertKey " + shownKey(k) + "/" + std::to_string(rec) + " answered " +
                 std::to_string(s.status.succeeded));
  };
  auto removeOne = [&](const std::string& key, std::int32_t rec) {
    const std::string k = model.shortened(key);
    std::string asked = key;
    std::int32_t removed = rec;
    removeKey(s, pair.index, removed, asked);
    note();
    std::optional<std::int32_t> want = model.remove(k, rec);
    expect("removeKey", want ? std::optional<Model::Entry>({k, *want}) : std::nullopt, removed, k);
  };

  std::vector<std::uint8_t> record(kDataRecordSize);
  for (int step = 0; step < 200 && in.left() >= 10; ++step) {
    std::uint8_t op = in.byte();
    std::uint8_t keySize = in.byte();
    std::string keyBytes = in.bytes(6);
    std::int32_t number = in.u16();
    std::string key = keyBytes.substr(0, keySize % 8);
    switch (op % 12) {
      case 0: insertOne(key, number); break;
      case 1: removeOne(key, number); break;
      case 2:
      case 3: {
        const std::string k = model.shortened(key);
        if (op % 12 == 2) findExact(s, pair.index, number, key);
        else findAtLeast(s, pair.index, number, key);
        note();
        std::optional<Model::Entry> want = op % 12 == 2 ? model.findExact(k) : model.findAtLeast(k);
        expect(op % 12 == 2 ? "findExact" : "findAtLeast", want, number, key);
        if (!s.status.succeeded) model.forgetCursor();  // a failed search leaves no defined position
        break;
      }
      case 4:
      case 5:
        for (int i = 0; i <= (keySize & 15); ++i) {
          const bool forward = op % 12 == 4;
          if (forward) stepForward(s, pair.index, number, key);
          else stepBackward(s, pair.index, number, key);
          note();
          if (model.cursorKnown()) {
            std::optional<Model::Entry> want = model.step(forward);
            expect(forward ? "stepForward" : "stepBackward", want, number, key);
          } else if (!s.status.succeeded) {
            model.clearCursor();  // past an end there is no position
          }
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
        if (op % 12 == 8 && live) {
          freeRecord(s, pair.data, n);
          note();
        }
        break;
      }
      case 10:
      case 11:
        // Runs of neighbouring keys, so that pages fill, split, underflow and merge.
        for (int i = 0; i < 8 * ((keySize & 15) + 1); ++i) {
          std::string k = model.shortened(key);
          if (!k.empty()) k.back() = static_cast<char>(static_cast<std::uint8_t>(k.back()) + i);
          std::int32_t rec = number + i % 3;
          if (op % 12 == 10) insertOne(k, rec);
          else removeOne(k, rec);
        }
        break;
      case 9:
        pair.close();
        if (s.status.failed()) ioError = true;
        if (!pair.open()) {
          if (sound) fuzz::fail("a sound pair could not be opened again");
          return 0;
        }
        model.clearCursor();
        break;
    }
  }

  if (sound) {
    if (ioError) fuzz::fail("an operation on a sound pair failed with code " + std::to_string(s.status.code));
    StorageCheck d = checkRecordFile(s, pair.data);
    StorageCheck x = checkIndexFile(s, pair.index);
    if (!d.ok() || !x.ok()) fuzz::fail("a sound pair was damaged: " + describe(d) + describe(x));
    Model now(duplicates, keyLength);
    now.load(s, pair.index);
    if (verbose) std::fprintf(stderr, "%zu entries, %d levels\n", now.entries().size(), x.height);
    if (now.entries() != model.entries())
      fuzz::fail("the index holds " + std::to_string(now.entries().size()) + " entries, the model " +
                 std::to_string(model.entries().size()));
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
