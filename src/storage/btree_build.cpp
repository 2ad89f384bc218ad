// Building a B-tree in one pass from entries in index order: level by level from the leaves
// up, each level's pages filled evenly to about nine tenths (never below 46 items outside the
// root, never above 92), the item between two neighbouring pages going up a level, every page
// written once, consecutive pages gathered into large writes. The tree is one that insertKey and the check accept,
// denser than insertions in order would leave it.
#include <algorithm>
#include <array>
#include <vector>

#include "storage/btree_index.h"
#include "storage/btree_search.h"
#include "storage/index_page.h"

namespace q4 {

namespace {

constexpr std::size_t kBuildFill = 84;  // items a page aims at: room for later insertions
constexpr std::size_t kPagesPerWrite = 768;  // about 1 MB a write

using Item = std::array<std::uint8_t, kItemBytes>;

// How a level of `items` items is cut into pages: `pages` pages holding `base` items each, the
// first `extra` of them one more, and an item between each two going up.
struct LevelShape {
  std::size_t pages, base, extra;
};

LevelShape shapeOf(std::size_t items) {
  if (items <= static_cast<std::size_t>(kPageCapacity)) return {1, items, 0};
  const std::size_t fewest = (items + 1 + kPageCapacity) / (kPageCapacity + 1);
  const std::size_t most = (items + 1) / (kOrder + 1);
  const std::size_t pages = std::clamp((items + 1 + kBuildFill / 2) / (kBuildFill + 1), fewest, most);
  const std::size_t inPages = items - (pages - 1);
  return {pages, inPages / pages, inPages % pages};
}

}  // namespace

void buildIndex(Storage& s, BTreeIndex& index, std::size_t count, const BuildSource& entry) {
  s.status.begin();
  if (!btree_detail::indexUsable(s, index)) return;
  if (index.root != 0 || index.file.recordCount != 1) {
    s.status.setCode(kWriteNothing);  // only an empty, fresh index is built
    return;
  }
  const RecordFile before = index.file;
  auto fail = [&](std::uint16_t code) {
    if (!s.status.failed()) s.status.setCode(code);
    index.file = before;  // a retry builds into the same pages
    index.root = 0;
  };
  index.pathDepth = 0;
  if (count == 0) {
    s.status.succeeded = true;
    return;
  }
  std::vector<std::uint8_t> wide(kPageBytes);
  // Packed pages not yet written, for the pages from `pendingFirst` on.
  std::vector<std::uint8_t> pending;
  std::int32_t pendingFirst = 0;
  const std::size_t pageSize = index.file.recordSize;
  auto flush = [&] {
    const auto n = static_cast<std::int32_t>(pending.size() / pageSize);
    if (n > 0 && !record_io::writeRecords(s, index.file, pendingFirst, pending.data(), n)) return false;
    // On to the device while the rest is built: closing a durable index then waits for less.
    if (n > 0) s.fs.startFlush(index.file.handle, static_cast<std::uint64_t>(pendingFirst) * pageSize, pending.size());
    pending.clear();
    return true;
  };
  std::vector<Item> upper, separators;
  std::vector<std::int32_t> children, pages;
  Item item{};
  std::size_t items = count;
  for (int height = 1;; ++height) {
    if (height > kMaxTreeHeight) return fail(kWriteNothing);  // a fifth level does not fit the cursor path
    const bool leaves = height == 1;
    const LevelShape shape = shapeOf(items);
    auto itemAt = [&](std::size_t i) -> const std::uint8_t* {
      if (!leaves) return upper[i].data();
      item.fill(0);
      entry(i, item.data());
      return item.data();
    };
    std::size_t at = 0, child = 0;
    separators.clear();
    pages.clear();
    for (std::size_t p = 0; p < shape.pages; ++p) {
      const int n = static_cast<int>(shape.base + (p < shape.extra ? 1 : 0));
      std::fill(wide.begin(), wide.end(), 0);
      PageView v(wide.data());
      v.setCount(n);
      if (!leaves) v.setLeftChild(children[child++]);
      for (int i = 1; i <= n; ++i) {
        v.copyItemFrom(i, itemAt(at++));
        v.setRightChild(i, leaves ? 0 : children[child++]);
      }
      const std::int32_t page = record_io::reserve(s, index.file);
      if (s.status.failed() || page > kMaxPageNumber) return fail(kWriteNothing);  // the index is full
      if (!pending.empty() &&
          (page != pendingFirst + static_cast<std::int32_t>(pending.size() / pageSize) ||
           pending.size() >= kPagesPerWrite * pageSize) &&
          !flush())
        return fail(kWriteNothing);
      if (pending.empty()) pendingFirst = page;
      pending.resize(pending.size() + pageSize);
      packPage(wide.data(), pending.data() + pending.size() - pageSize, index.keyLength);
      pages.push_back(page);
      if (p + 1 < shape.pages) {
        const std::uint8_t* up = itemAt(at++);
        separators.emplace_back();
        std::copy_n(up, kItemBytes, separators.back().begin());
      }
    }
    if (shape.pages == 1) {
      if (!flush()) return fail(kWriteNothing);
      index.root = pages.front();
      s.status.succeeded = true;
      return;
    }
    upper.swap(separators);
    children.swap(pages);
    items = upper.size();
  }
}

}  // namespace q4
