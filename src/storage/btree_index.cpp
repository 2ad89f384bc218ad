// Opening and closing indexes, and the read-only walks: exact and lower-bound search and the
// steps of the cursor.
#include "storage/btree_index.h"

#include "storage/btree_search.h"
#include "storage/page_cache.h"

namespace q4 {

using btree_detail::PageSearch;
using btree_detail::SearchKey;
using btree_detail::searchPage;
using btree_detail::shortenKey;

namespace {

// Create and open run this before they touch the file, so a failed attempt leaves no root, cursor
// path or cache id from an earlier use.
void resetIndex(BTreeIndex& index) {
  index.file = RecordFile{};
  index.allowDuplicates = false;
  index.keyLength = 0;
  index.root = 0;
  index.pathDepth = 0;
  index.path = {};
  index.cacheId = 0;
}

bool haveCache(Storage& s) {
  if (s.cache) return true;
  s.status.setCode(kNoCacheMemory);
  s.status.succeeded = false;
  return false;
}

// Last step of create and open, reached only with a checked key length and header. The header
// field rootOrSpare carries the root between runs; closeIndexFile stores it there again. Each
// opening takes a new cache id, even for the same file.
void finishOpen(Storage& s, BTreeIndex& index, int keyLength, bool allowDuplicates) {
  index.allowDuplicates = allowDuplicates;
  index.keyLength = static_cast<std::uint8_t>(keyLength);
  index.root = index.file.rootOrSpare;
  index.pathDepth = 0;
  index.cacheId = s.nextIndexId++;
  s.cache->attach(index);
}

// Create and open need a page size before they check the key length, so a length out of range is
// clamped first: 300 counts as 255 and -5 as 0. The file is then given up with kKeyLengthTooLarge.
std::uint16_t pageSizeOf(int keyLength) {
  return pageSizeFor(keyLength < 0 ? 0 : (keyLength > 255 ? 255 : keyLength));
}

}  // namespace

void createIndexFile(Storage& s, BTreeIndex& index, const FilePath& name, int keyLength,
                     bool allowDuplicates) {
  s.status.begin();
  if (!haveCache(s)) return;
  resetIndex(index);
  if (!record_io::openFile(s, index.file, name, pageSizeOf(keyLength), true)) return;
  if (keyLength > kMaxKeyLength || keyLength < 0) {
    s.status.setCode(kKeyLengthTooLarge);
    record_io::abandonFile(s, index.file);
    return;
  }
  index.file.freeHead = -1;
  if (!record_io::writeHeader(s, index.file)) {
    record_io::abandonFile(s, index.file);
    return;
  }
  // The header takes record 0, so a count of 1 means no pages yet, which buildIndex demands of a
  // fresh index. Page number 0 is thereby free to mean "no page" in roots and child links.
  index.file.recordCount = 1;
  finishOpen(s, index, keyLength, allowDuplicates);
}

void openIndexFile(Storage& s, BTreeIndex& index, const FilePath& name, int keyLength,
                   bool allowDuplicates) {
  s.status.begin();
  if (!haveCache(s)) return;
  resetIndex(index);
  std::uint16_t pageSize = pageSizeOf(keyLength);
  if (!record_io::openFile(s, index.file, name, pageSize, false)) return;
  if (keyLength > kMaxKeyLength || keyLength < 0) {
    s.status.setCode(kKeyLengthTooLarge);
    record_io::abandonFile(s, index.file);
    return;
  }
  if (!record_io::readHeader(s, index.file)) {
    record_io::abandonFile(s, index.file);
    return;
  }
  // A different size in the header means the index was made for another key length; its pages
  // would be read at the wrong offsets.
  if (index.file.recordSize != pageSize) {
    s.status.setCode(kPageSizeMismatch);
    record_io::abandonFile(s, index.file);
    return;
  }
  finishOpen(s, index, keyLength, allowDuplicates);
}

void closeIndexFile(Storage& s, BTreeIndex& index) {
  s.status.begin();
  if (!index.isOpen() || !s.cache) return;
  // Pages are written before the header that names the root, so a stored root does not refer to a
  // page held only in the cache. If this fails, the index stays open and attached, and the close
  // can be repeated.
  if (!page_cache::flushIndex(s, index)) return;
  index.file.rootOrSpare = index.root;
  closeRecordFile(s, index.file);
  if (index.isOpen()) return;  // the header write failed; a retry finds the pages written
  s.cache->detach(index);
  index.cacheId = 0;
  index.pathDepth = 0;
}

void removeIndexFile(Storage& s, BTreeIndex& index) {
  closeIndexFile(s, index);
  // A failed close keeps the file, since its index may still be open.
  if (s.status.failed()) return;
  IoCode c = s.fs.remove(index.file.name);
  if (c != 0) s.status.setCode(c);
}

// Gives the index up without flushing its pages or storing the root, unlike closeIndexFile. The
// pages are dropped while the index is still attached.
void discardIndexFile(Storage& s, BTreeIndex& index) {
  if (!index.isOpen()) return;
  if (s.cache) {
    page_cache::dropIndex(s, index);
    s.cache->detach(index);
  }
  record_io::abandonFile(s, index.file);
  index.cacheId = 0;
  index.pathDepth = 0;
}

namespace {

// The descent shared by findExact and findAtLeast. Without a hit the path is left on the
// greatest entry below the key, or nowhere.
bool findKey(Storage& s, BTreeIndex& index, const std::string& key, std::int32_t& recordNumber) {
  SearchKey sk(key);
  s.status.succeeded = false;
  index.pathDepth = 0;
  std::int32_t page = index.root;
  bool found = false;
  while (page != 0 && !found) {
    if (index.pathDepth == kMaxTreeHeight) {  // only a damaged file is this deep
      s.status.setCode(kReadNothing);
      index.pathDepth = 0;
      return false;
    }
    CacheSlot* c = page_cache::getPage(s, index, page);
    if (!c) {
      index.pathDepth = 0;
      return false;
    }
    PageView v = c->view();
    PageSearch ps = searchPage(v, sk, 0, index.allowDuplicates);
    if (ps.found()) {
      recordNumber = v.recordNumber(ps.k);
      ps.r = ps.k;
      found = true;
    }
    // The stored index is the last item below the key, or the hit itself; 0 means the key lies
    // before the first item and the descent takes the left child.
    index.path[static_cast<std::size_t>(index.pathDepth++)] = {page, ps.r};
    page = v.childAt(ps.r);
  }
  if (!found && index.pathDepth > 0) {
    // An index of 0 has no item to rest on, so the entry below the key is the one an ancestor left
    // behind. A path of page 7 item 2, then page 12 item 0, shrinks to page 7 item 2. If the root
    // is at 0 too, nothing is smaller and the path becomes empty.
    while (index.pathDepth > 1 && index.path[static_cast<std::size_t>(index.pathDepth - 1)].index == 0)
      --index.pathDepth;
    if (index.path[0].index == 0 && index.pathDepth == 1) index.pathDepth = 0;
  }
  s.status.succeeded = found;
  return found;
}

PathEntry& last(BTreeIndex& index) { return index.path[static_cast<std::size_t>(index.pathDepth - 1)]; }

// Must be asked before each push onto the path, which has room for kMaxTreeHeight entries. It also
// ends a descent through child links that run in a circle.
bool descendOverflow(Storage& s, BTreeIndex& index) {
  if (index.pathDepth < kMaxTreeHeight) return false;
  s.status.setCode(kReadNothing);
  index.pathDepth = 0;
  s.status.succeeded = false;
  return true;
}

// The next entry is the leftmost one below the current item's right child or, where there is no
// child, the next item on this page or on the nearest ancestor with items left. An empty path
// stands before the first entry, so the step then starts at the root.
void stepForwardImpl(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key) {
  s.status.succeeded = false;
  std::int32_t page = index.root;
  if (index.pathDepth != 0) {
    CacheSlot* c = page_cache::getPage(s, index, last(index).page);
    if (!c) return;
    page = c->view().childAt(last(index).index);
  }
  while (page != 0) {
    if (descendOverflow(s, index)) return;
    // Index 0 stands before the page's first item; the increment further down moves onto item 1.
    index.path[static_cast<std::size_t>(index.pathDepth++)] = {page, 0};
    CacheSlot* c = page_cache::getPage(s, index, page);
    if (!c) return;
    page = c->view().leftChild();
  }
  if (index.pathDepth == 0) return;
  for (;;) {
    CacheSlot* c = page_cache::getPage(s, index, last(index).page);
    if (!c) return;
    PageView v = c->view();
    // A used-up page is left for its parent, whose index is the item before that child, so
    // incrementing it gives the successor. The root is never popped here; when it is used up the
    // path is emptied, and another step would begin again at the first entry.
    if (index.pathDepth > 1 && last(index).index >= v.count()) {
      --index.pathDepth;
      continue;
    }
    if (last(index).index < v.count()) {
      int i = ++last(index).index;
      recordNumber = v.recordNumber(i);
      key = v.keyString(i);
    } else {
      index.pathDepth = 0;
    }
    break;
  }
  s.status.succeeded = index.pathDepth != 0;
}

// Mirror of the forward step: the previous entry is the rightmost one in the subtree left of the
// current item. An empty path leads to the last entry of the index.
void stepBackwardImpl(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key) {
  s.status.succeeded = false;
  std::int32_t page = index.root;
  if (index.pathDepth != 0) {
    CacheSlot* c = page_cache::getPage(s, index, last(index).page);
    if (!c) return;
    // The subtree left of item i is child i - 1. From item 3 the index becomes 2 and child 2 is
    // entered; in a leaf there is no child, and item 2 is itself the answer.
    if (last(index).index > 0) --last(index).index;
    page = c->view().childAt(last(index).index);
  }
  while (page != 0) {
    if (descendOverflow(s, index)) return;
    CacheSlot* c = page_cache::getPage(s, index, page);
    if (!c) return;
    PageView v = c->view();
    index.path[static_cast<std::size_t>(index.pathDepth++)] = {page, v.count()};
    page = v.count() > 0 ? v.rightChild(v.count()) : 0;
  }
  if (index.pathDepth == 0) return;
  while (index.pathDepth > 1 && last(index).index == 0) --index.pathDepth;
  if (last(index).index > 0) {
    CacheSlot* c = page_cache::getPage(s, index, last(index).page);
    if (!c) return;
    PageView v = c->view();
    recordNumber = v.recordNumber(last(index).index);
    key = v.keyString(last(index).index);
  } else {
    index.pathDepth = 0;
  }
  s.status.succeeded = index.pathDepth != 0;
}

// Repeated steps in one direction, handing each entry to `visit`; in a leaf the neighbouring
// entries lie beside the current one and are handed over straight from the cached page (the
// step past its last, or first, entry climbs out of it).
void walkWhile(Storage& s, BTreeIndex& index, const EntryVisitor& visit, bool forward) {
  s.status.begin();
  if (!btree_detail::indexUsable(s, index)) return;
  std::int32_t recordNumber = 0;
  std::string key;
  for (;;) {
    if (forward)
      stepForwardImpl(s, index, recordNumber, key);
    else
      stepBackwardImpl(s, index, recordNumber, key);
    // Reaching the end and a failed read both stop here without success; a visitor that stops the
    // walk leaves succeeded set, with the cursor on the entry it saw last.
    if (!s.status.succeeded) return;
    // The page of that entry was fetched by the step and is still cached.
    CacheSlot* c = page_cache::getPage(s, index, last(index).page);
    if (!c) {
      s.status.succeeded = false;
      return;
    }
    PageView v = c->view();
    if (!visit(recordNumber, v.key(last(index).index))) return;
    if (v.leftChild() != 0) continue;  // an inner page: the next entry lies below
    for (;;) {
      // A reference into the path, so the cursor moves along with the visits and the next step
      // continues from the right place. The view is kept across the visits: the visitor must leave
      // this page cached and the cursor alone.
      auto& i = last(index).index;
      // In a leaf of 46 items the forward walk leaves this loop at item 46, the backward walk at
      // item 1.
      if (forward ? i >= v.count() : i <= 1) break;
      i += forward ? 1 : -1;
      if (!visit(v.recordNumber(i), v.key(i))) return;
    }
  }
}

}  // namespace

void findExact(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key) {
  s.status.begin();
  if (!btree_detail::indexUsable(s, index)) return;
  shortenKey(index, key);
  std::int32_t found = 0;
  if (findKey(s, index, key, found)) {
    recordNumber = found;
    return;
  }
  // Without duplicates a miss ends here, with the cursor on the entry below the key.
  if (s.status.failed() || !index.allowDuplicates) return;
  // The search key ranks below every equal key, so the first duplicate is the next entry.
  std::string next = key;
  stepForwardImpl(s, index, found, next);
  // The step may have landed on a greater key, which counts as a miss; recordNumber is then
  // untouched, but the cursor stays on that greater entry.
  if (s.status.succeeded && next == key) {
    recordNumber = found;
  } else {
    s.status.succeeded = false;
  }
}

void findAtLeast(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key) {
  s.status.begin();
  if (!btree_detail::indexUsable(s, index)) return;
  shortenKey(index, key);
  // After a miss the cursor is on the entry below the key, so one step gives the answer: among "B"
  // and "D", a search for "C" rests on "B" and steps to "D", which replaces the key. With nothing
  // greater, the step reports no success.
  if (findKey(s, index, key, recordNumber) || s.status.failed()) return;
  stepForwardImpl(s, index, recordNumber, key);
}

void stepForward(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key) {
  s.status.begin();
  if (!btree_detail::indexUsable(s, index)) return;
  shortenKey(index, key);
  stepForwardImpl(s, index, recordNumber, key);
}

// The first entry visited is the one after the cursor, not the current one; with an empty path the
// walk covers the index from its start.
void stepForwardWhile(Storage& s, BTreeIndex& index, const EntryVisitor& visit) { walkWhile(s, index, visit, true); }

void stepBackwardWhile(Storage& s, BTreeIndex& index, const EntryVisitor& visit) { walkWhile(s, index, visit, false); }

void stepBackward(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key) {
  s.status.begin();
  if (!btree_detail::indexUsable(s, index)) return;
  shortenKey(index, key);
  stepBackwardImpl(s, index, recordNumber, key);
}

}  // namespace q4
