// A FileSystem that serves small reads out of a few large blocks read ahead, and passes
// everything else to the file system beneath. It is for a reader that goes through the pages
// of a file one at a time, forwards or backwards (the check of an index and its cursor walks,
// which go from the leaves to the inner pages behind them and back): instead of a system call
// for every page, one for every block. Any write, truncation or closing of a handle forgets
// what was read through it.
#pragma once

#include <vector>

#include "platform/file_system.h"

namespace q4 {

class ReadAheadFileSystem final : public FileSystem {
 public:
  explicit ReadAheadFileSystem(FileSystem& inner, std::size_t blockBytes = std::size_t{1} << 19, int blocks = 4);

  IoCode open(const FilePath& path, OpenMode mode, FileHandle& handle) override {
    return inner_.open(path, mode, handle);
  }
  IoCode close(FileHandle handle) override;
  IoCode read(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t size, std::size_t& done) override;
  IoCode write(FileHandle handle, std::uint64_t offset, const void* buffer, std::size_t size,
               std::size_t& done) override;
  void readScattered(FileHandle handle, std::span<ReadPiece> pieces) override { inner_.readScattered(handle, pieces); }
  void expectScatteredReads(std::size_t pieces) override { inner_.expectScatteredReads(pieces); }
  IoCode fileSize(FileHandle handle, std::uint64_t& size) override { return inner_.fileSize(handle, size); }
  IoCode truncate(FileHandle handle, std::uint64_t size) override;
  IoCode flush(FileHandle handle) override { return inner_.flush(handle); }
  IoCode copyRange(FileHandle source, std::uint64_t sourceOffset, FileHandle target, std::uint64_t targetOffset,
                   std::size_t size, std::size_t& done) override;
  IoCode modificationTime(const FilePath& path, FileTime& time) override { return inner_.modificationTime(path, time); }
  IoCode setModificationTime(const FilePath& path, FileTime time) override {
    return inner_.setModificationTime(path, time);
  }
  IoCode rename(const FilePath& from, const FilePath& to) override { return inner_.rename(from, to); }
  IoCode replace(const FilePath& from, const FilePath& to) override { return inner_.replace(from, to); }
  IoCode remove(const FilePath& path) override { return inner_.remove(path); }
  IoCode makeDirectory(const FilePath& path) override { return inner_.makeDirectory(path); }
  IoCode removeDirectory(const FilePath& path) override { return inner_.removeDirectory(path); }
  IoCode listDirectory(const FilePath& directory, const std::string& pattern,
                       std::vector<DirectoryEntry>& entries) override {
    return inner_.listDirectory(directory, pattern, entries);
  }
  IoCode stat(const FilePath& path, DirectoryEntry& entry) override { return inner_.stat(path, entry); }
  IoCode freeSpace(const FilePath& path, std::uint64_t& bytes) override { return inner_.freeSpace(path, bytes); }
  IoCode createTempFile(const std::string& prefix, FilePath& path) override {
    return inner_.createTempFile(prefix, path);
  }
  IoCode flushDirectory(const FilePath& directory) override { return inner_.flushDirectory(directory); }
  IoCode openLockFile(const FilePath& path, FileHandle& handle) override { return inner_.openLockFile(path, handle); }
  IoCode setLock(FileHandle handle, int slot, LockKind kind) override { return inner_.setLock(handle, slot, kind); }
  FilePath realName(const FilePath& path) override { return inner_.realName(path); }
  FilePath currentDirectory() override { return inner_.currentDirectory(); }
  IoCode setCurrentDirectory(const FilePath& path) override { return inner_.setCurrentDirectory(path); }

  // Block reads made, for measurements.
  std::size_t blockReads() const { return blockReads_; }

 private:
  struct Block {
    FileHandle handle = kNoHandle;
    std::uint64_t start = 0;  // offset of bytes[0] in the file
    std::vector<std::uint8_t> bytes;
    std::uint64_t used = 0;  // when it last served a read
  };
  void forget(FileHandle handle);

  FileSystem& inner_;
  std::size_t blockBytes_;
  std::vector<Block> blocks_;
  std::uint64_t clock_ = 0;
  std::size_t blockReads_ = 0;
};

}  // namespace q4
