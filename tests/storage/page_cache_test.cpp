/*
 * Observes the page cache that the indexes share, through its count of page reads and through the
 * bytes that have reached the file. Indexes are built and reopened so that their pages have to
 * come from the disk, then searched, changed or closed. A read count that stands still proves that
 * a page was cached, and one that rises proves that it was not. Counts are compared as
 * differences, because building the indexes reads pages too.
 */
#include <gtest/gtest.h>

#include "storage_fixture.h"

namespace q4::testing {
namespace {

using namespace path_literals;

class PageCacheTest : public StorageTest {
 protected:
  // An index of n ascending keys, closed and opened again so that the cache is cold.
  void build(BTreeIndex& ix, const std::string& name, int n) {
    createIndexFile(st(), ix, FilePath::fromNative(name), 6, true);
    for (int i = 1; i <= n; ++i) insert(ix, i, key6(static_cast<std::uint32_t>(i)));
    closeIndexFile(st(), ix);
    openIndexFile(st(), ix, FilePath::fromNative(name), 6, true);
    ASSERT_TRUE(status().noError);
  }
  std::uint64_t reads() const { return storage->cache->pageReads; }
};

TEST_F(PageCacheTest, DirtyPagesReachTheDiskOnlyOnEvictionOrClose) {
  BTreeIndex ix;
  createIndexFile(st(), ix, "/D.TDX"_path, 6, true);
  insert(ix, 1, key6(1));
  // One page of 1385 bytes is the header alone. Closing writes the root as a second page, which
  // starts at offset 1385, and puts its number 1 into the header.
  EXPECT_EQ(fs.fileContent("/D.TDX")->size(), 1385u) << "the new root page is still only in the cache";
  closeIndexFile(st(), ix);
  std::string b = *fs.fileContent("/D.TDX");
  ASSERT_EQ(b.size(), 2u * 1385);
  EXPECT_EQ(b[1385], 1);                    // item count
  EXPECT_EQ(i32At(b, 1385 + 5), 1);         // record number of item 1
  EXPECT_EQ(b[1385 + 13], 6);               // key length
  EXPECT_EQ(i32At(b, 8), 1) << "root in the header";
}

TEST_F(PageCacheTest, ColdLookupReadsOnePagePerLevel) {
  BTreeIndex ix;
  build(ix, "/L.TDX", 9000);  // three levels
  std::int32_t rec = 0;
  std::string k = key6(4321);
  std::uint64_t before = reads();
  findExact(st(), ix, rec, k);
  EXPECT_EQ(rec, 4321);
  // One read each for the root, the inner page and the leaf. The neighbouring key 4322 then needs
  // none, and the height of 3 found by the checker confirms the count.
  EXPECT_EQ(reads() - before, 3u);
  before = reads();
  k = key6(4322);
  findExact(st(), ix, rec, k);
  EXPECT_EQ(reads(), before) << "the same path is cached";
  StorageCheck c = checkIndexFile(st(), ix);
  EXPECT_EQ(c.height, 3);
}

TEST_F(PageCacheTest, LeastRecentlyUsedPageIsEvictedAndWrittenBack) {
  BTreeIndex a, b;
  build(a, "/A.TDX", 4600);  // about 100 leaves, more than the cache holds
  build(b, "/B.TDX", 4600);
  // Touch one leaf of a and dirty it, then walk all of b: a's leaf leaves the cache.
  std::string k = key6(10);
  std::int32_t rec = 10;
  removeKey(st(), a, rec, k);
  ASSERT_TRUE(status().succeeded);
  // Taken after the removal and before the walk, so a later difference can come just from writing
  // back the dirty page.
  std::string onDisk = *fs.fileContent("/A.TDX");
  std::uint64_t before = reads();
  for (stepForward(st(), b, rec, k); status().succeeded; stepForward(st(), b, rec, k)) {
  }
  EXPECT_GT(reads() - before, 47u);
  EXPECT_NE(*fs.fileContent("/A.TDX"), onDisk) << "the dirty leaf of A was written back to A";
  // A finds its change again from the disk.
  before = reads();
  k = key6(10);
  findAtLeast(st(), a, rec, k);
  // Key 10 is gone, so the search for it or the next higher one ends at record 11. An old leaf
  // from the disk would give 10.
  EXPECT_EQ(rec, 11);
  EXPECT_GE(reads() - before, 1u);
  closeIndexFile(st(), a);
  closeIndexFile(st(), b);
}

// Both indexes are searched first so that each has pages cached. Closing a must drop its pages, as
// find returning -1 shows, yet leave the path to key 250 in b, which is why b is searched again
// without a read.
TEST_F(PageCacheTest, ClosingDropsOnlyTheIndexsOwnPages) {
  BTreeIndex a, b;
  build(a, "/A.TDX", 500);
  build(b, "/B.TDX", 500);
  std::int32_t rec = 0;
  std::string k = key6(250);
  findExact(st(), a, rec, k);
  k = key6(250);
  findExact(st(), b, rec, k);
  closeIndexFile(st(), a);
  std::uint64_t before = reads();
  k = key6(250);
  findExact(st(), b, rec, k);
  EXPECT_EQ(reads(), before);
  EXPECT_EQ(storage->cache->find(a.cacheId, a.root), -1);
  closeIndexFile(st(), b);
}

// An index cannot work without the cache and is refused with code 1005, while a record file is
// read and written directly.
TEST_F(PageCacheTest, WithoutCacheMemoryIndexesAreRefused) {
  storage->cache.reset();
  BTreeIndex ix;
  createIndexFile(st(), ix, "/X.TDX"_path, 6, false);
  EXPECT_EQ(status().code, 1005);
  EXPECT_FALSE(ix.isOpen());
  RecordFile f;
  createRecordFile(st(), f, "/X.TQ4"_path, 312);
  EXPECT_TRUE(status().noError) << "record files need no cache";
}

}  // namespace
}  // namespace q4::testing
