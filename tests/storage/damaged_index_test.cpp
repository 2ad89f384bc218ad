// Damaged index files are not repaired, but nothing may run wild on them: page numbers beyond
// the file, item counts above 92, loops between pages and garbage keys must end in a status
// code or a wrong answer, never in a crash or a hang.
#include <gtest/gtest.h>

#include <random>

#include "storage_fixture.h"

namespace q4::testing {
namespace {

using namespace path_literals;

using DamagedIndexTest = StorageTest;

TEST_F(DamagedIndexTest, RandomDamageNeverCrashes) {
  BTreeIndex ix;
  createIndexFile(st(), ix, "/G.TDX"_path, 6, true);
  for (int i = 0; i < 3000; ++i) insert(ix, i + 1, key6(static_cast<std::uint32_t>(i * 7 % 2000)));
  closeIndexFile(st(), ix);
  const std::string good = *fs.fileContent("/G.TDX");
  std::mt19937 rng(99);
  for (int round = 0; round < 150; ++round) {
    std::string bad = good;
    int hits = 1 + static_cast<int>(rng() % 20);
    for (int h = 0; h < hits; ++h) {
      std::size_t at = 1385 + rng() % (bad.size() - 1385);
      // Mostly the bytes that steer the walk: counts and child page numbers.
      std::size_t inPage = (at - 1385) % 1385;
      if (rng() % 2) at -= inPage % 15 < 5 ? inPage % 15 : 0;
      bad[at] = static_cast<char>(rng() % 4 == 0 ? 0xFF : rng());
    }
    fs.putFile("/G.TDX", bad);
    openIndexFile(st(), ix, "/G.TDX"_path, 6, true);
    ASSERT_TRUE(ix.isOpen());
    for (int op = 0; op < 60; ++op) {
      std::string k = key6(static_cast<std::uint32_t>(rng() % 2100));
      std::int32_t rec = static_cast<std::int32_t>(rng() % 3000);
      switch (op % 5) {
        case 0: findExact(st(), ix, rec, k); break;
        case 1: findAtLeast(st(), ix, rec, k); break;
        case 2: insertKey(st(), ix, rec, k); break;
        case 3: removeKey(st(), ix, rec, k); break;
        default:
          for (int n = 0; n < 300; ++n) {
            if (op % 2) stepForward(st(), ix, rec, k);
            else stepBackward(st(), ix, rec, k);
          }
      }
    }
    StorageCheck c = checkIndexFile(st(), ix);
    (void)c;
    closeIndexFile(st(), ix);
    if (!status().noError) discardIndexFile(st(), ix);
    ASSERT_EQ(fs.openHandles(), 0);
  }
}

}  // namespace
}  // namespace q4::testing
