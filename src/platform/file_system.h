// The file services the program runs on: a name is taken as spelled, and only where that exact
// path does not exist are its components looked for without regard to letter case; files are read and written at byte offsets (the record layer turns
// record numbers into offsets), and every failure is a numeric code as the I/O error report
// knows them (2 file not found, 3 path not found, 4 too many open files, 5 access denied,
// 6 bad handle, 17 not the same device, 100 short read, 101 short write or disk full,
// 150 read-only file system, 162 hardware error; other errno values pass unchanged).
//
// Names are FilePaths, the system's own bytes.
//
// There are two implementations: the POSIX one (posix_file_system.h) and the in-memory fake
// of the tests, which can fail any chosen call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file_path.h"

namespace q4 {

using IoCode = int;  // 0 = success
using FileHandle = int;
constexpr FileHandle kNoHandle = -1;

enum class OpenMode {
  readOnly,   // the file must exist
  readWrite,  // the file must exist
  create,     // created or truncated, read and write
};

// One piece of a scattered read: `size` bytes at `offset` into `buffer`; the read fills in
// `done` and `code` as read() would answer them.
struct ReadPiece {
  std::uint64_t offset = 0;
  void* buffer = nullptr;
  std::size_t size = 0;
  std::size_t done = 0;
  IoCode code = 0;
};

// Modification times in nanoseconds since 1970 (UTC).
using FileTime = std::int64_t;

// Locks that programs sharing a file take on the bytes of a small lock file beside it.
enum class LockKind { none, shared, exclusive };

// The code of a lock that another holder stands in the way of (the DOS sharing violation).
inline constexpr int kLockBusy = 32;

struct DirectoryEntry {
  FilePath name;  // the name as stored, without directory
  bool isDirectory = false;
  std::uint64_t size = 0;
  FileTime modified = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual IoCode open(const FilePath& path, OpenMode mode, FileHandle& handle) = 0;
  virtual IoCode close(FileHandle handle) = 0;
  // Reads up to `size` bytes at `offset`; `done` is what was transferred (less at the end).
  virtual IoCode read(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t size,
                      std::size_t& done) = 0;
  virtual IoCode write(FileHandle handle, std::uint64_t offset, const void* buffer, std::size_t size,
                       std::size_t& done) = 0;
  // Reads every piece, each with its own result, as if by read() one after the other; an
  // implementation may read them at the same time (the pieces' buffers must not overlap). A
  // failed piece does not stop the others.
  virtual void readScattered(FileHandle handle, std::span<ReadPiece> pieces) {
    for (ReadPiece& p : pieces) p.code = read(handle, p.offset, p.buffer, p.size, p.done);
  }
  // Says that readScattered will soon be asked for at least `pieces` pieces, so that what it
  // reads them with can be made ready meanwhile.
  virtual void expectScatteredReads(std::size_t pieces) { (void)pieces; }
  // Whether read() may be called from several threads at once.
  virtual bool readsFromSeveralThreads() const { return false; }
  virtual IoCode fileSize(FileHandle handle, std::uint64_t& size) = 0;
  virtual IoCode truncate(FileHandle handle, std::uint64_t size) = 0;
  // Forces written data to the device.
  virtual IoCode flush(FileHandle handle) = 0;
  // Starts sending `size` bytes written at `offset` on to the device without waiting for them,
  // so that a later flush has less left to wait for. Only a hint: it promises nothing.
  virtual void startFlush(FileHandle handle, std::uint64_t offset, std::uint64_t size) {
    (void)handle, (void)offset, (void)size;
  }
  // Sets aside room on the device for the file to grow to `size` bytes, its size unchanged, so
  // that writing it later need not look for room piece by piece. Only a hint as well.
  virtual void reserveSpace(FileHandle handle, std::uint64_t size) { (void)handle, (void)size; }
  // Copies `size` bytes from `source` at `sourceOffset` to `target` at `targetOffset` inside
  // the kernel where it can; `done` is what was copied.
  virtual IoCode copyRange(FileHandle source, std::uint64_t sourceOffset, FileHandle target,
                           std::uint64_t targetOffset, std::size_t size, std::size_t& done) = 0;

  virtual IoCode modificationTime(const FilePath& path, FileTime& time) = 0;
  virtual IoCode setModificationTime(const FilePath& path, FileTime time) = 0;
  // DOS rename: fails with 5 when `to` exists.
  virtual IoCode rename(const FilePath& from, const FilePath& to) = 0;
  // Atomically puts `from` in the place of `to`, replacing it if it exists.
  virtual IoCode replace(const FilePath& from, const FilePath& to) = 0;
  virtual IoCode remove(const FilePath& path) = 0;
  virtual IoCode makeDirectory(const FilePath& path) = 0;
  virtual IoCode removeDirectory(const FilePath& path) = 0;
  // Entries of `directory` whose names match `pattern` ('*' and '?', letter case ignored).
  virtual IoCode listDirectory(const FilePath& directory, const std::string& pattern,
                               std::vector<DirectoryEntry>& entries) = 0;
  // The entry itself (file or directory), if it exists.
  virtual IoCode stat(const FilePath& path, DirectoryEntry& entry) = 0;
  virtual IoCode freeSpace(const FilePath& path, std::uint64_t& bytes) = 0;
  // Creates a new empty file with a unique name beginning with `prefix` in the temporary
  // directory and answers its name.
  virtual IoCode createTempFile(const std::string& prefix, FilePath& path) = 0;

  // Forces the entries of a directory (names created, renamed, removed) to the device.
  virtual IoCode flushDirectory(const FilePath& directory) { (void)directory; return 0; }

  // Opens a lock file, created empty when missing (read-only where it cannot be written).
  // Without an implementation of its own a file system knows no other programs: every lock is
  // granted.
  virtual IoCode openLockFile(const FilePath& path, FileHandle& handle) {
    (void)path;
    handle = kNoHandle;
    return 0;
  }
  // Sets (or, with none, takes away) this handle's lock on byte `slot` of the lock file without
  // waiting; a shared lock turns into an exclusive one and back in one step. kLockBusy when
  // another handle's lock stands in the way.
  virtual IoCode setLock(FileHandle handle, int slot, LockKind kind) {
    (void)handle, (void)slot, (void)kind;
    return 0;
  }

  // The spelling under which an absolute `path` reaches the disk: the path itself when it
  // exists exactly, else the components found without regard to letter case (those not found
  // kept as written). This is the one place of that fallback the program's names go through.
  virtual FilePath realName(const FilePath& path) { return path; }

  // Always ends in '/'.
  virtual FilePath currentDirectory() = 0;
  virtual IoCode setCurrentDirectory(const FilePath& path) = 0;

  bool exists(const FilePath& path) {
    DirectoryEntry e;
    return stat(path, e) == 0;
  }
};

// The operating system's error number as the program's I/O code.
IoCode ioCodeFromErrno(int err);

}  // namespace q4
