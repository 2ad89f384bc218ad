// An in-memory FileSystem with DOS semantics for the tests. Every call is counted; a fault
// can be set to strike at the n-th call (of all calls or of one kind), once or from then on,
// as an error code or as a short transfer. Written data counts as durable only after flush
// (or close); crash() throws away everything else, as a power cut would.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace q4::testing {

enum class FsOp {
  open, close, read, write, fileSize, truncate, flush, copyRange, modificationTime,
  setModificationTime, rename, replace, remove, makeDirectory, removeDirectory, listDirectory,
  stat, freeSpace, createTempFile, setCurrentDirectory, any
};

struct Fault {
  long atCall = 0;               // 1-based count of matching calls
  FsOp op = FsOp::any;           // which calls count
  IoCode code = 162;             // the error reported (0 with shortBy: a silent short transfer)
  bool persistent = false;       // fail every matching call from then on
  std::size_t shortBy = 0;       // for read/write/copyRange: transfer this many bytes less instead
  std::string pathContains;      // only calls on paths (or handles opened on paths) containing this
};

// Shorthand for the common fault: the n-th call of `op` fails with `code`.
inline Fault failAt(long atCall, FsOp op, IoCode code = 162, bool persistent = false) {
  Fault f;
  f.atCall = atCall;
  f.op = op;
  f.code = code;
  f.persistent = persistent;
  return f;
}

class FakeFileSystem : public FileSystem {
 public:
  FakeFileSystem();

  // Test control.
  void addFault(const Fault& fault) { faults_.push_back({fault, 0, false}); }
  void clearFaults() { faults_.clear(); }
  long calls(FsOp op = FsOp::any) const;
  void resetCounts() { counts_.clear(); }
  bool faultStruck() const;
  void setFreeSpace(std::optional<std::uint64_t> bytes) { freeSpace_ = bytes; }
  void crash();  // every file loses what was not flushed; open handles are gone

  // Direct access, bypassing faults and counts.
  void putFile(const std::string& path, const std::string& content, FileTime modified = 0);
  std::optional<std::string> fileContent(const std::string& path) const;
  std::vector<std::string> allFiles() const;  // full names, sorted
  // The handles of files, lock files aside (a program keeps those open while it uses a file).
  int openHandles() const;
  void setClockTime(FileTime t) { now_ = t; }

  // The interface. The fake keeps its names as the program's held texts, as the test controls
  // above take them; the overloads for such names are those of FileSystem.
  Q4_FILE_SYSTEM_HELD_NAMES;
  IoCode open(const FilePath& path, OpenMode mode, FileHandle& handle) override;
  IoCode close(FileHandle handle) override;
  IoCode read(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t size,
              std::size_t& done) override;
  IoCode write(FileHandle handle, std::uint64_t offset, const void* buffer, std::size_t size,
               std::size_t& done) override;
  IoCode fileSize(FileHandle handle, std::uint64_t& size) override;
  IoCode truncate(FileHandle handle, std::uint64_t size) override;
  IoCode flush(FileHandle handle) override;
  IoCode copyRange(FileHandle source, std::uint64_t sourceOffset, FileHandle target,
                   std::uint64_t targetOffset, std::size_t size, std::size_t& done) override;
  IoCode modificationTime(const FilePath& path, FileTime& time) override;
  IoCode setModificationTime(const FilePath& path, FileTime time) override;
  IoCode rename(const FilePath& from, const FilePath& to) override;
  IoCode replace(const FilePath& from, const FilePath& to) override;
  IoCode remove(const FilePath& path) override;
  IoCode makeDirectory(const FilePath& path) override;
  IoCode removeDirectory(const FilePath& path) override;
  IoCode listDirectory(const FilePath& directory, const std::string& pattern,
                       std::vector<DirectoryEntry>& entries) override;
  IoCode stat(const FilePath& path, DirectoryEntry& entry) override;
  IoCode freeSpace(const FilePath& path, std::uint64_t& bytes) override;
  IoCode createTempFile(const std::string& prefix, FilePath& path) override;
  // Names are kept without regard to letter case: every spelling of a file is the file.
  FilePath realName(const FilePath& path) override;
  FilePath currentDirectory() override { return FilePath::fromHeldName(cwd_); }
  IoCode setCurrentDirectory(const FilePath& path) override;
  // Locks as the operating system keeps them for open file descriptions: two handles conflict,
  // closing a handle drops its locks.
  IoCode openLockFile(const FilePath& path, FileHandle& handle) override;
  IoCode setLock(FileHandle handle, int slot, LockKind kind) override;

 private:
  struct File {
    std::string name;  // full path as created
    std::string data;
    std::string durable;
    FileTime modified = 0;
  };
  struct Handle {
    std::shared_ptr<File> file;
    bool writable = false;
    bool lockOnly = false;
  };
  struct ActiveFault {
    Fault fault;
    long seen;
    bool struck;
  };

  std::string absolute(const std::string& path) const;  // normalised, as written
  std::string spelling(const std::string& path) const;  // as created, where it was
  static std::string key(const std::string& absolutePath);
  std::string parentOf(const std::string& absolutePath) const;
  bool directoryExists(const std::string& absolutePath) const;
  // Counts the call and answers the fault that strikes it, if any.
  const Fault* strike(FsOp op, const std::string& path);
  std::string handlePath(FileHandle h) const;
  FileTime tick() { return now_ += 1000000; }

  std::map<std::string, std::shared_ptr<File>> files_;  // by key()
  std::map<std::string, std::string> directories_;      // key() → name as created
  std::map<FileHandle, Handle> handles_;
  // (lock file key, slot) → the handles holding a lock there.
  std::map<std::pair<std::string, int>, std::map<FileHandle, LockKind>> locks_;
  std::vector<ActiveFault> faults_;
  std::map<FsOp, long> counts_;
  std::optional<std::uint64_t> freeSpace_;
  std::string cwd_ = "/";
  FileHandle nextHandle_ = 3;
  int tempCounter_ = 0;
  FileTime now_ = 1700000000LL * 1000000000LL;
};

}  // namespace q4::testing
