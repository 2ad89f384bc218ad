// The lock that programs sharing an appointment file take: a small empty file beside the pair
// whose bytes are locked apart, so it outlives every closing, renaming and replacing of the
// pair itself.
//
//  - the access byte: shared while a program reads, exclusive while one writes. A program
//    keeps it from its first look at the files until it has nothing half-done (the end of a
//    command of q4, the moment the windowed program waits for the person again).
//  - the hold byte: the windowed program keeps it exclusively for as long as it shows the
//    file, so that no other program changes a file behind the back of its windows; another
//    writer takes it shared for its run and fails at once when it is held.
//
// A lock that is in the way is waited for a bounded time only (kLockWaitDefault, or
// Q4_LOCK_WAIT_MS milliseconds), polling, so that no two programs can wait for each other
// forever.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace q4 {

inline constexpr int kLockWaitDefault = 5000;  // milliseconds

// How long a program waits for a lock in the way (Q4_LOCK_WAIT_MS, else the default).
int lockWaitMilliseconds();

// The lock file of a data file: ".<name>.lock" in its directory.
FilePath lockFileName(const FilePath& dataName);

class FileLock {
 public:
  enum Slot { accessSlot = 0, holdSlot = 1 };

  explicit FileLock(FileSystem& fs) : fs_(fs) {}
  ~FileLock() { unbind(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Names the data file whose lock this is; drops every lock held on a previous one.
  void bind(const FilePath& dataName);
  void unbind();

  // Takes the access byte as `kind` (a held one is turned into it), waiting up to `waitMs`.
  // 0 on success; kLockBusy when the time ran out; another code when the lock file cannot be
  // opened. A reader goes on without locks where the lock file cannot be made at all.
  IoCode access(LockKind kind, int waitMs);
  IoCode hold(LockKind kind, int waitMs);
  void releaseAccess() { set(accessSlot, LockKind::none); }
  void releaseHold() { set(holdSlot, LockKind::none); }

  LockKind accessKind() const { return held_[accessSlot]; }
  LockKind holdKind() const { return held_[holdSlot]; }
  // False when the lock file could not be opened and the reader goes on without it.
  bool effective() const { return handle_ != kNoHandle; }

 private:
  IoCode take(Slot slot, LockKind kind, int waitMs);
  void set(Slot slot, LockKind kind);
  IoCode openFile();

  FileSystem& fs_;
  FilePath name_;
  FileHandle handle_ = kNoHandle;
  bool unavailable_ = false;  // the lock file cannot be made here
  bool noLocking_ = false;    // the file system knows no other programs
  LockKind held_[2] = {LockKind::none, LockKind::none};
};

}  // namespace q4
