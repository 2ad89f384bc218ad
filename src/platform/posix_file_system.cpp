#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>

#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/parallel_runner.h"
#include "platform/profile.h"

namespace q4 {

IoCode ioCodeFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EBADF: return 6;
    case EXDEV: return 17;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 101;
    case EROFS: return 150;
    case EIO: return 162;
    default: return err;
  }
}

namespace {

// Every path is resolved here: the exact spelling, else the case-blind match.
std::string osPath(const FilePath& path) { return resolveCaseInsensitive(path.native()); }

IoCode lastError() { return ioCodeFromErrno(errno); }

// DOS tells a missing file (2) from a missing directory on the way to it (3); POSIX says
// ENOENT for both.
IoCode missingCode(const std::string& realPath) {
  std::string parent = splitPath(realPath).directory;
  if (parent.empty()) parent = ".";
  struct stat st;
  return ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 2 : 3;
}

// lastError() for a call on `realPath`, with ENOENT told apart as DOS does.
IoCode lastErrorOn(const std::string& realPath) {
  return errno == ENOENT ? missingCode(realPath) : lastError();
}

FileTime toFileTime(const struct timespec& ts) {
  return static_cast<FileTime>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

IoCode PosixFileSystem::open(const FilePath& path, OpenMode mode, FileHandle& handle) {
  handle = kNoHandle;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::readOnly: flags |= O_RDONLY; break;
    case OpenMode::readWrite: flags |= O_RDWR; break;
    case OpenMode::create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  std::string real = osPath(path);
  int fd = ::open(real.c_str(), flags, 0644);
  if (fd < 0) return lastErrorOn(real);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return 5;
  }
  handle = fd;
  return 0;
}

IoCode PosixFileSystem::close(FileHandle handle) {
  if (::close(handle) != 0) return lastError();
  return 0;
}

IoCode PosixFileSystem::read(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t size,
                             std::size_t& done) {
  done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < size) {
    ssize_t n = ::pread(handle, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

namespace {

// Below this many pieces a reader, starting a thread costs more than it saves.
constexpr std::size_t kPiecesPerReader = 256;
// What a reader takes at a time, at most.
constexpr std::size_t kPiecesPerChunk = 32;
// Beyond this many readers the memory system, not the count, sets the pace.
constexpr unsigned kMaxReaders = 12;

// Nor below this many bytes a reader: large pieces are copied out of the page cache faster by
// several threads as well.
constexpr std::size_t kBytesPerReader = std::size_t{1} << 20;

unsigned readerCount(std::size_t pieces, std::size_t bytes) {
  // Asking for the number of cores reads a system file each time: once is enough.
  static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t wanted = std::max(pieces / kPiecesPerReader, bytes / kBytesPerReader);
  return static_cast<unsigned>(std::clamp<std::size_t>(wanted, 1, std::min<std::size_t>({pieces, cores, kMaxReaders})));
}

}  // namespace

void PosixFileSystem::expectScatteredReads(std::size_t pieces) {
  // The helper threads: the system may take a few milliseconds to run new threads on a busy
  // machine, which the work before the reads then hides.
  prepareHelpers(readerCount(pieces, 0) - 1);
}

void PosixFileSystem::readScattered(FileHandle handle, std::span<ReadPiece> pieces) {
  std::size_t bytes = 0;
  for (const ReadPiece& p : pieces) bytes += p.size;
  const unsigned readers = readerCount(pieces.size(), bytes);
  if (readers == 1) {
    FileSystem::readScattered(handle, pieces);
    return;
  }
  // The readers (this thread and helpers kept waiting for such work) take the pieces in small
  // consecutive chunks as they come: a thread the system runs late, on a busy machine, then
  // holds up one chunk, not a fixed share of the work.
  std::atomic<std::size_t> next{0};
  // Small enough that every reader gets several chunks, so that they finish together.
  const std::size_t chunk = std::clamp<std::size_t>(pieces.size() / (readers * 8), 1, kPiecesPerChunk);
  // The helper threads open the file once more for themselves: reads through one shared
  // descriptor from several threads contend for its reference count. Where that cannot be
  // done, they share it. The name is made here: a thread that allocates gets a heap arena of
  // its own.
  const std::string again = "/proc/self/fd/" + std::to_string(handle);
  auto readChunks = [&](bool helper) {
    int own = -1;
    bool opened = false;
    for (;;) {
      const std::size_t from = next.fetch_add(chunk, std::memory_order_relaxed);
      if (from >= pieces.size()) break;
      // Opened only by a helper that found work left. Without the access time the kernel need
      // not look at the clock for every read; only the file's owner may ask for that.
      if (helper && !opened) {
        opened = true;
        own = ::open(again.c_str(), O_RDONLY | O_CLOEXEC | O_NOATIME);
        if (own < 0) own = ::open(again.c_str(), O_RDONLY | O_CLOEXEC);
      }
      const FileHandle h = own >= 0 ? own : handle;
      const std::size_t to = std::min(pieces.size(), from + chunk);
      for (std::size_t i = from; i < to; ++i) {
        ReadPiece& p = pieces[i];
        p.code = read(h, p.offset, p.buffer, p.size, p.done);
      }
    }
    if (own >= 0) ::close(own);
  };
  runInParallel(readers - 1, readChunks);
}

IoCode PosixFileSystem::write(FileHandle handle, std::uint64_t offset, const void* buffer,
                              std::size_t size, std::size_t& done) {
  done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < size) {
    ssize_t n = ::pwrite(handle, p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    if (n == 0) return 101;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

IoCode PosixFileSystem::fileSize(FileHandle handle, std::uint64_t& size) {
  struct stat st;
  if (::fstat(handle, &st) != 0) return lastError();
  size = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

IoCode PosixFileSystem::truncate(FileHandle handle, std::uint64_t size) {
  if (::ftruncate(handle, static_cast<off_t>(size)) != 0) return lastError();
  return 0;
}

IoCode PosixFileSystem::flush(FileHandle handle) {
  if (::fdatasync(handle) != 0) return lastError();
  return 0;
}

void PosixFileSystem::startFlush(FileHandle handle, std::uint64_t offset, std::uint64_t size) {
  ::sync_file_range(handle, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

void PosixFileSystem::reserveSpace(FileHandle handle, std::uint64_t size) {
  ::fallocate(handle, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
}

IoCode PosixFileSystem::copyRange(FileHandle source, std::uint64_t sourceOffset, FileHandle target,
                                  std::uint64_t targetOffset, std::size_t size, std::size_t& done) {
  done = 0;
  auto in = static_cast<off_t>(sourceOffset);
  auto out = static_cast<off_t>(targetOffset);
  while (done < size) {
    ssize_t n = ::copy_file_range(source, &in, target, &out, size - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) break;
      return lastError();
    }
    if (n == 0) return 0;
    done += static_cast<std::size_t>(n);
  }
  // Fallback through a buffer where the kernel cannot copy between these files.
  char buf[1 << 16];
  while (done < size) {
    std::size_t want = std::min(sizeof buf, size - done);
    std::size_t got = 0, put = 0;
    if (IoCode c = read(source, sourceOffset + done, buf, want, got)) return c;
    if (got == 0) return 0;
    if (IoCode c = write(target, targetOffset + done, buf, got, put)) return c;
    done += put;
  }
  return 0;
}

IoCode PosixFileSystem::modificationTime(const FilePath& path, FileTime& time) {
  struct stat st;
  if (::stat(osPath(path).c_str(), &st) != 0) return lastError();
  time = toFileTime(st.st_mtim);
  return 0;
}

IoCode PosixFileSystem::setModificationTime(const FilePath& path, FileTime time) {
  struct timespec ts[2];
  ts[0].tv_sec = 0;
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_sec = static_cast<time_t>(time / 1000000000);
  ts[1].tv_nsec = static_cast<long>(time % 1000000000);
  if (ts[1].tv_nsec < 0) {
    ts[1].tv_nsec += 1000000000;
    ts[1].tv_sec -= 1;
  }
  if (::utimensat(AT_FDCWD, osPath(path).c_str(), ts, 0) != 0) return lastError();
  return 0;
}

IoCode PosixFileSystem::rename(const FilePath& from, const FilePath& to) {
  std::string target = osPath(to);
  std::string source = osPath(from);
  // DOS refuses to rename onto an existing file; so do we.
  struct stat st;
  if (source != target && ::lstat(target.c_str(), &st) == 0) return 5;
  if (::rename(source.c_str(), target.c_str()) != 0) {
    if (errno == ENOENT && ::lstat(source.c_str(), &st) == 0) return missingCode(target);
    return lastErrorOn(source);
  }
  return 0;
}

namespace {

IoCode syncPath(const std::string& realPath, int flags) {
  int fd = ::open(realPath.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return lastError();
  IoCode c = ::fsync(fd) != 0 && errno != EINVAL ? lastError() : 0;
  ::close(fd);
  return c;
}

std::string directoryOf(const std::string& realPath) {
  std::string dir = splitPath(realPath).directory;
  return dir.empty() ? std::string(".") : dir;
}

}  // namespace

IoCode PosixFileSystem::replace(const FilePath& from, const FilePath& to) {
  const std::string source = osPath(from);
  const std::string target = osPath(to);
  if (IoCode c = syncPath(source, O_RDONLY)) return c;
  if (::rename(source.c_str(), target.c_str()) != 0) return lastError();
  syncPath(directoryOf(target), O_RDONLY | O_DIRECTORY);
  if (directoryOf(source) != directoryOf(target)) syncPath(directoryOf(source), O_RDONLY | O_DIRECTORY);
  return 0;
}

IoCode PosixFileSystem::flushDirectory(const FilePath& directory) {
  return syncPath(directory.empty() ? std::string(".") : osPath(directory), O_RDONLY | O_DIRECTORY);
}

IoCode PosixFileSystem::openLockFile(const FilePath& path, FileHandle& handle) {
  handle = kNoHandle;
  const std::string real = osPath(path);
  int fd = ::open(real.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  // In a folder the user may only read, the file can still be read, and read locks held on it.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return lastErrorOn(real);
  handle = fd;
  return 0;
}

IoCode PosixFileSystem::setLock(FileHandle handle, int slot, LockKind kind) {
  struct flock fl {};
  fl.l_type = kind == LockKind::none ? F_UNLCK : kind == LockKind::shared ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = slot;
  fl.l_len = 1;
  while (::fcntl(handle, F_OFD_SETLK, &fl) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return kLockBusy;
    return lastError();
  }
  return 0;
}

IoCode PosixFileSystem::remove(const FilePath& path) {
  if (::unlink(osPath(path).c_str()) != 0) return lastError();
  return 0;
}

IoCode PosixFileSystem::makeDirectory(const FilePath& path) {
  std::string real = osPath(path);
  if (::mkdir(real.c_str(), 0755) != 0) return errno == ENOENT ? 3 : lastError();
  return 0;
}

IoCode PosixFileSystem::removeDirectory(const FilePath& path) {
  if (::rmdir(osPath(path).c_str()) != 0) return lastError();
  return 0;
}

IoCode PosixFileSystem::listDirectory(const FilePath& directory, const std::string& pattern,
                                      std::vector<DirectoryEntry>& entries) {
  entries.clear();
  std::string dirPath = directory.empty() ? std::string(".") : osPath(directory);
  DIR* dir = ::opendir(dirPath.c_str());
  if (!dir) return errno == ENOENT ? 3 : lastError();
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!matchesPattern(name, pattern)) continue;
    DirectoryEntry entry;
    entry.name = FilePath::fromNative(name);
    struct stat st;
    if (::stat(joinPath(dirPath, name).c_str(), &st) == 0) {
      entry.isDirectory = S_ISDIR(st.st_mode);
      entry.size = static_cast<std::uint64_t>(st.st_size);
      entry.modified = toFileTime(st.st_mtim);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return 0;
}

IoCode PosixFileSystem::stat(const FilePath& path, DirectoryEntry& entry) {
  std::string real = osPath(path);
  struct stat st;
  if (::stat(real.c_str(), &st) != 0) return lastError();
  entry.name = FilePath::fromNative(real).fileName();
  entry.isDirectory = S_ISDIR(st.st_mode);
  entry.size = static_cast<std::uint64_t>(st.st_size);
  entry.modified = toFileTime(st.st_mtim);
  return 0;
}

IoCode PosixFileSystem::freeSpace(const FilePath& path, std::uint64_t& bytes) {
  std::string real = osPath(path);
  // Ask for the nearest existing ancestor: the file itself may not exist yet.
  while (true) {
    struct statvfs sv;
    if (::statvfs(real.empty() ? "." : real.c_str(), &sv) == 0) {
      bytes = static_cast<std::uint64_t>(sv.f_bavail) * sv.f_frsize;
      return 0;
    }
    if (errno != ENOENT && errno != ENOTDIR) return lastError();
    std::size_t slash = real.find_last_of('/', real.size() > 1 ? real.size() - 2 : 0);
    if (slash == std::string::npos) {
      real = ".";
    } else if (slash == 0) {
      real = "/";
    } else {
      real = real.substr(0, slash);
    }
  }
}

namespace {

// Scratch files carry the number of the process that made them: what a process left behind
// when it was killed is removed by the next one, instead of piling up.
constexpr char kScratchMark = '_';

void removeAbandonedScratch(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const std::size_t mark = name.find(kScratchMark);
    if (mark == std::string::npos || mark < 3) continue;
    std::size_t digits = 0;
    while (digits < mark && std::isdigit(static_cast<unsigned char>(name[digits + 2]))) ++digits;
    if (digits == 0 || digits + 2 != mark) continue;
    const long pid = std::strtol(name.c_str() + 2, nullptr, 10);
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
      ::unlink(joinPath(dir, name).c_str());
  }
  ::closedir(d);
}

}  // namespace

std::string privateTemporaryDirectory() {
  std::string dir = userDirectory().native() + "tmp";
  std::string parent = splitPath(dir).directory;
  if (!parent.empty()) {
    // The user's own directory may not be there yet; it is made as private as its scratch.
    for (std::size_t at = 1; at <= parent.size(); ++at)
      if (at == parent.size() || parent[at] == '/') ::mkdir(parent.substr(0, at).c_str(), 0700);
  }
  ::mkdir(dir.c_str(), 0700);
  struct stat st;
  // A folder someone else owns, or opens to others, does not keep the copies private.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return {};
  return dir;
}

namespace {

// The folder, made private, with what dead programs left there removed: once per process.
const std::string& scratchDirectory() {
  static const std::string dir = [] {
    std::string d = privateTemporaryDirectory();
    if (!d.empty()) removeAbandonedScratch(d);
    return d;
  }();
  return dir;
}

}  // namespace

void tidyScratchFolder() { (void)scratchDirectory(); }

IoCode PosixFileSystem::createTempFile(const std::string& prefix, FilePath& path) {
  const std::string& dir = scratchDirectory();
  if (dir.empty()) return 5;
  std::string templ = joinPath(dir, prefix + std::to_string(::getpid()) + kScratchMark + "XXXXXX");
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  // mkstemp creates the file exclusively, readable and writable by the user alone.
  int fd = ::mkstemp(buf.data());
  if (fd < 0) return lastError();
  ::close(fd);
  path = FilePath::fromNative(buf.data());
  return 0;
}

FilePath PosixFileSystem::realName(const FilePath& path) { return FilePath::fromNative(osPath(path)); }

FilePath PosixFileSystem::currentDirectory() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return FilePath::fromNative("/");
  std::string dir = buf;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return FilePath::fromNative(dir);
}

IoCode PosixFileSystem::setCurrentDirectory(const FilePath& path) {
  // A directory that is not there is a path not found, as on DOS.
  if (::chdir(osPath(path).c_str()) != 0) return errno == ENOENT ? 3 : lastError();
  return 0;
}

}  // namespace q4
