// Insertion and deletion in the B-tree (order 46): items are inserted into leaves and pages
// split at 93 items around the middle one; a page that falls to 45 items borrows from a
// sibling or merges with it. The item moves follow one fixed sequence, so that the same
// operations always give the same file, unused item places included.
//
// Both run in two phases. First every page the change can touch is brought into the cache and
// the page numbers a split needs are reserved; only then is anything changed. The second phase
// finds all its pages in the cache (at most a dozen, far fewer than the 47 slots), so an I/O
// error can only strike before the tree is touched and never leaves it half changed. Pages a
// deletion gives back go to the free chain at the end, in the order they were given up.
#include <array>
#include <cstring>
#include <vector>

#include "storage/btree_index.h"
#include "storage/btree_search.h"
#include "storage/page_cache.h"

namespace q4 {

namespace bd = btree_detail;
using bd::PageSearch;
using bd::searchPage;

namespace {

constexpr int kHalf = kOrder;  // 46

void damaged(Storage& s) { s.status.setCode(kReadNothing); }

// ---- insertion ----

class Inserter {
 public:
  Inserter(Storage& s, BTreeIndex& index, const std::string& key, std::int32_t recordNumber)
      : s_(s), ix_(index), key_(key), recordNumber_(recordNumber) {}

  // The recursion of the insertion, unrolled: the descent of phase one found the position in
  // every page of the path; coming back up, each page is fetched again by its number and takes
  // the item that comes out of the page below, until one has room.
  void run() {
    if (!prepare()) return;
    std::uint8_t up[kItemBytes];
    makeItem(up, std::string(reinterpret_cast<const char*>(key_.bytes + 1), key_.bytes[0]), recordNumber_, 0);
    bool carrying = true;
    for (int level = depth_ - 1; level >= 0; --level) {
      CacheSlot* c = page_cache::getPage(s_, ix_, path_[level].page);
      if (!c) return;
      if (!carrying) continue;
      std::uint8_t in[kItemBytes];
      std::memcpy(in, up, kItemBytes);
      carrying = insertAfter(*c, path_[level].index, in, up);
      if (s_.status.failed()) return;
    }
    if (!carrying) return;
    CacheSlot* r = page_cache::newPage(s_, ix_, nextReserved());
    if (!r) return;
    PageView v = r->view();
    v.setCount(1);
    v.setLeftChild(ix_.root);
    v.copyItemFrom(1, up);
    r->dirty = true;
    ix_.root = r->pageNumber;
  }

 private:
  // Phase one: the descent (a hit ends the insertion), the slots the new pages will take made
  // clean, and their numbers reserved.
  bool prepare() {
    std::int32_t page = ix_.root;
    int counts[kMaxTreeHeight] = {};
    while (page != 0) {
      if (depth_ == kMaxTreeHeight) {
        damaged(s_);
        return false;
      }
      CacheSlot* c = page_cache::getPage(s_, ix_, page);
      if (!c) return false;
      PageView v = c->view();
      PageSearch ps = searchPage(v, key_, recordNumber_, ix_.allowDuplicates);
      if (ps.found()) {
        s_.status.succeeded = false;
        return false;
      }
      path_[depth_] = {page, ps.r};
      counts[depth_++] = v.count();
      page = v.childAt(ps.r);
    }
    int need = 0;
    while (need < depth_ && counts[depth_ - 1 - need] >= kPageCapacity) ++need;
    if (need == depth_) {
      if (depth_ == kMaxTreeHeight) {  // a fifth level does not fit the cursor path
        s_.status.setCode(kWriteNothing);
        return false;
      }
      ++need;  // a new root
    }
    if (!page_cache::cleanLeastRecent(s_, need)) return false;
    RecordFile before = ix_.file;
    for (int i = 0; i < need; ++i) {
      std::int32_t n = record_io::reserve(s_, ix_.file);
      if (s_.status.failed() || n > kMaxPageNumber) {
        if (!s_.status.failed()) s_.status.setCode(kWriteNothing);  // the index is full
        ix_.file.freeHead = before.freeHead;
        ix_.file.freeCount = before.freeCount;
        ix_.file.recordCount = before.recordCount;
        return false;
      }
      reserved_[reservedCount_++] = n;
    }
    return true;
  }

  std::int32_t nextReserved() { return reserved_[static_cast<std::size_t>(used_++)]; }

  // Puts item u after position r of the page; a full page splits and its middle item goes up.
  bool insertAfter(CacheSlot& a, int r, const std::uint8_t* u, std::uint8_t* up) {
    PageView av = a.view();
    int m = av.count();
    a.dirty = true;
    if (m < kPageCapacity) {
      av.setCount(m + 1);
      av.moveItems(r + 2, av, r + 1, m - r);
      av.copyItemFrom(r + 1, u);
      return false;
    }
    CacheSlot* b = page_cache::newPage(s_, ix_, nextReserved());
    if (!b) return false;
    PageView bv = b->view();
    if (r <= kHalf) {
      if (r == kHalf) {
        std::memcpy(up, u, kItemBytes);
      } else {
        std::memcpy(up, av.item(kHalf), kItemBytes);
        av.moveItems(r + 2, av, r + 1, kHalf - 1 - r);
        av.copyItemFrom(r + 1, u);
      }
      bv.moveItems(1, av, kHalf + 1, kHalf);
    } else {
      r -= kHalf;
      std::memcpy(up, av.item(kHalf + 1), kItemBytes);
      bv.moveItems(1, av, kHalf + 2, r - 1);
      bv.copyItemFrom(r, u);
      bv.moveItems(r + 1, av, r + kHalf + 1, kHalf - r);
    }
    av.setCount(kHalf);
    bv.setCount(kHalf);
    bv.setLeftChild(getI32(up + 4));
    putI32(up + 4, b->pageNumber);
    b->dirty = true;
    return true;
  }

  Storage& s_;
  BTreeIndex& ix_;
  bd::SearchKey key_;
  std::int32_t recordNumber_;
  PathEntry path_[kMaxTreeHeight];
  int depth_ = 0;
  std::int32_t reserved_[kMaxTreeHeight + 1] = {};
  int reservedCount_ = 0;
  int used_ = 0;
};

// ---- deletion ----

class Remover {
 public:
  Remover(Storage& s, BTreeIndex& index, const std::string& key, std::int32_t recordNumber)
      : s_(s), ix_(index), key_(key), recordNumber_(recordNumber) {}

  // Answers the removed entry's record number in `removed`.
  void run(std::int32_t& removed) {
    if (!prepare()) return;
    takeSnapshot();
    std::int32_t rootBefore = ix_.root;
    RecordFile fileBefore = ix_.file;
    bool underflow = deleteFrom(ix_.root);
    if (s_.status.failed()) return;
    if (underflow) {
      CacheSlot* r = page_cache::getPage(s_, ix_, ix_.root);
      if (!r) return;
      if (r->view().count() == 0) {
        returned_.push_back(ix_.root);
        ix_.root = r->view().leftChild();
      }
    }
    // Giving pages back writes to the file and may fail; then the deletion is undone, so a
    // repeated call finds the tree as it was.
    for (std::int32_t page : returned_) {
      if (!record_io::release(s_, ix_.file, page)) {
        rollBack(rootBefore, fileBefore);
        return;
      }
    }
    for (std::int32_t page : returned_) {
      int i = s_.cache->find(ix_.cacheId, page);
      if (i >= 0) s_.cache->release(i);
    }
    removed = removedRecord_;
  }

 private:
  bool load(std::int32_t page, PageView& v) {
    CacheSlot* c = page_cache::getPage(s_, ix_, page);
    if (!c) return false;
    v = c->view();
    if (preparing_) touched_.push_back(page);
    return true;
  }

  struct Saved {
    std::int32_t page;
    std::array<std::uint8_t, kPageBytes> bytes;
  };

  void takeSnapshot() {
    preparing_ = false;
    for (std::int32_t page : touched_) {
      bool dup = false;
      for (const Saved& v : saved_) dup = dup || v.page == page;
      int i = s_.cache->find(ix_.cacheId, page);
      if (dup || i < 0) continue;
      saved_.push_back({page, s_.cache->slot(i).page});
    }
  }

  // The pages as they were before the deletion; they are marked dirty because giving pages
  // back may already have overwritten some of them on disk.
  void rollBack(std::int32_t root, const RecordFile& before) {
    for (const Saved& v : saved_) {
      int i = s_.cache->find(ix_.cacheId, v.page);
      if (i < 0) continue;
      s_.cache->slot(i).page = v.bytes;
      s_.cache->slot(i).dirty = true;
    }
    ix_.root = root;
    ix_.file.freeHead = before.freeHead;
    ix_.file.freeCount = before.freeCount;
  }

  // The sibling a rebalance of the child at position r of `parent` would use.
  static std::int32_t partnerOf(const PageView& parent, int r) {
    return r < parent.count() ? parent.rightChild(r + 1) : parent.childAt(r - 1);
  }

  // Phase one: the search path, the predecessor path and every sibling a rebalance could
  // need, brought into the cache. An absent key ends here.
  bool prepare() {
    std::int32_t page = ix_.root;
    PageView v(nullptr);
    for (int depth = 0;; ++depth) {
      if (page == 0) {
        s_.status.succeeded = false;
        return false;
      }
      if (depth == kMaxTreeHeight || !load(page, v)) {
        if (depth == kMaxTreeHeight) damaged(s_);
        return false;
      }
      PageSearch ps = searchPage(v, key_, recordNumber_, ix_.allowDuplicates);
      std::int32_t child = v.childAt(ps.r);
      if (child != 0) {
        // A page with a child but no items exists only in a damaged file; its child has no
        // sibling to borrow from.
        if (v.count() == 0) {
          damaged(s_);
          return false;
        }
        PageView partner(nullptr);
        if (!load(partnerOf(v, ps.r), partner)) return false;
      }
      if (ps.found()) {
        // Down the right edge of the left subtree to the predecessor.
        page = child;
        while (page != 0) {
          if (++depth > kMaxTreeHeight || !load(page, v)) {
            if (depth > kMaxTreeHeight) damaged(s_);
            return false;
          }
          int m = v.count();
          std::int32_t next = m > 0 ? v.rightChild(m) : 0;
          if (next != 0 && m > 0) {
            PageView partner(nullptr);
            if (!load(partnerOf(v, m), partner)) return false;
          }
          page = next;
        }
        return true;
      }
      page = child;
    }
  }

  // Answers whether `page` fell below 46 items.
  bool deleteFrom(std::int32_t page) {
    PageView a(nullptr);
    if (page == 0) {
      s_.status.succeeded = false;
      return false;
    }
    if (!load(page, a)) return false;
    PageSearch ps = searchPage(a, key_, recordNumber_, ix_.allowDuplicates);
    std::int32_t x = a.childAt(ps.r);
    if (ps.found()) {
      removedRecord_ = a.recordNumber(ps.k);
      if (x == 0) {
        int m = a.count() - 1;
        a.setCount(m);
        a.moveItems(ps.k, a, ps.k + 1, m - ps.k + 1);
        markDirty(page);
        return m < kHalf;
      }
      bool h = takePredecessor(x, page, ps.k);
      if (h && !s_.status.failed()) h = rebalance(page, x, ps.r);
      return h;
    }
    bool h = deleteFrom(x);
    if (h && !s_.status.failed()) h = rebalance(page, x, ps.r);
    return h;
  }

  // Replaces item k of page `holder` by the greatest item of the subtree `page`.
  bool takePredecessor(std::int32_t page, std::int32_t holder, int k) {
    PageView p(nullptr);
    if (!load(page, p)) return false;
    int m = p.count();
    if (m == 0) {
      damaged(s_);
      return false;
    }
    std::int32_t q = p.rightChild(m);
    if (q != 0) {
      bool h = takePredecessor(q, holder, k);
      if (h && !s_.status.failed()) h = rebalance(page, q, m);
      return h;
    }
    PageView a(nullptr);
    if (!load(holder, a) || !load(page, p)) return false;
    p.setRightChild(m, a.rightChild(k));
    a.copyItem(k, p, m);
    p.setCount(m - 1);
    markDirty(holder);
    markDirty(page);
    return m - 1 < kHalf;
  }

  // Child `a` at position `s` of `parent` holds 45 items: borrow from a sibling or merge.
  bool rebalance(std::int32_t parent, std::int32_t a, int s) {
    PageView c(nullptr), av(nullptr), bv(nullptr);
    if (!load(parent, c) || !load(a, av)) return false;
    int mc = c.count();
    if (mc == 0 || s < 0 || s > mc) {
      damaged(s_);
      return false;
    }
    bool h = false;
    if (s < mc) {
      ++s;
      std::int32_t b = c.rightChild(s);
      if (!load(b, bv) || !load(parent, c) || !load(a, av)) return false;
      int mb = bv.count();
      int k = (mb - kHalf + 1) / 2;
      av.copyItem(kHalf, c, s);
      av.setRightChild(kHalf, bv.leftChild());
      if (k > 0) {
        av.moveItems(kHalf + 1, bv, 1, k - 1);
        c.copyItem(s, bv, k);
        c.setRightChild(s, b);
        bv.setLeftChild(bv.rightChild(k));
        mb -= k;
        bv.moveItems(1, bv, k + 1, mb);
        bv.setCount(mb);
        av.setCount(kHalf - 1 + k);
        markDirty(b);
      } else {
        av.moveItems(kHalf + 1, bv, 1, kHalf);
        c.moveItems(s, c, s + 1, mc - s);
        av.setCount(kPageCapacity);
        c.setCount(mc - 1);
        h = mc - 1 < kHalf;
        returned_.push_back(b);
      }
      markDirty(a);
    } else {
      std::int32_t b = c.childAt(s - 1);
      if (!load(b, bv) || !load(parent, c) || !load(a, av)) return false;
      int mb = bv.count() + 1;
      int k = (mb - kHalf) / 2;
      if (k > 0) {
        av.moveItems(k + 1, av, 1, kHalf - 1);
        av.copyItem(k, c, s);
        av.setRightChild(k, av.leftChild());
        mb -= k;
        av.moveItems(1, bv, mb + 1, k - 1);
        av.setLeftChild(bv.rightChild(mb));
        c.copyItem(s, bv, mb);
        c.setRightChild(s, a);
        bv.setCount(mb - 1);
        av.setCount(kHalf - 1 + k);
        markDirty(a);
      } else {
        bv.copyItem(mb, c, s);
        bv.setRightChild(mb, av.leftChild());
        bv.moveItems(mb + 1, av, 1, kHalf - 1);
        bv.setCount(kPageCapacity);
        c.setCount(mc - 1);
        h = mc - 1 < kHalf;
        returned_.push_back(a);
      }
      markDirty(b);
    }
    markDirty(parent);
    return h;
  }

  void markDirty(std::int32_t page) {
    int i = s_.cache->find(ix_.cacheId, page);
    if (i >= 0) s_.cache->slot(i).dirty = true;
  }

  Storage& s_;
  BTreeIndex& ix_;
  bd::SearchKey key_;
  std::int32_t recordNumber_;
  std::int32_t removedRecord_ = 0;
  std::vector<std::int32_t> returned_;
  bool preparing_ = true;
  std::vector<std::int32_t> touched_;
  std::vector<Saved> saved_;
};

}  // namespace

void insertKey(Storage& s, BTreeIndex& index, std::int32_t recordNumber, std::string& key) {
  s.status.begin();
  if (!bd::indexUsable(s, index)) return;
  bd::shortenKey(index, key);
  s.status.succeeded = true;
  Inserter(s, index, key, recordNumber).run();
  index.pathDepth = 0;
}

void removeKey(Storage& s, BTreeIndex& index, std::int32_t& recordNumber, std::string& key) {
  s.status.begin();
  if (!bd::indexUsable(s, index)) return;
  bd::shortenKey(index, key);
  s.status.succeeded = true;
  Remover(s, index, key, recordNumber).run(recordNumber);
  index.pathDepth = 0;
}

}  // namespace q4
