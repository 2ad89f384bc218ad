/*
 * Answers small reads from large blocks held in memory and leaves all other work to the inner file
 * system. read finds the block around the offset, loads it in place of the least recently used one
 * if it is absent, and copies the wanted part out. Calls that change a file or end a handle go
 * through forget first, so that later reads through that handle load afresh.
 */
#include "storage/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace q4 {

// Both minimums matter to read, which divides by blockBytes_ and needs at least one block to
// replace.
ReadAheadFileSystem::ReadAheadFileSystem(FileSystem& inner, std::size_t blockBytes, int blocks)
    : inner_(inner), blockBytes_(std::max<std::size_t>(blockBytes, 1)), blocks_(static_cast<std::size_t>(std::max(blocks, 1))) {}

void ReadAheadFileSystem::forget(FileHandle handle) {
  for (Block& b : blocks_)
    if (b.handle == handle) b = Block{};
}

IoCode ReadAheadFileSystem::close(FileHandle handle) {
  forget(handle);
  return inner_.close(handle);
}

IoCode ReadAheadFileSystem::read(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t size,
                                 std::size_t& done) {
  // Large reads gain nothing from a block, and those across a block's end are rare.
  const std::uint64_t start = offset / blockBytes_ * blockBytes_;
  // With blocks of 524288 bytes, reads above 65536 bytes go straight through, and so do 1024 bytes
  // at 524000, which would end in the next block. kNoHandle is kept out because empty blocks carry
  // it and would match at start 0.
  if (handle == kNoHandle || size > blockBytes_ / 8 || offset + size > start + blockBytes_)
    return inner_.read(handle, offset, buffer, size, done);
  auto found = std::find_if(blocks_.begin(), blocks_.end(),
                            [&](const Block& b) { return b.handle == handle && b.start == start; });
  if (found == blocks_.end()) {
    // Empty blocks have `used` 0 while the clock hands out values from 1, so they are taken before
    // a filled block is given up.
    found = std::min_element(blocks_.begin(), blocks_.end(),
                             [](const Block& a, const Block& b) { return a.used < b.used; });
    *found = Block{};
    found->bytes.resize(blockBytes_);
    std::size_t got = 0;
    // A failed block read leaves the read itself to report its failure as it would.
    if (inner_.read(handle, start, found->bytes.data(), blockBytes_, got) != 0) {
      *found = Block{};
      return inner_.read(handle, offset, buffer, size, done);
    }
    ++blockReads_;
    found->bytes.resize(got);
    found->handle = handle;
    found->start = start;
  }
  found->used = ++clock_;
  const std::vector<std::uint8_t>& bytes = found->bytes;
  const auto at = static_cast<std::size_t>(offset - start);
  // Near the end of the file a block is short: with 3000 bytes in it, 1024 wanted at 2500 give
  // done = 500, and at 3000 give 0, both with code 0.
  done = at < bytes.size() ? std::min(size, bytes.size() - at) : 0;
  if (done > 0) std::memcpy(buffer, bytes.data() + at, done);
  return 0;
}

IoCode ReadAheadFileSystem::write(FileHandle handle, std::uint64_t offset, const void* buffer, std::size_t size,
                                  std::size_t& done) {
  forget(handle);
  return inner_.write(handle, offset, buffer, size, done);
}

IoCode ReadAheadFileSystem::truncate(FileHandle handle, std::uint64_t size) {
  forget(handle);
  return inner_.truncate(handle, size);
}

IoCode ReadAheadFileSystem::copyRange(FileHandle source, std::uint64_t sourceOffset, FileHandle target,
                                      std::uint64_t targetOffset, std::size_t size, std::size_t& done) {
  forget(target);
  return inner_.copyRange(source, sourceOffset, target, targetOffset, size, done);
}

}  // namespace q4
