// Damaged index files the fuzzer found that the record layer once mishandled.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "storage_fixture.h"

namespace q4::testing {
namespace {

using namespace path_literals;

using StorageFuzzRegression = StorageTest;

// An index whose root holds no items but points at a child, from a file with one key: page 1
// becomes the empty root above a copy of the old root as page 2.
std::string emptyRootAboveLeaf(FakeFileSystem& fs, Storage& s, const std::string& key) {
  BTreeIndex ix;
  createIndexFile(s, ix, "/E.TDX"_path, 6, true);
  std::string k = key;
  insertKey(s, ix, 7, k);
  closeIndexFile(s, ix);
  std::string bytes = *fs.fileContent("/E.TDX");
  std::string leaf = bytes.substr(1385, 1385);
  bytes[1385] = 0;                               // no items
  putI32(reinterpret_cast<std::uint8_t*>(bytes.data()) + 1385 + 1, 2);  // leftChild = page 2
  return bytes + leaf;
}

// removeKey looked for the sibling of the child of a page without items (childAt(-1)) and
// so read 25 bytes before the page, which the sanitizers report as a pointer overflow in
// PageView::item. The damaged page ends the removal with a status code, as other damage does.
TEST_F(StorageFuzzRegression, RemovingBelowAnEmptyInnerPageStaysInThePage) {
  const std::string key = key6(5);
  fs.putFile("/E.TDX", emptyRootAboveLeaf(fs, st(), key));
  BTreeIndex ix;
  openIndexFile(st(), ix, "/E.TDX"_path, 6, true);
  ASSERT_TRUE(status().noError);
  std::int32_t rec = 7;
  std::string k = key;
  removeKey(st(), ix, rec, k);
  EXPECT_EQ(status().code, kReadNothing);
  closeIndexFile(st(), ix);
  if (!status().noError) discardIndexFile(st(), ix);
  EXPECT_EQ(fs.openHandles(), 0);
}

// The check counted pages that are neither in the tree nor free only when the tree had a
// root, so an empty index with a lost page passed, and the first insertion then made the same
// file fail the check ("1 Indexseiten weder im Baum noch in der Freiliste").
TEST_F(StorageFuzzRegression, AnEmptyIndexWithALostPageFailsTheCheck) {
  BTreeIndex ix;
  createIndexFile(st(), ix, "/L.TDX"_path, 6, false);
  closeIndexFile(st(), ix);
  fs.putFile("/L.TDX", *fs.fileContent("/L.TDX") + std::string(1385, '\0'));  // page 1, unlinked
  openIndexFile(st(), ix, "/L.TDX"_path, 6, false);
  ASSERT_TRUE(status().noError);
  EXPECT_FALSE(checkIndexFile(st(), ix).ok());
  closeIndexFile(st(), ix);
}

// A header's free count is taken as stored, and freeing or reusing a record counted it on
// past the ends of its 32 bits (undefined behaviour, seen as a signed overflow by the
// sanitizers). At the ends it now stays where it is; the check still shows the stored count.
TEST_F(StorageFuzzRegression, ADamagedFreeCountDoesNotOverflow) {
  struct Case {
    std::int32_t freeCount;
    bool reuse;  // reserve from the chain, else free a record
  };
  for (const Case& c : {Case{std::numeric_limits<std::int32_t>::max(), false},
                        Case{std::numeric_limits<std::int32_t>::min(), true}}) {
    SCOPED_TRACE(c.freeCount);
    RecordFile f;
    createRecordFile(st(), f, "/C.TQ4"_path, 20);
    std::vector<std::uint8_t> rec(20, 0);
    writeNewRecord(st(), f, rec.data());
    writeNewRecord(st(), f, rec.data());
    if (c.reuse) freeRecord(st(), f, 2);
    closeRecordFile(st(), f);
    std::string bytes = *fs.fileContent("/C.TQ4");
    putI32(reinterpret_cast<std::uint8_t*>(bytes.data()) + 4, c.freeCount);
    fs.putFile("/C.TQ4", bytes);

    openRecordFile(st(), f, "/C.TQ4"_path, 20);
    ASSERT_TRUE(status().noError);
    if (c.reuse) {
      EXPECT_EQ(reserveRecord(st(), f), 2);
    } else {
      freeRecord(st(), f, 1);
      EXPECT_EQ(f.freeHead, 1);
    }
    EXPECT_TRUE(status().noError);
    EXPECT_EQ(f.freeCount, c.freeCount);
    EXPECT_FALSE(checkRecordFile(st(), f).ok());
    discardRecordFile(st(), f);
  }
}

}  // namespace
}  // namespace q4::testing
