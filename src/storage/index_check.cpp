#include "storage/index_check.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "storage/index_page.h"
#include "storage/page_cache.h"

namespace q4 {

namespace {

std::string str(long v) { return std::to_string(v); }

// Reads `size` bytes of record n straight from the file; false (with a finding) on failure.
bool readRaw(Storage& s, RecordFile& file, std::int32_t n, std::uint8_t* out, std::size_t size,
             StorageCheck& check) {
  std::size_t done = 0;
  IoCode c = s.fs.read(file.handle, static_cast<std::uint64_t>(n) * file.recordSize, out, size, done);
  if (c == 0 && done < size) c = kReadNothing;
  if (c != 0) {
    check.findings.push_back("Lesefehler " + str(c) + " bei Satz " + str(n));
    return false;
  }
  return true;
}

void checkHeaderAndChain(Storage& s, RecordFile& file, StorageCheck& check,
                         std::set<std::int32_t>& freeSet) {
  check.records = file.recordCount;
  std::vector<std::uint8_t> header(file.recordSize);
  if (file.recordSize < kHeaderOwnBytes || !readRaw(s, file, 0, header.data(), header.size(), check))
    return;
  if (getU16(header.data() + kHeaderRecordSize) != file.recordSize)
    check.findings.push_back("Kopfsatz: Satzl\xE4nge " + str(getU16(header.data() + kHeaderRecordSize)) +
                             " statt " + str(file.recordSize));
  if (header.size() >= kHeaderSignature + 1 + kFileSignature.size() &&
      (header[kHeaderSignature] != kFileSignature.size() ||
       std::memcmp(header.data() + kHeaderSignature + 1, kFileSignature.data(), kFileSignature.size()) != 0))
    check.findings.push_back("Kopfsatz: Signatur fehlt oder ist falsch");
  std::uint64_t size = 0;
  if (s.fs.fileSize(file.handle, size) == 0 && size % file.recordSize != 0)
    check.findings.push_back("Dateil\xE4nge ist kein Vielfaches der Satzl\xE4nge");

  std::int32_t n = file.freeHead;
  while (n != -1) {
    if (n < 1 || n >= file.recordCount) {
      check.findings.push_back("Freiliste: Satz " + str(n) + " liegt au\xDF" "erhalb der Datei");
      break;
    }
    if (!freeSet.insert(n).second) {
      check.findings.push_back("Freiliste: Satz " + str(n) + " kommt zweimal vor");
      break;
    }
    std::uint8_t link[4];
    if (!readRaw(s, file, n, link, sizeof link, check)) break;
    n = getI32(link);
  }
  check.freeRecords = static_cast<std::int32_t>(freeSet.size());
  if (check.freeRecords != file.freeCount)
    check.findings.push_back("Freiliste: " + str(check.freeRecords) + " S\xE4tze, gez\xE4hlt sind " +
                             str(file.freeCount));
}

class TreeCheck {
 public:
  TreeCheck(Storage& s, BTreeIndex& index, StorageCheck& check, const std::set<std::int32_t>& freeSet)
      : s_(s), ix_(index), check_(check), free_(freeSet) {}

  void run() {
    if (ix_.root != 0) {
      std::uint8_t none[kItemBytes] = {};
      walk(ix_.root, 1, none, false, none, false);
      check_.height = leafDepth_;
    }
    // Also for an empty tree: every page there must be free.
    std::int32_t unaccounted = ix_.file.recordCount - 1 - check_.pages - check_.freeRecords;
    if (unaccounted != 0)
      check_.findings.push_back(str(unaccounted) + " Indexseiten weder im Baum noch in der Freiliste");
  }

 private:
  // The page in wide form: the cached copy if there is one, else from the file.
  bool fetch(std::int32_t page, std::vector<std::uint8_t>& wide) {
    wide.assign(kPageBytes, 0);
    int slot = s_.cache ? s_.cache->find(ix_.cacheId, page) : -1;
    if (slot >= 0) {
      std::memcpy(wide.data(), s_.cache->slot(slot).page.data(), kPageBytes);
      return true;
    }
    narrow_.resize(ix_.file.recordSize);
    if (!readRaw(s_, ix_.file, page, narrow_.data(), narrow_.size(), check_)) return false;
    unpackPage(narrow_.data(), wide.data(), ix_.keyLength);
    return true;
  }

  // `lower`/`upper` are item images bounding the subtree (when the flags are set).
  void walk(std::int32_t page, int depth, const std::uint8_t* lower, bool hasLower,
            const std::uint8_t* upper, bool hasUpper) {
    auto name = [page] { return "Indexseite " + str(page); };
    if (depth > kMaxTreeHeight) {
      if (!tooDeep_) check_.findings.push_back("Baum tiefer als 4 Ebenen");
      tooDeep_ = true;
      return;
    }
    if (page < 1 || page >= ix_.file.recordCount || page > kMaxPageNumber) {
      check_.findings.push_back(name() + " liegt au\xDF" "erhalb der Datei");
      return;
    }
    if (seen_.size() <= static_cast<std::size_t>(page)) seen_.resize(static_cast<std::size_t>(page) + 1);
    if (seen_[static_cast<std::size_t>(page)]) {
      check_.findings.push_back(name() + " kommt im Baum mehrfach vor");
      return;
    }
    seen_[static_cast<std::size_t>(page)] = true;
    if (!free_.empty() && free_.count(page)) check_.findings.push_back(name() + " ist zugleich in der Freiliste");
    ++check_.pages;
    // A leaf's page is read into the one buffer kept for them; an inner page's into its own,
    // as its children are walked while it is still needed.
    std::vector<std::uint8_t> inner;
    std::vector<std::uint8_t>& bytes = depth < leafDepth_ || leafDepth_ == 0 ? inner : leafPage_;
    if (!fetch(page, bytes)) return;
    PageView v(bytes.data());
    int n = bytes[0];
    int least = depth == 1 ? 1 : kOrder;
    if (n < least || n > kPageCapacity) {
      check_.findings.push_back(name() + ": " + str(n) + " Eintr\xE4ge (erlaubt " + str(least) + " bis 92)");
      if (n > kPageCapacity || n == 0) return;
    }
    check_.entries += n;
    bool leaf = v.leftChild() == 0;
    for (int i = 1; i <= n; ++i) {
      if ((v.rightChild(i) == 0) != leaf) {
        check_.findings.push_back(name() + ": Blatt und Zweig vermischt");
        break;
      }
    }
    auto before = [&](const std::uint8_t* a, const std::uint8_t* b) {
      return compareEntries(a + 8, getI32(a), b + 8, getI32(b), ix_.allowDuplicates) < 0;
    };
    bool ordered = true;
    for (int i = 1; i <= n && ordered; ++i) {
      const std::uint8_t* it = v.item(i);
      if (it[8] > ix_.keyLength) ordered = false;
      if (i > 1 && !before(v.item(i - 1), it)) ordered = false;
      if (hasLower && !before(lower, it)) ordered = false;
      if (hasUpper && !before(it, upper)) ordered = false;
    }
    if (!ordered) check_.findings.push_back(name() + ": Schl\xFCssel nicht in aufsteigender Folge");
    if (leaf) {
      if (leafDepth_ == 0) leafDepth_ = depth;
      if (leafDepth_ != depth && !unevenReported_) {
        check_.findings.push_back("Bl\xE4tter in verschiedener Tiefe");
        unevenReported_ = true;
      }
      return;
    }
    // A copy where the buffer is the leaves' one (a tree whose leaves lie at several depths).
    std::vector<std::uint8_t> items;
    if (&bytes == &leafPage_) items = bytes;
    PageView w(&bytes == &leafPage_ ? items.data() : bytes.data());
    for (int i = 0; i <= n; ++i) {
      const std::uint8_t* lo = i == 0 ? lower : w.item(i);
      bool hasLo = i == 0 ? hasLower : true;
      const std::uint8_t* hi = i == n ? upper : w.item(i + 1);
      bool hasHi = i == n ? hasUpper : true;
      walk(w.childAt(i), depth + 1, lo, hasLo, hi, hasHi);
    }
  }

  Storage& s_;
  BTreeIndex& ix_;
  StorageCheck& check_;
  const std::set<std::int32_t>& free_;
  std::vector<bool> seen_;  // by page number
  std::vector<std::uint8_t> narrow_, leafPage_;
  int leafDepth_ = 0;
  bool tooDeep_ = false;
  bool unevenReported_ = false;
};

// One cursor walk over every entry, in order, with its findings; true when it ran forwards.
void walkOnce(Storage& s, BTreeIndex& index, int direction, const StorageCheck& check, const EntryVisitor& alsoForward,
              std::vector<std::string>& findings) {
  const char* name = direction == 0 ? "Vorw\xE4rtslauf" : "R\xFC" "ckw\xE4rtslauf";
  index.pathDepth = 0;
  std::int32_t seen = 0;
  bool ordered = true;
  // The key before: its length, then its bytes, and as a number when it is a full key (read
  // back whole, as it was stored: the bytes just stored are not read back piecemeal).
  std::uint8_t prevKey[1 + kMaxKeyLength] = {};
  std::uint64_t prevNumber = 0;
  std::int32_t prevRec = 0;
  std::int32_t limit = check.entries + 1;
  const EntryVisitor visit = [&](std::int32_t rec, const std::uint8_t* item) {
    const std::size_t length = std::min<std::size_t>(item[0], kMaxKeyLength);
    const std::uint64_t number = length == kMaxKeyLength ? fullKeyNumber(item) : 0;
    if (seen > 0) {
      int c = length == kMaxKeyLength && prevKey[0] == kMaxKeyLength
                  ? (number == prevNumber ? 0 : (number < prevNumber ? -1 : 1))
                  : compareKeys(item, prevKey);
      if (c == 0 && index.allowDuplicates) c = rec < prevRec ? -1 : (rec > prevRec ? 1 : 0);
      if (direction == 1) c = -c;
      if (c <= 0) ordered = false;
    }
    std::memcpy(prevKey, item, sizeof prevKey);  // an item's key field has room for the longest
    prevKey[0] = static_cast<std::uint8_t>(length);
    prevNumber = number;
    prevRec = rec;
    const bool more = direction != 0 || !alsoForward || alsoForward(rec, item);
    return ++seen <= limit && more;
  };
  if (direction == 0)
    stepForwardWhile(s, index, visit);
  else
    stepBackwardWhile(s, index, visit);
  if (!s.status.noError) findings.push_back(std::string(name) + ": E/A-Fehler " + str(s.status.code));
  if (!ordered) findings.push_back(std::string(name) + ": Reihenfolge verletzt");
  if (seen != check.entries)
    findings.push_back(std::string(name) + ": " + str(seen) + " Eintr\xE4ge statt " + str(check.entries));
}

// Both cursor walks must see exactly the entries of the tree, in order. With `beside`, the
// backward walk runs there, in a thread of its own, over the same file.
void checkWalks(Storage& s, BTreeIndex& index, StorageCheck& check, const EntryVisitor& alsoForward,
                Storage* beside) {
  std::int32_t savedDepth = index.pathDepth;
  auto savedPath = index.path;
  StorageStatus savedStatus = s.status;
  std::vector<std::string> backwardFindings;
  if (beside && beside->cache) {
    // The same tree as read from the file, under an identity of the other storage's cache.
    BTreeIndex twin;
    twin.file = index.file;
    twin.allowDuplicates = index.allowDuplicates;
    twin.keyLength = index.keyLength;
    twin.root = index.root;
    twin.cacheId = beside->nextIndexId++;
    beside->cache->attach(twin);
    {
      std::jthread backward([&] { walkOnce(*beside, twin, 1, check, nullptr, backwardFindings); });
      walkOnce(s, index, 0, check, alsoForward, check.findings);
      check.forwardWalked = true;
    }
    page_cache::dropIndex(*beside, twin);
    beside->cache->detach(twin);
  } else {
    walkOnce(s, index, 0, check, alsoForward, check.findings);
    check.forwardWalked = true;
    s.status = savedStatus;
    walkOnce(s, index, 1, check, nullptr, backwardFindings);
  }
  check.findings.insert(check.findings.end(), backwardFindings.begin(), backwardFindings.end());
  index.pathDepth = savedDepth;
  index.path = savedPath;
  s.status = savedStatus;
}

// Header and chain of an open file; answers false (with a finding) for a closed one.
bool checkFile(Storage& s, RecordFile& file, StorageCheck& check, std::set<std::int32_t>& freeSet) {
  if (!file.isOpen()) {
    check.findings.push_back("Datei ist nicht ge\xF6" "ffnet");
    return false;
  }
  checkHeaderAndChain(s, file, check, freeSet);
  return true;
}

}  // namespace

StorageCheck checkRecordFile(Storage& s, RecordFile& file) {
  StorageCheck check;
  std::set<std::int32_t> freeSet;
  checkFile(s, file, check, freeSet);
  return check;
}

StorageCheck checkIndexFile(Storage& s, BTreeIndex& index, const EntryVisitor& alsoForward, Storage* beside) {
  StorageCheck check;
  std::set<std::int32_t> freeSet;
  if (!checkFile(s, index.file, check, freeSet)) return check;
  std::size_t before = check.findings.size();
  TreeCheck(s, index, check, freeSet).run();
  // The walks are only meaningful on a tree whose pages all hang together.
  if (check.findings.size() == before) checkWalks(s, index, check, alsoForward, beside);
  return check;
}

}  // namespace q4
