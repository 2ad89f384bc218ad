#include "storage/page_cache.h"

#include <algorithm>
#include <cstring>

namespace q4 {

PageCache::PageCache() {
  for (int i = 0; i < kSlots; ++i) order_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
}

void PageCache::attach(BTreeIndex& index) {
  if (std::find(indexes_.begin(), indexes_.end(), &index) == indexes_.end()) indexes_.push_back(&index);
}

void PageCache::detach(const BTreeIndex& index) {
  indexes_.erase(std::remove(indexes_.begin(), indexes_.end(), &index), indexes_.end());
}

BTreeIndex* PageCache::indexFor(std::uint32_t id) const {
  for (BTreeIndex* index : indexes_)
    if (index->cacheId == id) return index;
  return nullptr;
}

int PageCache::find(std::uint32_t owner, std::int32_t pageNumber) const {
  if (owner == 0) return -1;
  std::uint64_t t = tag(owner, pageNumber);
  for (int i = 0; i < kSlots; ++i)
    if (tags_[static_cast<std::size_t>(i)] == t) return i;
  return -1;
}

void PageCache::assign(int slot, std::uint32_t owner, std::int32_t pageNumber) {
  CacheSlot& c = slots_[static_cast<std::size_t>(slot)];
  c.owner = owner;
  c.pageNumber = pageNumber;
  c.dirty = false;
  tags_[static_cast<std::size_t>(slot)] = owner ? tag(owner, pageNumber) : 0;
}

void PageCache::touch(int slot) {
  auto it = std::find(order_.begin(), order_.end(), static_cast<std::uint8_t>(slot));
  std::rotate(it, it + 1, order_.end());
}

namespace page_cache {

bool writeBack(Storage& s, CacheSlot& slot) {
  if (!slot.dirty || slot.owner == 0) return true;
  BTreeIndex* index = s.cache->indexFor(slot.owner);
  if (!index) {  // an index that vanished without closing; its page has nowhere to go
    s.cache->release(s.cache->indexOf(slot));
    return true;
  }
  const std::uint8_t* bytes = slot.page.data();
  if (index->keyLength != kMaxKeyLength) {
    packPage(slot.page.data(), s.cache->ioBuffer(), index->keyLength);
    bytes = s.cache->ioBuffer();
  }
  if (!record_io::writeRecord(s, index->file, slot.pageNumber, bytes)) return false;
  ++s.cache->pageWrites;
  slot.dirty = false;
  return true;
}

namespace {

// The least recently used slot, written back and freed for a new owner.
CacheSlot* takeSlot(Storage& s, int& slotIndex) {
  slotIndex = s.cache->leastRecent();
  CacheSlot& c = s.cache->slot(slotIndex);
  if (!writeBack(s, c)) return nullptr;
  s.cache->release(slotIndex);
  return &c;
}

bool validPageNumber(Storage& s, const BTreeIndex& index, std::int32_t n) {
  if (n >= 1 && n <= kMaxPageNumber && n < index.file.recordCount) return true;
  // A page number no index can hold, or one beyond its file: only a damaged file leads here.
  s.status.setCode(kIndexDamaged);
  return false;
}

// A page as read from the file must keep the rules of the tree before anything follows it:
// an item count within the page, child page numbers inside the index file and either all
// present or all absent, record numbers that can be records, key lengths within the index's,
// and items in ascending order (record 0 is left to the callers, which never index it). A page that breaks one is a damaged index (kIndexDamaged),
// which the appointment layer builds anew instead of walking or writing it.
bool soundPage(const BTreeIndex& index, const std::uint8_t* bytes) {
  PageView page(const_cast<std::uint8_t*>(bytes));
  if (bytes[0] > kPageCapacity) return false;
  const std::int32_t pages = index.file.recordCount;
  auto childOk = [&](std::int32_t c) { return c >= 0 && c < pages; };
  const bool leaf = page.leftChild() == 0;
  if (!childOk(page.leftChild())) return false;
  const std::uint8_t* previous = nullptr;
  std::size_t previousLength = 0;
  std::int32_t previousRecord = 0;
  for (int i = 1; i <= page.count(); ++i) {
    const std::int32_t child = page.rightChild(i);
    if (!childOk(child) || (child == 0) != leaf) return false;
    if (page.recordNumber(i) < 0) return false;
    const std::uint8_t* key = page.key(i);
    if (key[0] > index.keyLength) return false;
    const std::size_t length = std::min<std::size_t>(key[0], kMaxKeyLength);
    if (i > 1) {
      // Bytes compared unsigned, as the index compares them; a prefix comes first.
      int order = std::memcmp(key + 1, previous, std::min(length, previousLength));
      if (order == 0) order = length < previousLength ? -1 : (length > previousLength ? 1 : 0);
      if (order < 0) return false;
      if (order == 0 && (!index.allowDuplicates || page.recordNumber(i) <= previousRecord)) return false;
    }
    previous = key + 1;
    previousLength = length;
    previousRecord = page.recordNumber(i);
  }
  return true;
}

}  // namespace

CacheSlot* getPage(Storage& s, BTreeIndex& index, std::int32_t pageNumber) {
  if (!validPageNumber(s, index, pageNumber)) return nullptr;
  int i = s.cache->find(index.cacheId, pageNumber);
  if (i >= 0) {
    s.cache->touch(i);
    return &s.cache->slot(i);
  }
  CacheSlot* c = takeSlot(s, i);
  if (!c) return nullptr;
  if (index.keyLength == kMaxKeyLength) {
    if (!record_io::readRecord(s, index.file, pageNumber, c->page.data())) return nullptr;
  } else {
    if (!record_io::readRecord(s, index.file, pageNumber, s.cache->ioBuffer())) return nullptr;
    unpackPage(s.cache->ioBuffer(), c->page.data(), index.keyLength);
  }
  if (!soundPage(index, c->page.data())) {
    s.status.setCode(kIndexDamaged);
    return nullptr;
  }
  ++s.cache->pageReads;
  s.cache->assign(i, index.cacheId, pageNumber);
  s.cache->touch(i);
  return c;
}

CacheSlot* newPage(Storage& s, BTreeIndex& index, std::int32_t number) {
  int i = 0;
  CacheSlot* c = takeSlot(s, i);
  if (!c) return nullptr;
  if (number == 0) {
    number = record_io::reserve(s, index.file);
    if (s.status.failed()) return nullptr;
  }
  c->page.fill(0);
  s.cache->assign(i, index.cacheId, number);
  s.cache->touch(i);
  return c;
}

bool returnPage(Storage& s, BTreeIndex& index, std::int32_t pageNumber) {
  bool ok = record_io::release(s, index.file, pageNumber);
  int i = s.cache->find(index.cacheId, pageNumber);
  if (i >= 0) s.cache->release(i);
  return ok;
}

bool cleanLeastRecent(Storage& s, int count) {
  for (int rank = 0; rank < count && rank < PageCache::kSlots; ++rank)
    if (!writeBack(s, s.cache->slot(s.cache->leastRecent(rank)))) return false;
  return true;
}

bool flushIndex(Storage& s, BTreeIndex& index) {
  for (int i = 0; i < PageCache::kSlots; ++i) {
    CacheSlot& c = s.cache->slot(i);
    if (c.owner != index.cacheId) continue;
    // The slot is given up only once its page is on disk, so a failed close can be repeated
    // without losing the page.
    if (!writeBack(s, c)) return false;
    s.cache->release(i);
  }
  return true;
}

void dropIndex(Storage& s, BTreeIndex& index) {
  for (int i = 0; i < PageCache::kSlots; ++i) {
    CacheSlot& c = s.cache->slot(i);
    if (c.owner == index.cacheId) s.cache->release(i);
  }
}

}  // namespace page_cache

}  // namespace q4
