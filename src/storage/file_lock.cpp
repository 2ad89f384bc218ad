#include "storage/file_lock.h"

#include <chrono>
#include <cstdlib>
#include <thread>


namespace q4 {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(4);
}

int lockWaitMilliseconds() {
  if (const char* v = std::getenv("Q4_LOCK_WAIT_MS"); v && *v) {
    char* end = nullptr;
    long ms = std::strtol(v, &end, 10);
    if (end && *end == '\0' && ms >= 0 && ms <= 600000) return static_cast<int>(ms);
  }
  return kLockWaitDefault;
}

FilePath lockFileName(const FilePath& dataName) {
  return dataName.directory() / FilePath::fromNative("." + dataName.fileName().native() + ".lock");
}

void FileLock::bind(const FilePath& dataName) {
  if (dataName == name_ && (handle_ != kNoHandle || unavailable_)) return;
  unbind();
  name_ = dataName;
}

void FileLock::unbind() {
  if (handle_ != kNoHandle) fs_.close(handle_);  // closing drops the locks
  handle_ = kNoHandle;
  unavailable_ = false;
  noLocking_ = false;
  held_[0] = held_[1] = LockKind::none;
  name_ = FilePath();
}

IoCode FileLock::openFile() {
  if (handle_ != kNoHandle || noLocking_ || name_.empty()) return 0;
  if (unavailable_) return 5;
  IoCode c = fs_.openLockFile(lockFileName(name_), handle_);
  if (c == 0 && handle_ == kNoHandle) noLocking_ = true;  // a file system that knows no other programs
  return c;
}

IoCode FileLock::access(LockKind kind, int waitMs) { return take(accessSlot, kind, waitMs); }
IoCode FileLock::hold(LockKind kind, int waitMs) { return take(holdSlot, kind, waitMs); }

IoCode FileLock::take(Slot slot, LockKind kind, int waitMs) {
  if (held_[slot] == kind) return 0;
  if (unavailable_ && handle_ == kNoHandle)
    return kind == LockKind::shared ? 0 : 5;
  if (IoCode c = openFile()) {
    // Where no lock file can be made (a folder of someone else's, read-only media), nobody can
    // write the pair through this program either: a reader goes on.
    unavailable_ = true;
    return kind == LockKind::shared && (c == 5 || c == 150) ? 0 : c;
  }
  if (noLocking_ || name_.empty()) {
    held_[slot] = kind;
    return 0;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    IoCode c = fs_.setLock(handle_, slot, kind);
    if (c == 0) {
      held_[slot] = kind;
      return 0;
    }
    if (c != kLockBusy) return c;
    // A shared lock that cannot turn exclusive is let go while waiting: two readers that both
    // want to write would otherwise wait for each other until both give up.
    if (held_[slot] == LockKind::shared && kind == LockKind::exclusive) set(slot, LockKind::none);
    if (std::chrono::steady_clock::now() >= until) return kLockBusy;
    std::this_thread::sleep_for(kPollInterval);
  }
}

void FileLock::set(Slot slot, LockKind kind) {
  if (held_[slot] == kind) return;
  if (handle_ != kNoHandle) fs_.setLock(handle_, slot, kind);
  held_[slot] = kind;
}

}  // namespace q4
