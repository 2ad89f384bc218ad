/*
 * Drives the whole-file replacement against the in-memory file system, which can fail a chosen
 * call, run out of space or crash. Each test sets up the directory, lets replaceWholeFile or a
 * ReplacementFile work on it, and then judges the outcome by file contents, remaining names and
 * open handles. The step-by-step tests rely on the order write, flush, replace.
 */
#include "storage/replacement_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "fake_file_system.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::Fault;
using testing::failAt;
using testing::FakeFileSystem;
using testing::FsOp;

const std::string kTarget = "/d/ziel.dat";
const std::string kOld = "bisheriger Inhalt";
const std::string kNew(5000, 'n');

// Code 0 together with shortBy makes the fake report success with fewer bytes done; failAt leaves
// shortBy at 0 and so can only produce plain errors.
Fault shortWrite(std::size_t by) {
  Fault f;
  f.atCall = 1;
  f.op = FsOp::write;
  f.code = 0;
  f.shortBy = by;
  return f;
}

// Every step that can fail, failing once: the target keeps its old content and nothing is left
// beside it; a short transfer is continued.
TEST(ReplacementFile, TheTargetIsTheOldFileOrTheNewOneAndNothingStaysBeside) {
  struct Case {
    const char* what;
    std::optional<Fault> fault;
    std::optional<std::uint64_t> freeSpace;
    IoCode code;
  } cases[] = {
      {"no fault", std::nullopt, std::nullopt, 0},
      {"silent short write", shortWrite(1000), std::nullopt, 0},
      {"create", failAt(1, FsOp::open, 5), std::nullopt, 5},
      {"disk full", std::nullopt, 3000, 101},
      {"write", failAt(1, FsOp::write, 162), std::nullopt, 162},
      {"flush", failAt(1, FsOp::flush, 101), std::nullopt, 101},
      {"close", failAt(1, FsOp::close, 101), std::nullopt, 101},
      {"replace", failAt(1, FsOp::replace, 5), std::nullopt, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fake for each case starts its call counts at zero, and putFile is not counted, so
    // "call 1" is the first one made by the replacement itself.
    FakeFileSystem fs;
    fs.putFile(kTarget, kOld);
    if (c.fault) fs.addFault(*c.fault);
    fs.setFreeSpace(c.freeSpace);
    EXPECT_EQ(replaceWholeFile(fs, FilePath::fromNative(kTarget), kNew), c.code);
    EXPECT_EQ(fs.fileContent(kTarget), c.code == 0 ? kNew : kOld);
    EXPECT_EQ(fs.allFiles(), std::vector<std::string>{kTarget});
    EXPECT_EQ(fs.openHandles(), 0);
  }
}

TEST(ReplacementFile, TheNewContentIsOnDiskBeforeItTakesThePlace) {
  FakeFileSystem fs;
  fs.putFile(kTarget, kOld);
  fs.putFile("/d/ziel.neu", "Rest eines abgebrochenen Laufs");  // written over
  ReplacementFile file(fs, FilePath::fromNative(kTarget), "/d/ziel.neu"_path);
  ASSERT_EQ(file.prepare(kNew), 0);
  // Closing also makes data durable in the fake, so the contents after the crash would not prove a
  // flush; the count does.
  EXPECT_EQ(fs.calls(FsOp::flush), 1);
  // Killed before the replacement: the old file, and the complete new one beside it.
  fs.crash();
  EXPECT_EQ(fs.fileContent(kTarget), kOld);
  EXPECT_EQ(fs.fileContent("/d/ziel.neu"), kNew);
  ASSERT_EQ(file.replace(), 0);
  fs.crash();
  EXPECT_EQ(fs.fileContent(kTarget), kNew);
  EXPECT_EQ(fs.allFiles(), std::vector<std::string>{kTarget});
}

TEST(ReplacementFile, AnUnfinishedReplacementRemovesItsScratchFile) {
  FakeFileSystem fs;
  // The target is never put here, so its directory must be made, or creating a file in it would
  // fail with 3.
  fs.makeDirectory("/d");
  {
    ReplacementFile file(fs, FilePath::fromNative(kTarget));
    ASSERT_EQ(file.create(), 0);
    std::size_t done = 0;
    ASSERT_EQ(file.write(0, "halb", done), 0);
    EXPECT_EQ(done, 4u);
  }
  // The block's end has destroyed the object without replace().
  EXPECT_TRUE(fs.allFiles().empty());
  EXPECT_EQ(fs.openHandles(), 0);
}

}  // namespace
}  // namespace q4
