#include "storage/read_ahead.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_file_system.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::failAt;
using testing::FakeFileSystem;
using testing::FsOp;

constexpr std::size_t kBlock = 1024;

// Bytes that differ from page to page, so that a page served from the wrong place shows.
std::string pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 97) & 0xFF);
  return s;
}

struct ReadAheadRig {
  FakeFileSystem inner;
  ReadAheadFileSystem fs{inner, kBlock, 2};
  std::string content = pattern(5 * kBlock + 300);  // a short last block
  FileHandle h = kNoHandle;

  ReadAheadRig() {
    inner.putFile("/d/INDEX.TDX", content);
    EXPECT_EQ(fs.open("/d/INDEX.TDX"_path, OpenMode::readWrite, h), 0);
  }
  // What a read of `size` bytes at `offset` answers, and its code.
  std::string read(std::uint64_t offset, std::size_t size, IoCode* code = nullptr) {
    std::string out(size, '\0');
    std::size_t done = 0;
    IoCode c = fs.read(h, offset, out.data(), size, done);
    if (code) *code = c;
    out.resize(done);
    return out;
  }
};

// Pages read one by one forwards, backwards and across the blocks' ends answer what the file
// holds, up to its end, with one read beneath for each block a walk enters.
TEST(ReadAheadFileSystem, ServesPagesInEitherDirectionAsTheFileHoldsThem) {
  ReadAheadRig rig;
  constexpr std::size_t kPage = 100;
  const std::size_t pages = rig.content.size() / kPage + 1;
  rig.inner.resetCounts();
  for (std::size_t p = 0; p < pages; ++p)
    ASSERT_EQ(rig.read(p * kPage, kPage), rig.content.substr(p * kPage, kPage)) << "forwards, page " << p;
  EXPECT_LE(rig.inner.calls(FsOp::read), 6 + 5);  // each block once; the reads across an end pass through
  for (std::size_t p = pages; p-- > 0;)
    ASSERT_EQ(rig.read(p * kPage, kPage), rig.content.substr(p * kPage, kPage)) << "backwards, page " << p;
  // Beyond the end, and a read too large for a block.
  EXPECT_EQ(rig.read(rig.content.size() + 10, kPage), "");
  EXPECT_EQ(rig.read(10, 3 * kBlock), rig.content.substr(10, 3 * kBlock));
}

// A write through the handle is read back, not the block read before it; a failing read
// beneath is the read's own failure.
TEST(ReadAheadFileSystem, WritesAreReadBackAndFailuresPassThrough) {
  ReadAheadRig rig;
  ASSERT_EQ(rig.read(200, 4), rig.content.substr(200, 4));
  std::size_t done = 0;
  ASSERT_EQ(rig.fs.write(rig.h, 200, "ABCD", 4, done), 0);
  EXPECT_EQ(rig.read(198, 8), rig.content.substr(198, 2) + "ABCD" + rig.content.substr(204, 2));

  rig.inner.addFault(failAt(1, FsOp::read, 162, true));
  IoCode code = 0;
  rig.read(3 * kBlock + 5, 10, &code);
  EXPECT_EQ(code, 162);
}

}  // namespace
}  // namespace q4
