/*
 * Exercises the B-tree index on a fake file system: searching, stepping, inserting, removing, bulk
 * building and the exact bytes on disk. A page holds up to 92 entries and, apart from the root, at
 * least 46, so most key counts here are chosen to sit at a split, a merge or a borrow. Each
 * operation reports through the shared status: succeeded says whether an entry was found or
 * changed, noError whether the storage worked. The index also remembers a position, which searches
 * set and steps move, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "storage_fixture.h"

namespace q4::testing {
namespace {

using namespace path_literals;

// Each test starts with an empty index for keys of up to 6 bytes that accepts equal keys with
// different record numbers.
class BTreeTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    createIndexFile(st(), ix, "/I.TDX"_path, 6, true);
    ASSERT_TRUE(status().noError);
  }

  // Inserts keys key6(step), key6(2*step), ... key6(n*step) with record numbers 1..n.
  void ascending(int n, int step = 1) {
    // Record i always belongs to key i*step, so a test can derive one from the other.
    for (int i = 1; i <= n; ++i) insert(ix, i, key6(static_cast<std::uint32_t>(i * step)));
  }

  void remove(std::uint32_t keyValue, std::int32_t rec) {
    // A named copy, because the tree functions take the key by reference and may change it.
    std::string k = key6(keyValue);
    removeKey(st(), ix, rec, k);
    ASSERT_TRUE(status().noError);
    ASSERT_TRUE(status().succeeded) << keyValue;
  }

  std::vector<std::uint32_t> keysOf(std::int32_t pageNumber) {
    PageView v = page(ix, pageNumber);
    std::vector<std::uint32_t> out;
    // Items count from 1. A stored key starts with its length byte, so the number is read from the
    // byte after it.
    for (int i = 1; i <= v.count(); ++i) out.push_back(getU32BE(v.key(i) + 1));
    return out;
  }

  void expectSound() {
    // Reads the whole tree and checks its structure, which catches damage that a single lookup
    // would miss.
    StorageCheck c = checkIndexFile(st(), ix);
    EXPECT_TRUE(c.ok()) << checkText(c);
  }

  BTreeIndex ix;
};

TEST_F(BTreeTest, EmptyIndexHasNoEntries) {
  std::int32_t rec = 77;
  std::string k = key6(5);
  // All calls fail softly: succeeded is false, noError stays true, and the caller's record number
  // keeps its 77.
  stepForward(st(), ix, rec, k);
  EXPECT_FALSE(status().succeeded);
  stepBackward(st(), ix, rec, k);
  EXPECT_FALSE(status().succeeded);
  findAtLeast(st(), ix, rec, k);
  EXPECT_FALSE(status().succeeded);
  findExact(st(), ix, rec, k);
  EXPECT_FALSE(status().succeeded);
  EXPECT_TRUE(status().noError);
  removeKey(st(), ix, rec, k);
  EXPECT_FALSE(status().succeeded);
  EXPECT_EQ(rec, 77);
}

TEST_F(BTreeTest, NinetyThreeAscendingKeysSplitTheRootOnce) {
  ascending(92);
  // A page takes 92 entries without splitting; the next insertion is the one that overflows.
  EXPECT_EQ(page(ix, ix.root).count(), 92);
  insert(ix, 93, key6(93));
  PageView root = page(ix, ix.root);
  ASSERT_EQ(root.count(), 1);
  // The middle one of 93 entries moves up: 1 to 46 stay on page 1, 47 goes to the new root, and 48
  // to 93 go to page 2.
  EXPECT_EQ(getU32BE(root.key(1) + 1), 47u);
  EXPECT_EQ(root.recordNumber(1), 47);
  std::int32_t left = root.leftChild(), right = root.rightChild(1);
  EXPECT_EQ(left, 1);   // the first page
  EXPECT_EQ(right, 2);  // the split-off half
  EXPECT_EQ(ix.root, 3);
  EXPECT_EQ(keysOf(left).size(), 46u);
  EXPECT_EQ(keysOf(left).front(), 1u);
  EXPECT_EQ(keysOf(right).size(), 46u);
  EXPECT_EQ(keysOf(right).front(), 48u);
  EXPECT_EQ(keysOf(right).back(), 93u);
  expectSound();
}

TEST_F(BTreeTest, DuplicatesComeInRecordOrder) {
  // Inserted as 9, 3, 5 to show that equal keys are ordered by record number and not by arrival.
  for (std::int32_t rec : {9, 3, 5}) insert(ix, rec, key6(100));
  insert(ix, 1, key6(99));
  insert(ix, 2, key6(101));
  std::string k = key6(100);
  insertKey(st(), ix, 5, k);
  EXPECT_FALSE(status().succeeded) << "the same entry twice";
  std::int32_t rec = 0;
  findExact(st(), ix, rec, k);
  ASSERT_TRUE(status().succeeded);
  // Among equal keys the search lands on the lowest record number.
  EXPECT_EQ(rec, 3);
  std::vector<std::int32_t> order;
  for (stepForward(st(), ix, rec, k); status().succeeded && k == key6(100); stepForward(st(), ix, rec, k))
    order.push_back(rec);
  EXPECT_EQ(order, (std::vector<std::int32_t>{5, 9})) << "the walk goes on from the found entry";
  // The walk ended on key 101 and left it in k, so the key has to be set again before the removal.
  k = key6(100);
  rec = 9;
  removeKey(st(), ix, rec, k);
  EXPECT_TRUE(status().succeeded);
  EXPECT_EQ(rec, 9);
  k = key6(100);
  findExact(st(), ix, rec, k);
  EXPECT_EQ(rec, 3);
  k = key6(100);
  // Record 4 does not exist under this key; its neighbours 3 and 5 must not be taken instead.
  rec = 4;
  removeKey(st(), ix, rec, k);
  EXPECT_FALSE(status().succeeded) << "with duplicates only the exact entry is removed";
}

TEST_F(BTreeTest, UniqueIndexRefusesSecondKeyAndRemovesByKey) {
  BTreeIndex u;
  createIndexFile(st(), u, "/U.TDX"_path, 6, false);
  std::string k = key6(7);
  insertKey(st(), u, 10, k);
  insertKey(st(), u, 11, k);
  EXPECT_FALSE(status().succeeded);
  // Without duplicates the key alone identifies the entry, so 0 is enough as input, and the
  // removed entry's number 10 comes back.
  std::int32_t rec = 0;
  removeKey(st(), u, rec, k);
  EXPECT_TRUE(status().succeeded);
  EXPECT_EQ(rec, 10);
  closeIndexFile(st(), u);
}

TEST_F(BTreeTest, KeysAreShortenedInTheCallersVariable) {
  insert(ix, 1, key6(50));
  // Nine bytes, of which the index uses six; the surplus is cut off in k itself.
  std::string k = key6(50) + "xyz";
  std::int32_t rec = 0;
  findExact(st(), ix, rec, k);
  EXPECT_TRUE(status().succeeded);
  EXPECT_EQ(rec, 1);
  EXPECT_EQ(k, key6(50));
  k = key6(50) + "q";
  insertKey(st(), ix, 1, k);
  EXPECT_FALSE(status().succeeded) << "the shortened key is the same entry";
  EXPECT_EQ(k.size(), 6u);
}

TEST_F(BTreeTest, ShortKeysSortBeforeTheirExtensions) {
  for (const char* s : {"AB", "A", "", "ABC", "B"}) insert(ix, 1, s);
  std::vector<std::string> order;
  std::int32_t rec;
  std::string k;
  // With no position held, a forward step begins at the smallest entry, so k and rec need no
  // starting value.
  for (stepForward(st(), ix, rec, k); status().succeeded; stepForward(st(), ix, rec, k)) order.push_back(k);
  EXPECT_EQ(order, (std::vector<std::string>{"", "A", "AB", "ABC", "B"}));
  k = "AA";
  findAtLeast(st(), ix, rec, k);
  EXPECT_EQ(k, "AB");
  // Fails because bytes compare as unsigned, which puts 0xff above every letter. Compared as
  // signed it would sort below them and find an entry.
  k = "\xff";
  findAtLeast(st(), ix, rec, k);
  EXPECT_FALSE(status().succeeded);
}

TEST_F(BTreeTest, StepsWrapAroundAtBothEnds) {
  ascending(300);
  std::int32_t rec = 0;
  std::string k = key6(300);
  findExact(st(), ix, rec, k);
  ASSERT_TRUE(status().succeeded);
  stepForward(st(), ix, rec, k);
  EXPECT_FALSE(status().succeeded);
  // Running off the end drops the position, and so the next forward step starts over at the first
  // entry.
  EXPECT_EQ(ix.pathDepth, 0);
  stepForward(st(), ix, rec, k);
  EXPECT_TRUE(status().succeeded);
  EXPECT_EQ(rec, 1);
  stepBackward(st(), ix, rec, k);
  EXPECT_FALSE(status().succeeded);
  // The failed step back from the first entry dropped the position too, so this one starts at the
  // last entry.
  stepBackward(st(), ix, rec, k);
  EXPECT_EQ(rec, 300);
  // Backward and forward from the middle, across page borders.
  k = key6(47);
  findExact(st(), ix, rec, k);
  stepBackward(st(), ix, rec, k);
  EXPECT_EQ(rec, 46);
  stepForward(st(), ix, rec, k);
  stepForward(st(), ix, rec, k);
  EXPECT_EQ(rec, 48);
}

TEST_F(BTreeTest, FindAtLeastLandsOnTheNextGreaterKey) {
  ascending(500, 10);
  struct Case {
    std::uint32_t asked;
    bool found;
    std::int32_t rec;
  } cases[] = {{0, true, 1}, {10, true, 1}, {11, true, 2}, {4705, true, 471}, {4990, true, 499},
               {5000, true, 500}, {5001, false, 0}, {470, true, 47}, {471, true, 48}};
  for (const Case& c : cases) {
    std::int32_t rec = 0;
    std::string k = key6(c.asked);
    findAtLeast(st(), ix, rec, k);
    EXPECT_EQ(status().succeeded, c.found) << c.asked;
    if (c.found) {
      EXPECT_EQ(rec, c.rec) << c.asked;
      // The caller's key is replaced by the one found, not left as the one asked for.
      EXPECT_EQ(k, key6(static_cast<std::uint32_t>(c.rec * 10)));
    }
  }
}

TEST_F(BTreeTest, UnderflowMergesWithRightSibling) {
  ascending(93);
  std::int32_t oldRoot = ix.root;
  // The left page drops to 45, one below the minimum, and the right one has only 46 and cannot
  // give any. Together with the separator that is 45 + 1 + 46 = 92, which just fits one page.
  remove(1, 1);
  EXPECT_EQ(ix.root, 1) << "the empty root gives way to the merged page";
  EXPECT_EQ(keysOf(1).size(), 92u);
  EXPECT_EQ(keysOf(1).front(), 2u);
  // Page 2 is freed first and the empty root after it, so the root heads the chain of free pages.
  EXPECT_EQ(ix.file.freeHead, oldRoot);
  EXPECT_EQ(ix.file.freeCount, 2);
  // Closed before the raw bytes are read, so that they show the final state of the pages.
  closeIndexFile(st(), ix);
  EXPECT_EQ(i32At(*fs.fileContent("/I.TDX"), 1385 * oldRoot), 2) << "the root links to the merged-away page";
  openIndexFile(st(), ix, "/I.TDX"_path, 6, true);
  expectSound();
}

TEST_F(BTreeTest, UnderflowBorrowsFromRightSibling) {
  ascending(100);
  // The left page keeps 45 entries and the right one has 53, enough to share. 47 comes down, 48 to
  // 50 move over and 51 goes up, leaving 49 on each side.
  remove(1, 1);
  PageView root = page(ix, ix.root);
  ASSERT_EQ(root.count(), 1);
  EXPECT_EQ(getU32BE(root.key(1) + 1), 51u);
  EXPECT_EQ(keysOf(root.leftChild()).size(), 49u);
  EXPECT_EQ(keysOf(root.leftChild()).back(), 50u);
  EXPECT_EQ(keysOf(root.rightChild(1)).size(), 49u);
  EXPECT_EQ(keysOf(root.rightChild(1)).front(), 52u);
  expectSound();
}

TEST_F(BTreeTest, LastChildBorrowsFromLeftSibling) {
  ascending(93, 10);
  // Fills the left page to 53 entries, so that it can give some away; the right one stays at its
  // minimum of 46.
  for (int i = 11; i <= 17; ++i) insert(ix, 1000 + i, key6(static_cast<std::uint32_t>(i)));
  // The right page falls to 45. Going left to right, 49 entries stay, 430 becomes the separator,
  // and 440 to 470 join the front of the right page, 470 being the old separator.
  remove(930, 93);
  PageView root = page(ix, ix.root);
  ASSERT_EQ(root.count(), 1);
  EXPECT_EQ(getU32BE(root.key(1) + 1), 430u);
  std::vector<std::uint32_t> left = keysOf(root.leftChild()), right = keysOf(root.rightChild(1));
  EXPECT_EQ(left.size(), 49u);
  EXPECT_EQ(left.back(), 420u);
  ASSERT_EQ(right.size(), 49u);
  EXPECT_EQ(right[0], 440u);
  EXPECT_EQ(right[3], 470u);
  EXPECT_EQ(right.back(), 920u);
  expectSound();
}

TEST_F(BTreeTest, LastChildMergesIntoLeftSibling) {
  ascending(93, 10);
  std::int32_t right = page(ix, ix.root).rightChild(1);
  std::int32_t oldRoot = ix.root;
  // No spare entries on the left this time: 46 + 1 + 45 = 92 go into page 1, and the tree loses a
  // level.
  remove(930, 93);
  EXPECT_EQ(ix.root, 1);
  EXPECT_EQ(keysOf(1).size(), 92u);
  EXPECT_EQ(keysOf(1).back(), 920u);
  EXPECT_EQ(ix.file.freeHead, oldRoot);
  std::int32_t rec = 0;
  std::string k;
  EXPECT_EQ(ix.file.freeCount, 2);
  (void)right;
  // No position is held after the removal, so a backward step starts at the largest entry.
  stepBackward(st(), ix, rec, k);
  EXPECT_EQ(rec, 92);
  expectSound();
}

TEST_F(BTreeTest, DeletingInnerKeysUsesThePredecessor) {
  ascending(2000);
  // Keys of the root and of inner pages go first: every one is replaced by its predecessor.
  for (int v = 2000; v >= 1; v -= 3) remove(static_cast<std::uint32_t>(v), v);
  expectSound();
  std::int32_t rec = 0;
  // The loop removed 2000, 1997 and so on down to 2, the numbers that leave 2 when divided by 3.
  // 1999 leaves 1 and must still be there.
  std::string k = key6(1999);
  findExact(st(), ix, rec, k);
  EXPECT_TRUE(status().succeeded);
  EXPECT_EQ(rec, 1999);
}

TEST_F(BTreeTest, DeletingTheLastEntryEmptiesTheIndex) {
  insert(ix, 4, key6(4));
  std::int32_t rootPage = ix.root;
  remove(4, 4);
  // Root 0 means an empty tree; page 0 is the file's header record and can never be a root.
  EXPECT_EQ(ix.root, 0);
  EXPECT_EQ(ix.file.freeHead, rootPage);
  EXPECT_EQ(ix.file.freeCount, 1);
  insert(ix, 5, key6(5));
  EXPECT_EQ(ix.root, rootPage) << "the freed page is used again";
  EXPECT_EQ(ix.file.freeCount, 0);
}

TEST_F(BTreeTest, CloseStoresRootAndOpenChecksKeyLength) {
  ascending(93);
  // The root number and the changed pages have to be in the file before its bytes can be compared.
  closeIndexFile(st(), ix);
  ASSERT_TRUE(status().noError);
  std::string b = *fs.fileContent("/I.TDX");
  // The header record and three tree pages, each 1385 bytes long.
  EXPECT_EQ(b.size(), 4u * 1385);
  EXPECT_EQ(i32At(b, 8), 3);
  EXPECT_EQ(getU16(reinterpret_cast<const std::uint8_t*>(b.data()) + 12), 1385);
  EXPECT_EQ(b.substr(20, 32), std::string("Q4 Termindatei Format 2.00     \x1a"));
  // The page size follows from the key length as 92 * length + 833. Length 6 gives 1385 and length
  // 5 gives 1293, so the file does not match and the index stays closed.
  openIndexFile(st(), ix, "/I.TDX"_path, 5, true);
  EXPECT_EQ(status().code, 1004);
  EXPECT_FALSE(ix.isOpen());
  // Length 7 is above the limit and gets its own code, different from that of a mismatch.
  openIndexFile(st(), ix, "/I.TDX"_path, 7, true);
  EXPECT_EQ(status().code, 1002);
  openIndexFile(st(), ix, "/I.TDX"_path, 6, true);
  EXPECT_TRUE(status().noError);
  EXPECT_EQ(ix.root, 3);
  EXPECT_EQ(ix.pathDepth, 0);
  expectSound();
}

TEST_F(BTreeTest, KeyLengthAboveSixIsRefusedAfterCreation) {
  BTreeIndex bad;
  createIndexFile(st(), bad, "/BAD.TDX"_path, 7, false);
  EXPECT_EQ(status().code, 1002);
  EXPECT_FALSE(bad.isOpen());
  // The refusal comes only after the file was created, so the file stays behind although the index
  // is not open.
  EXPECT_TRUE(fs.fileContent("/BAD.TDX").has_value());
}

// Key length 3: items of 12 bytes on disk, page size 92*3 + 833.
TEST_F(BTreeTest, NarrowPagesOnDisk) {
  BTreeIndex n;
  createIndexFile(st(), n, "/N.TDX"_path, 3, false);
  ASSERT_EQ(n.file.recordSize, 1109);
  for (int i = 1; i <= 200; ++i) {
    // High byte before low byte, so that comparing bytes gives numeric order. The list form keeps
    // the zero bytes inside the string.
    std::string k = {'\0', static_cast<char>(i >> 8), static_cast<char>(i & 0xFF)};
    insertKey(st(), n, i, k);
    ASSERT_TRUE(status().succeeded) << i;
  }
  closeIndexFile(st(), n);
  std::string b = *fs.fileContent("/N.TDX");
  ASSERT_EQ(b.size() % 1109, 0u);
  // Page 1 holds the first 46 keys; item 2 starts at 5 + 12.
  const auto* p = reinterpret_cast<const std::uint8_t*>(b.data()) + 1109;
  EXPECT_EQ(p[0], 46);
  EXPECT_EQ(getI32(p + 17), 2);  // record number
  EXPECT_EQ(p[17 + 8], 3);       // key length
  EXPECT_EQ(p[17 + 9 + 2], 2);   // last key byte of key 2
  openIndexFile(st(), n, "/N.TDX"_path, 3, false);
  StorageCheck c = checkIndexFile(st(), n);
  EXPECT_TRUE(c.ok()) << checkText(c);
  EXPECT_EQ(c.entries, 200);
  std::int32_t rec = 0;
  // The length is passed explicitly, since a plain literal would end at its first zero byte. 0x64
  // is 100, the record number expected below.
  std::string k = std::string("\0\0", 2) + '\x64';
  findExact(st(), n, rec, k);
  EXPECT_EQ(rec, 100);
  closeIndexFile(st(), n);
}

TEST_F(BTreeTest, CheckerFindsDamagedPages) {
  ascending(200);
  // Closed first, so that the damage is done to the finished file and is read back on opening.
  closeIndexFile(st(), ix);
  std::string b = *fs.fileContent("/I.TDX");
  // The first byte of a page is its entry count. Page 2 really holds 46 entries, as after any
  // ascending fill.
  b[1385 * 2] = 40;  // a leaf with too few items
  std::string swapped = b;
  fs.putFile("/I.TDX", b);
  openIndexFile(st(), ix, "/I.TDX"_path, 6, true);
  StorageCheck c = checkIndexFile(st(), ix);
  ASSERT_FALSE(c.ok());
  EXPECT_EQ(c.findings[0], "Indexseite 2: 40 Eintr\xE4ge (erlaubt 46 bis 92)");
  closeIndexFile(st(), ix);
  // Two keys of one page out of order.
  b = *fs.fileContent("/I.TDX");
  b[1385 * 2] = 46;
  // Past the 5 header bytes, 8 bytes of item data and the length byte lies the first key byte of
  // item 1. Setting it to 0x7f makes the first key larger than those after it.
  b[1385 * 2 + 5 + 8 + 1] = '\x7f';
  fs.putFile("/I.TDX", b);
  openIndexFile(st(), ix, "/I.TDX"_path, 6, true);
  c = checkIndexFile(st(), ix);
  ASSERT_FALSE(c.ok());
  EXPECT_EQ(c.findings[0], "Indexseite 2: Schl\xFCssel nicht in aufsteigender Folge");
}

TEST_F(BTreeTest, SameOperationsGiveTheSameFile) {
  auto run = [&](const std::string& name) {
    BTreeIndex x;
    createIndexFile(st(), x, FilePath::fromNative(name), 6, true);
    std::uint32_t v = 12345;
    for (int i = 0; i < 3000; ++i) {
      // Unsigned arithmetic wraps in a defined way, so the same sequence of operations arises on
      // every platform.
      v = v * 1103515245u + 12345u;
      // Only 700 keys and 50 record numbers, so that repeated insertions and removals that find
      // nothing occur too.
      std::string k = key6((v >> 8) % 700);
      if ((v >> 4) % 3 == 0) {
        std::int32_t rec = static_cast<std::int32_t>((v >> 12) % 50);
        removeKey(st(), x, rec, k);
      } else {
        insertKey(st(), x, static_cast<std::int32_t>((v >> 12) % 50), k);
      }
    }
    closeIndexFile(st(), x);
    return *fs.fileContent(name);
  };
  std::string a = run("/A.TDX");
  // Another index in use at the same time changes what the cache holds, not the file.
  BTreeIndex other;
  createIndexFile(st(), other, "/O.TDX"_path, 6, false);
  for (int i = 0; i < 500; ++i) insert(other, i, key6(static_cast<std::uint32_t>(i * 7919 % 1000)));
  std::string b = run("/B.TDX");
  closeIndexFile(st(), other);
  EXPECT_EQ(a, b);
  // The bytes themselves are pinned: any change to the order of item moves, splits, merges or
  // the free chain shows here, since files written before must stay what they are.
  std::uint64_t h = 1469598103934665603ull;
  // Each byte is mixed in before the multiplication, so the result depends on the order of the
  // bytes as well as on their values.
  for (unsigned char c : a) h = (h ^ c) * 1099511628211ull;
  EXPECT_EQ(a.size(), 24u * 1385);
  EXPECT_EQ(h, 0x46ae0743effc401ull) << std::hex << h;
}

// The leaf-at-a-time walks must hand over exactly what single steps give, stop where they are
// told (at page borders as well as inside pages) and leave the position where single steps
// would, in both directions.
TEST_F(BTreeTest, WalkingMatchesSingleStepsAndStopsWhereTold) {
  std::vector<std::uint32_t> values;
  // 7 and 6007 share no factor, so the 6000 values are all different. Halving them below makes
  // each key occur at most twice, which puts equal keys into the walks.
  for (std::uint32_t v = 1; v <= 6000; ++v) values.push_back(v * 7 % 6007);  // a scrambled order
  for (std::size_t i = 0; i < values.size(); ++i) insert(ix, static_cast<std::int32_t>(i + 1), key6(values[i] / 2));
  using Step = void (*)(Storage&, BTreeIndex&, std::int32_t&, std::string&);
  using Walk = void (*)(Storage&, BTreeIndex&, const EntryVisitor&);
  struct Direction {
    Step step;
    Walk walk;
  } directions[] = {{&stepForward, &stepForwardWhile}, {&stepBackward, &stepBackwardWhile}};
  struct Case {
    std::uint32_t from;
    int take;  // entries the walk accepts before it stops; -1 to the end
  } cases[] = {{0, 1}, {0, 46}, {0, 93}, {500, 400}, {2000, -1}, {2999, 3}, {3002, -1}, {1500, 700}};
  for (const Direction& dir : directions) {
    for (const Case& c : cases) {
      const std::string what = std::to_string(c.from) + (dir.step == &stepForward ? " forward" : " backward");
      // Single steps.
      std::vector<std::pair<std::int32_t, std::string>> stepped;
      std::int32_t rec = 0;
      std::string k = key6(c.from);
      findAtLeast(st(), ix, rec, k);
      // Steps once beyond the accepted entries, so rec ends on the first entry that was not taken,
      // the one the walk is to stop at.
      while (status().succeeded && (c.take < 0 || static_cast<int>(stepped.size()) < c.take)) {
        stepped.emplace_back(rec, k);
        dir.step(st(), ix, rec, k);
      }
      const bool steppedOn = status().succeeded;
      const std::int32_t steppedStop = rec;
      // The walk, from the same start: the first entry comes from the search, as for its callers.
      std::vector<std::pair<std::int32_t, std::string>> walked;
      k = key6(c.from);
      findAtLeast(st(), ix, rec, k);
      ASSERT_TRUE(status().succeeded);
      // The walk delivers what comes after the current position, so the entry found by the search
      // has to be added here.
      walked.emplace_back(rec, k);
      std::int32_t stop = 0;
      if (c.take != 1) {
        dir.walk(st(), ix, [&](std::int32_t n, const std::uint8_t* key) {
          if (c.take >= 0 && static_cast<int>(walked.size()) == c.take) {
            // The refused entry is noted but not collected, and the index stays positioned on it.
            stop = n;
            return false;
          }
          // The visitor gets the stored form: a length byte, then that many key bytes.
          walked.emplace_back(n, std::string(reinterpret_cast<const char*>(key + 1), key[0]));
          return true;
        });
      } else {
        // With one entry to take, the search has already supplied it; a single step then yields
        // the entry to stop at.
        dir.step(st(), ix, stop, k);
      }
      EXPECT_TRUE(status().noError);
      EXPECT_EQ(walked, stepped) << what;
      EXPECT_EQ(status().succeeded, steppedOn) << what;
      if (steppedOn) {
        EXPECT_EQ(stop, steppedStop) << what;
        // Resting on the entry it stopped at, the next single step goes on after it.
        std::int32_t next = 0, expected = 0;
        dir.step(st(), ix, next, k);
        std::string k2 = key6(c.from);
        findAtLeast(st(), ix, expected, k2);
        // From the first entry, as many steps as were collected lead to the stopping entry, and
        // one more to the entry after it. This moves the shared position, so next has to be
        // fetched before.
        for (std::size_t i = 0; i <= stepped.size(); ++i) dir.step(st(), ix, expected, k2);
        EXPECT_EQ(next, expected) << what;
      } else {
        // A walk that reached the end holds no position any more, just like a failed single step.
        EXPECT_EQ(ix.pathDepth, 0) << what;
      }
    }
  }
}

}  // namespace
}  // namespace q4::testing

namespace q4::testing {
namespace {

// Built in one pass: every size from an empty tree to three levels holds its entries in order,
// passes the check with pages well filled, and takes insertions and deletions afterwards; a
// build cut short by a failed write leaves the index empty, and building again succeeds.
class BuildTest : public StorageTest {
 protected:
  void build(BTreeIndex& ix, std::size_t count) {
    // Three entries in a row share a key and their record numbers rise, so the items arrive in
    // exactly the order the tree keeps: entries 0 to 2 have key 0 and records 1 to 3.
    buildIndex(st(), ix, count, [](std::size_t i, std::uint8_t* item) {
      makeItem(item, key6(static_cast<std::uint32_t>(i / 3)), static_cast<std::int32_t>(i + 1), 0);
    });
  }
};

TEST_F(BuildTest, ATreeBuiltFromOrderedEntriesIsSoundAndDense) {
  struct Case {
    std::size_t count;
    int height;
  };
  // 92 entries fill one page and 93 force a second level. Two levels hold at most 92 + 93 * 92 =
  // 8648 entries, so 200000 need three.
  const Case cases[] = {{0, 0}, {1, 1}, {92, 1}, {93, 2}, {94, 2}, {4000, 2}, {200000, 3}};
  int n = 0;
  for (const Case& c : cases) {
    BTreeIndex ix;
    createIndexFile(st(), ix, FilePath::fromNative("/B" + std::to_string(n++) + ".TDX"), 6, true);
    build(ix, c.count);
    ASSERT_TRUE(status().noError) << c.count;
    ASSERT_TRUE(status().succeeded) << c.count;
    StorageCheck check = checkIndexFile(st(), ix);
    EXPECT_TRUE(check.ok()) << c.count << "\n" << checkText(check);
    EXPECT_EQ(check.entries, static_cast<std::int32_t>(c.count));
    EXPECT_EQ(check.height, c.height) << c.count;
    if (c.count > 1000) {
      // For 4000 entries this allows fewer than 53 pages. Inserting them one by one in ascending
      // order would leave leaves of 46 and need about 85.
      EXPECT_LT(check.pages, static_cast<std::int32_t>(c.count / 75)) << c.count;
    }
    std::vector<std::int32_t> order;
    // Drops any position, so that the walk begins at the first entry.
    ix.pathDepth = 0;
    stepForwardWhile(st(), ix, [&](std::int32_t rec, const std::uint8_t*) {
      order.push_back(rec);
      return true;
    });
    ASSERT_EQ(order.size(), c.count);
    for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], static_cast<std::int32_t>(i + 1)) << c.count;
    // Changes afterwards: an entry in the middle and one at the end, and one taken out.
    insert(ix, 999999, key6(static_cast<std::uint32_t>(c.count / 6)));
    insert(ix, 999998, key6(1u << 30));
    // With duplicates allowed, the record number must be given to remove this entry and not one of
    // its equals.
    std::int32_t rec = 999999;
    std::string k = key6(static_cast<std::uint32_t>(c.count / 6));
    removeKey(st(), ix, rec, k);
    EXPECT_TRUE(status().succeeded) << c.count;
    check = checkIndexFile(st(), ix);
    EXPECT_TRUE(check.ok()) << c.count << "\n" << checkText(check);
    // Two entries were added and one was taken out.
    EXPECT_EQ(check.entries, static_cast<std::int32_t>(c.count + 1));
    closeIndexFile(st(), ix);
  }
}

TEST_F(BuildTest, ABuildCutShortLeavesTheIndexEmptyForAnotherTry) {
  BTreeIndex ix;
  createIndexFile(st(), ix, "/B.TDX"_path, 6, true);
  // Pages go out about a megabyte a write: enough entries for the second write to fail.
  Fault f = failAt(2, FsOp::write);
  // Limits the fault to the index file, so that only its own writes are counted.
  f.pathContains = "B.TDX";
  fs.addFault(f);
  // 70000 entries need at least 761 pages of 1385 bytes, a little over a million bytes, so one
  // write is not enough.
  build(ix, 70000);
  EXPECT_FALSE(status().noError);
  EXPECT_EQ(ix.root, 0);
  // Only the header record is left; the pages already written no longer count.
  EXPECT_EQ(totalRecords(ix.file), 1);
  fs.clearFaults();
  // Uses the same open index without creating it anew, so the failed attempt must have left it in
  // a usable state.
  build(ix, 70000);
  ASSERT_TRUE(status().succeeded);
  StorageCheck check = checkIndexFile(st(), ix);
  EXPECT_TRUE(check.ok()) << checkText(check);
  EXPECT_EQ(check.entries, 70000);
}

}  // namespace
}  // namespace q4::testing
