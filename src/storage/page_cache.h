// The page cache shared by all open indexes: 47 slots of one wide in-memory page each, with
// the owning index, the page number and a dirty flag, kept in least-recently-used order.
// A page is read into the least recently used slot (written back first if dirty) and reaches
// the disk only when its slot is reused or its index is closed. Page numbers are 1..32767.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "storage/btree_index.h"
#include "storage/index_page.h"
#include "storage/storage.h"

namespace q4 {

struct CacheSlot {
  std::array<std::uint8_t, kPageBytes> page{};
  // Set only through PageCache::assign and PageCache::release, which keep the search tags.
  std::uint32_t owner = 0;  // cacheId of the owning index, 0 = free
  std::int32_t pageNumber = 0;
  bool dirty = false;

  PageView view() { return PageView(page.data()); }
};

class PageCache {
 public:
  static constexpr int kSlots = 47;

  PageCache();

  void attach(BTreeIndex& index);
  void detach(const BTreeIndex& index);
  BTreeIndex* indexFor(std::uint32_t id) const;

  // The slot holding the page, or -1; does not change the order.
  int find(std::uint32_t owner, std::int32_t pageNumber) const;
  CacheSlot& slot(int i) { return slots_[static_cast<std::size_t>(i)]; }
  int indexOf(const CacheSlot& c) const { return static_cast<int>(&c - slots_.data()); }
  // Gives the slot to a page of an index, clean; release makes it free (keeping its place in
  // the order).
  void assign(int slot, std::uint32_t owner, std::int32_t pageNumber);
  void release(int slot) { assign(slot, 0, 0); }
  // The slot at `rank` in least-recently-used order (0 = the next to be reused).
  int leastRecent(int rank = 0) const { return order_[static_cast<std::size_t>(rank)]; }
  // Makes the slot the most recently used.
  void touch(int slot);

  std::uint8_t* ioBuffer() { return ioBuffer_.data(); }

  // Pages transferred, for measurements.
  std::uint64_t pageReads = 0;
  std::uint64_t pageWrites = 0;

 private:
  static std::uint64_t tag(std::uint32_t owner, std::int32_t pageNumber) {
    return (static_cast<std::uint64_t>(owner) << 32) | static_cast<std::uint32_t>(pageNumber);
  }

  std::array<CacheSlot, kSlots> slots_;
  std::array<std::uint64_t, kSlots> tags_{};  // owner and page of each slot, compact for find
  std::array<std::uint8_t, kSlots> order_;
  std::vector<BTreeIndex*> indexes_;
  std::array<std::uint8_t, kPageBytes> ioBuffer_{};  // narrow form of a page in transit
};

// The operations of the index layer on the cache. They report through s.status and do not
// reset it; a null result or false means the status carries the reason.
namespace page_cache {

CacheSlot* getPage(Storage& s, BTreeIndex& index, std::int32_t pageNumber);
// A new, zero-filled page under `number` (0: reserve one from the index file, free chain
// first). The caller fills it and marks it dirty.
CacheSlot* newPage(Storage& s, BTreeIndex& index, std::int32_t number = 0);
// Gives the page back to the index file's free chain and frees its slot.
bool returnPage(Storage& s, BTreeIndex& index, std::int32_t pageNumber);
// Writes a dirty slot to its owner's file and marks it clean.
bool writeBack(Storage& s, CacheSlot& slot);
// Writes back the dirty slots among the next `count` to be reused, so that taking them later
// cannot fail.
bool cleanLeastRecent(Storage& s, int count);
// For closing: writes back and frees every slot of the index, in slot order.
bool flushIndex(Storage& s, BTreeIndex& index);
// Frees every slot of the index without writing (after a failed open).
void dropIndex(Storage& s, BTreeIndex& index);

}  // namespace page_cache

}  // namespace q4
