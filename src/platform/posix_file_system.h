// The FileSystem on the real operating system. Every path is first resolved by
// resolveCaseInsensitive: the exact spelling wins, a case-blind match is the fallback.
#pragma once

#include "platform/file_system.h"

namespace q4 {

// The folder for the program's scratch files and safety copies: `tmp` in the user's own
// directory, mode 0700, checked to belong to the user; empty when it cannot be made so.
std::string privateTemporaryDirectory();
// Removes what programs that are no longer running left in that folder (the windowed program
// calls it as it starts, so that a crash leaves nothing behind for long).
void tidyScratchFolder();

class PosixFileSystem : public FileSystem {
 public:
  IoCode open(const FilePath& path, OpenMode mode, FileHandle& handle) override;
  IoCode close(FileHandle handle) override;
  IoCode read(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t size,
              std::size_t& done) override;
  IoCode write(FileHandle handle, std::uint64_t offset, const void* buffer, std::size_t size,
               std::size_t& done) override;
  // Many small pieces are read by several threads at once: a piece of a file in the page cache
  // costs about a microsecond to fetch, most of it waiting for memory, and that waiting
  // overlaps across threads. Few pieces are read here alone.
  void readScattered(FileHandle handle, std::span<ReadPiece> pieces) override;
  void expectScatteredReads(std::size_t pieces) override;
  bool readsFromSeveralThreads() const override { return true; }
  IoCode fileSize(FileHandle handle, std::uint64_t& size) override;
  IoCode truncate(FileHandle handle, std::uint64_t size) override;
  IoCode flush(FileHandle handle) override;
  void startFlush(FileHandle handle, std::uint64_t offset, std::uint64_t size) override;
  void reserveSpace(FileHandle handle, std::uint64_t size) override;
  IoCode copyRange(FileHandle source, std::uint64_t sourceOffset, FileHandle target,
                   std::uint64_t targetOffset, std::size_t size, std::size_t& done) override;
  IoCode modificationTime(const FilePath& path, FileTime& time) override;
  IoCode setModificationTime(const FilePath& path, FileTime time) override;
  IoCode rename(const FilePath& from, const FilePath& to) override;
  // Forces `from` to the device first and the directory after, so that after a power cut the
  // name holds either the old or the whole new file.
  IoCode replace(const FilePath& from, const FilePath& to) override;
  IoCode remove(const FilePath& path) override;
  IoCode makeDirectory(const FilePath& path) override;
  IoCode removeDirectory(const FilePath& path) override;
  IoCode listDirectory(const FilePath& directory, const std::string& pattern,
                       std::vector<DirectoryEntry>& entries) override;
  IoCode stat(const FilePath& path, DirectoryEntry& entry) override;
  IoCode freeSpace(const FilePath& path, std::uint64_t& bytes) override;
  // In a folder of the user's own (see privateTemporaryDirectory), created with mode 0600.
  IoCode createTempFile(const std::string& prefix, FilePath& path) override;
  IoCode flushDirectory(const FilePath& directory) override;
  // Open-file-description locks: two handles conflict even inside one process, and closing
  // another handle on the same file does not drop them.
  IoCode openLockFile(const FilePath& path, FileHandle& handle) override;
  IoCode setLock(FileHandle handle, int slot, LockKind kind) override;
  FilePath realName(const FilePath& path) override;
  FilePath currentDirectory() override;
  IoCode setCurrentDirectory(const FilePath& path) override;
};

}  // namespace q4
