// The structural check of record files and B-tree indexes, for `q4 pruefe` and the tests:
// the header (signature, record size, file length), the free chain (links inside the file, no
// loops, its length against freeCount) and for an index the tree itself (page numbers, no page
// twice or also free, keys ascending within and across pages, 46..92 items outside the root,
// all leaves at one depth, every page either in the tree or free) and both walks of the cursor
// reaching every entry in order. Findings are German texts; the counts say what was seen.
//
// The check reads pages from the cache where they are held (they may be newer than the disk)
// and from the file otherwise, without taking cache slots or touching the scratch buffer; only
// the two walks go through the cursor. The index's current position is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/btree_index.h"
#include "storage/record_file.h"

namespace q4 {

struct StorageCheck {
  std::vector<std::string> findings;
  std::int32_t records = 0;      // records in the file, header included
  std::int32_t freeRecords = 0;  // records counted along the free chain
  std::int32_t pages = 0;        // index pages reachable from the root
  std::int32_t entries = 0;      // index entries reachable from the root
  int height = 0;                // levels of the tree, 0 = empty
  bool forwardWalked = false;    // the forward walk ran and showed its entries to `alsoForward`

  bool ok() const { return findings.empty(); }
};

// Header and free chain of an open record file.
StorageCheck checkRecordFile(Storage& s, RecordFile& file);
// Header, free chain and tree of an open index. `alsoForward` (when given) sees every entry of
// the forward walk, so that a caller checking the entries needs no walk of its own; that walk
// runs only on a sound tree (forwardWalked says whether it ran). Given `beside` (a storage of
// its own over a file system that several threads may read, for an index none of whose pages
// are changed in the cache), the backward walk runs there beside the forward one.
StorageCheck checkIndexFile(Storage& s, BTreeIndex& index, const EntryVisitor& alsoForward = nullptr,
                            Storage* beside = nullptr);

}  // namespace q4
