// The check of an index whose backward walk runs beside the forward one, on a storage of its
// own over the real file system: it finds what the check in one thread finds.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/posix_file_system.h"
#include "storage/read_ahead.h"
#include "storage_fixture.h"

namespace q4::testing {
namespace {

namespace stdfs = std::filesystem;

struct PosixIndex {
  PosixFileSystem fs;
  std::unique_ptr<Storage> storage = initStorage(fs);
  std::string dir;
  BTreeIndex ix;

  PosixIndex() {
    dir = (stdfs::temp_directory_path() / "q4ixXXXXXX").string();
    EXPECT_NE(::mkdtemp(dir.data()), nullptr);
  }
  ~PosixIndex() {
    if (ix.isOpen()) discardIndexFile(*storage, ix);
    stdfs::remove_all(dir);
  }
};

// Many equal keys over several levels of pages; the forward walk's visitor sees every entry.
TEST(IndexCheckBeside, FindsWhatTheCheckInOneThreadFinds) {
  PosixIndex p;
  Storage& s = *p.storage;
  const FilePath name = FilePath::fromNative(p.dir + "/I.TDX");
  createIndexFile(s, p.ix, name, 6, true);
  for (int i = 0; i < 20000; ++i) {
    std::string k = key6(static_cast<std::uint32_t>(i * 7919 % 3000));
    insertKey(s, p.ix, i + 1, k);
  }
  closeIndexFile(s, p.ix);
  ASSERT_TRUE(s.status.noError);

  for (bool damaged : {false, true}) {
    if (damaged) {
      // The last page cut short: the tree check finds it outside the file, and no walk runs.
      stdfs::resize_file(name.native(), stdfs::file_size(name.native()) - 1);
    }
    StorageCheck alone, together;
    std::int32_t seenAlone = 0, seenTogether = 0;
    for (bool beside : {false, true}) {
      openIndexFile(s, p.ix, name, 6, true);
      ASSERT_TRUE(p.ix.isOpen());
      ReadAheadFileSystem readAhead(p.fs);
      std::unique_ptr<Storage> other = initStorage(readAhead);
      std::int32_t& seen = beside ? seenTogether : seenAlone;
      const EntryVisitor count = [&](std::int32_t, const std::uint8_t*) { return ++seen > 0; };
      (beside ? together : alone) = checkIndexFile(s, p.ix, count, beside ? other.get() : nullptr);
      discardIndexFile(s, p.ix);
    }
    EXPECT_EQ(checkText(together), checkText(alone)) << "damaged " << damaged;
    EXPECT_EQ(together.entries, alone.entries);
    EXPECT_EQ(together.forwardWalked, alone.forwardWalked);
    EXPECT_EQ(seenTogether, seenAlone);
    if (!damaged) {
      EXPECT_TRUE(together.ok()) << checkText(together);
      EXPECT_EQ(seenTogether, 20000);
    }
  }
}

}  // namespace
}  // namespace q4::testing
