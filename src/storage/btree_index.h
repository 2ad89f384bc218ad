// B-tree index files: short binary keys (a length-prefixed string of up to 6 bytes) mapped to
// record numbers of a data file, optionally with duplicate keys (then ordered by record
// number). The file is a RecordFile whose records are pages of at most 92 items (order 46);
// the root page number lives in the header's rootOrSpare word. Pages go through the shared
// PageCache and reach the disk when their cache slot is reused or the index is closed.
//
// Keys are passed by reference: every operation first shortens a longer key to the index's
// key length in the caller's variable, and the cursor operations overwrite it with the key
// they found. Every operation reports through Storage::status; `succeeded` is the result of
// a search. A successful search or step leaves a current position on the entry it returned;
// insertKey and removeKey clear it. A step past either end answers `succeeded` = false and
// clears the position, so the next step starts again from the first (last) entry.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "storage/record_file.h"

namespace q4 {

struct PathEntry {
  std::int32_t page = 0;
  std::int32_t index = 0;  // item within the page, 0 = left of the first item
};

constexpr int kMaxTreeHeight = 4;

struct BTreeIndex {
  BTreeIndex() = default;
  // The page cache knows an open index by its address.
  BTreeIndex(const BTreeIndex&) = delete;
  BTreeIndex& operator=(const BTreeIndex&) = delete;

  RecordFile file;
  bool allowDuplicates = false;
  std::uint8_t keyLength = 0;
  std::int32_t root = 0;  // 0 = empty
  std::int32_t pathDepth = 0;
  std::array<PathEntry, kMaxTreeHeight> path{};
  std::uint32_t cacheId = 0;  // owner identity of its pages in the cache, 0 = not open

  bool isOpen() const { return file.isOpen(); }
};

// 1002 for key lengths above 6 (after the file was created).
void createIndexFile(Storage& s, BTreeIndex& index, const FilePath& name, int keyLength,
                     bool allowDuplicates);
// 1004 when the page size of `keyLength` differs from the stored record size.
void openIndexFile(Storage& s, BTreeIndex& index, const FilePath& name, int keyLength,
                   bool allowDuplicates);
// Writes back and drops the index's cached pages, stores the root, closes. After a failed
// write the index stays open and the call can be repeated.
void closeIndexFile(Storage& s, BTreeIndex& index);
void removeIndexFile(Storage& s, BTreeIndex& index);
// Lets go of an index whose closing failed and was given up: its cached pages are dropped
// unwritten and the handle is released. The status is not changed.
void discardIndexFile(Storage& s, BTreeIndex& index);

// Fills an empty, freshly created index from `count` entries given in index order: entry(i,
// item) writes entry i as a 15-byte item image (record number, 0, the key's length byte and
// bytes; see makeItem). Every page is written once, about nine tenths full. `succeeded` when
// built; after a failure the index is empty again, so that the call can be repeated.
using BuildSource = std::function<void(std::size_t i, std::uint8_t* item)>;
void buildIndex(Storage& s, BTreeIndex& index, std::size_t count, const BuildSource& entry);

// `succeeded` = false when the entry (with duplicates: key and record number) exists already.
void insertKey(Storage& s, BTreeIndex& index, std::int32_t recordNumber, std::string& key);
// With duplicates the entry (key, recordNumber) is removed, else the key's entry; answers the
// removed entry's record number. `succeeded` = false when absent.
void removeKey(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key);
// With duplicates the first of the equal keys.
void findExact(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key);
// The first entry whose key is at least `key`.
void findAtLeast(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key);
// The entry after the current position; from no position the first entry.
void stepForward(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key);
// Steps forward as repeated stepForward calls would, handing each entry (its record number and
// its key as a length byte followed by the bytes) to `visit` until that answers false: the
// position then rests on that entry and `succeeded` is true. Past the end the position is
// cleared and `succeeded` is false, as for stepForward. The entries of a leaf are handed over
// straight from its cached page; `visit` must not use the storage.
using EntryVisitor = std::function<bool(std::int32_t recordNumber, const std::uint8_t* key)>;
void stepForwardWhile(Storage& s, BTreeIndex& index, const EntryVisitor& visit);
// The same backwards, as repeated stepBackward calls would.
void stepBackwardWhile(Storage& s, BTreeIndex& index, const EntryVisitor& visit);
// The entry before the current position; from no position the last entry.
void stepBackward(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key);

}  // namespace q4
