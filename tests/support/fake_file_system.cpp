/*
 * Keeps a file system in maps: files_ and directories_ are found by upper-cased absolute path, and
 * handles_ share the File objects, so two handles on one file see each other's writes. A typical
 * operation makes its path absolute, asks strike() whether a set fault hits, and then checks and
 * changes the maps. Writes change only a File's data; flush and close copy it to durable, and
 * crash() copies durable back. Results are 0 or a code: 2 for a missing name, 3 for a missing
 * directory, 6 for an unknown handle, 101 when space runs out.
 */
#include "fake_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"
#include "platform/dos_path.h"

namespace q4::testing {

// The root ends every walk up through the parents, and /tmp is where createTempFile puts its
// files.
FakeFileSystem::FakeFileSystem() {
  directories_[key("/")] = "/";
  directories_[key("/tmp")] = "/tmp";
}

long FakeFileSystem::calls(FsOp op) const {
  auto it = counts_.find(op);
  return it == counts_.end() ? 0 : it->second;
}

bool FakeFileSystem::faultStruck() const {
  return std::any_of(faults_.begin(), faults_.end(), [](const ActiveFault& f) { return f.struck; });
}

// Only contents go back to their durable state; the names stay as they are, so a create, rename,
// replace or remove outlives the crash. A new file that was never flushed or closed comes back
// empty.
void FakeFileSystem::crash() {
  handles_.clear();
  locks_.clear();  // the kernel lets go of a killed program's locks
  for (auto& [k, f] : files_) f->data = f->durable;
}

// Puts a new File under the name, so a handle opened earlier keeps the former one. The content is
// durable at once, and a time of 0 means the next clock tick.
void FakeFileSystem::putFile(const std::string& path, const std::string& content, FileTime modified) {
  std::string abs = absolute(path);
  auto f = std::make_shared<File>();
  f->name = abs;
  f->data = f->durable = content;
  f->modified = modified ? modified : tick();
  files_[key(abs)] = f;
  // Make the directories on the way exist.
  std::string dir = parentOf(abs);
  // For /a/b/c.dat this adds /a/b, then /a, and stops at the root or at the first directory that
  // exists.
  while (dir.size() > 1 && !directoryExists(dir)) {
    directories_[key(dir)] = dir;
    dir = parentOf(dir);
  }
}

// Answers the current data, flushed or not; nullopt tells a missing file from an empty one.
std::optional<std::string> FakeFileSystem::fileContent(const std::string& path) const {
  auto it = files_.find(key(absolute(path)));
  if (it == files_.end()) return std::nullopt;
  return it->second->data;
}

std::vector<std::string> FakeFileSystem::allFiles() const {
  std::vector<std::string> out;
  for (const auto& [k, f] : files_) out.push_back(f->name);
  // The map runs in the order of upper-cased keys, which differs from that of the names: /a comes
  // before /B there, but after it here.
  std::sort(out.begin(), out.end());
  return out;
}

// cwd_ ends in a slash, so a relative path can simply be appended: x.dat under /d/ becomes
// /d/x.dat.
std::string FakeFileSystem::absolute(const std::string& path) const {
  return normaliseAbsolutePath(isAbsolutePath(path) ? path : cwd_ + path);
}

std::string FakeFileSystem::key(const std::string& absolutePath) { return upperAscii(absolutePath); }

FilePath FakeFileSystem::realName(const FilePath& path) { return FilePath::fromHeldName(spelling(path.heldName())); }

// A name that does not exist keeps its last part as written and takes the rest from its parent,
// recursively: with a directory created as /Daten, /DATEN/neu.dat gives /Daten/neu.dat.
std::string FakeFileSystem::spelling(const std::string& path) const {
  std::string abs = absolute(path);
  if (abs == "/") return abs;
  if (auto f = files_.find(key(abs)); f != files_.end()) return f->second->name;
  if (auto d = directories_.find(key(abs)); d != directories_.end()) return d->second;
  return joinPath(spelling(parentOf(abs)), abs.substr(abs.rfind('/') + 1));
}

std::string FakeFileSystem::parentOf(const std::string& abs) const {
  std::size_t slash = abs.rfind('/');
  if (slash == 0 || slash == std::string::npos) return "/";
  return abs.substr(0, slash);
}

bool FakeFileSystem::directoryExists(const std::string& abs) const {
  return directories_.count(key(abs)) > 0;
}

// An unknown handle gives an empty path, which a fault with pathContains cannot match.
std::string FakeFileSystem::handlePath(FileHandle h) const {
  auto it = handles_.find(h);
  return it == handles_.end() ? std::string() : it->second.file->name;
}

// Counts the call under its kind and in the total, then tries the faults in the order they were
// added. The first that strikes ends the search, so later faults do not count that call. The
// pointer leads into faults_ and holds only until that list is changed.
const Fault* FakeFileSystem::strike(FsOp op, const std::string& path) {
  ++counts_[op];
  ++counts_[FsOp::any];
  for (auto& af : faults_) {
    const Fault& f = af.fault;
    if (f.op != FsOp::any && f.op != op) continue;
    if (!f.pathContains.empty() && upperAscii(path).find(upperAscii(f.pathContains)) == std::string::npos)
      continue;
    // Only calls that match kind and path get here. With atCall 2 the first passes, the second
    // strikes and the third passes again, unless the fault is persistent.
    ++af.seen;
    if (af.seen == f.atCall || (f.persistent && af.seen > f.atCall)) {
      af.struck = true;
      return &f;
    }
  }
  return nullptr;
}

IoCode FakeFileSystem::open(const FilePath& heldPath, OpenMode mode, FileHandle& handle) {
  const std::string path = heldPath.heldName();
  handle = kNoHandle;
  std::string abs = absolute(path);
  // An open cannot be short, so a fault with code 0 is reported as 162 and does not pass for
  // success. The fault comes before any change, so a failed create leaves an existing file
  // untouched.
  if (const Fault* f = strike(FsOp::open, abs)) return f->code ? f->code : 162;
  if (directoryExists(abs)) return 5;
  auto it = files_.find(key(abs));
  std::shared_ptr<File> file;
  if (mode == OpenMode::create) {
    if (!directoryExists(parentOf(abs))) return 3;
    if (it == files_.end()) {
      file = std::make_shared<File>();
      file->name = abs;
      files_[key(abs)] = file;
    } else {
      file = it->second;
      // Only data is emptied; durable keeps the old content until a flush or close, so a crash
      // before then brings it back.
      file->data.clear();
    }
    file->modified = tick();
  } else {
    if (it == files_.end()) return directoryExists(parentOf(abs)) ? 2 : 3;
    file = it->second;
  }
  // Numbers are not given out twice, so a handle kept beyond its close or a crash gets 6 and
  // cannot reach another file.
  handle = nextHandle_++;
  handles_[handle] = {file, mode != OpenMode::readOnly};
  return 0;
}

IoCode FakeFileSystem::close(FileHandle handle) {
  std::string p = handlePath(handle);
  auto it = handles_.find(handle);
  // An unknown handle returns before strike() and is not counted, unlike in read or write.
  if (it == handles_.end()) return 6;
  for (auto& [where, holders] : locks_) holders.erase(handle);
  const Fault* f = strike(FsOp::close, p);
  // A close always releases the handle; closing makes the data durable.
  it->second.file->durable = it->second.file->data;
  handles_.erase(it);
  // Even a failed close has released the handle, dropped its locks and made the data durable;
  // closing it again gives 6.
  return f ? (f->code ? f->code : 162) : 0;
}

IoCode FakeFileSystem::read(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t size,
                            std::size_t& done) {
  done = 0;
  auto it = handles_.find(handle);
  const Fault* f = strike(FsOp::read, handlePath(handle));
  if (it == handles_.end()) return 6;
  // Without shortBy the fault is a plain error and transfers nothing; with it, the call goes on
  // and loses bytes at the end.
  if (f && f->shortBy == 0) return f->code ? f->code : 162;
  const std::string& data = it->second.file->data;
  // At or past the end nothing is read and the result is still 0. From 10 bytes, a read of 5 at
  // offset 8 gives 2.
  if (offset < data.size()) done = std::min<std::size_t>(size, data.size() - offset);
  if (f) done = done > f->shortBy ? done - f->shortBy : 0;
  // With nothing to copy the source is the start of the data, so an offset past the end never
  // forms a pointer outside it.
  std::memcpy(buffer, data.data() + (done ? offset : 0), done);
  return f ? f->code : 0;
}

IoCode FakeFileSystem::write(FileHandle handle, std::uint64_t offset, const void* buffer,
                             std::size_t size, std::size_t& done) {
  done = 0;
  auto it = handles_.find(handle);
  const Fault* f = strike(FsOp::write, handlePath(handle));
  if (it == handles_.end()) return 6;
  if (!it->second.writable) return 5;
  if (f && f->shortBy == 0) return f->code ? f->code : 162;
  std::size_t n = size;
  if (f) n = n > f->shortBy ? n - f->shortBy : 0;
  std::string& data = it->second.file->data;
  if (freeSpace_) {
    // Only growth uses space; overwriting existing bytes costs nothing.
    std::uint64_t grow = offset + n > data.size() ? offset + n - data.size() : 0;
    if (grow > *freeSpace_) {
      // Cuts the write to what still fits: with 3000 bytes free, 5000 bytes written at 0 to an
      // empty file become 3000.
      n = data.size() + *freeSpace_ > offset ? static_cast<std::size_t>(data.size() + *freeSpace_ - offset) : 0;
      grow = offset + n > data.size() ? offset + n - data.size() : 0;
      *freeSpace_ -= grow;
      if (n < size) {
        if (offset + n > data.size()) data.resize(offset + n);
        std::memcpy(data.data() + offset, buffer, n);
        done = n;
        it->second.file->modified = tick();
        // The part that fitted stays in the file and is reported in done. Leaving here also keeps
        // its space from being subtracted a second time below.
        return 101;
      }
    }
    *freeSpace_ -= grow;
  }
  // A write beginning past the end fills the gap with zero bytes.
  if (offset + n > data.size()) data.resize(offset + n);
  std::memcpy(data.data() + offset, buffer, n);
  done = n;
  it->second.file->modified = tick();
  return f ? f->code : 0;
}

IoCode FakeFileSystem::fileSize(FileHandle handle, std::uint64_t& size) {
  auto it = handles_.find(handle);
  if (const Fault* f = strike(FsOp::fileSize, handlePath(handle))) return f->code ? f->code : 162;
  if (it == handles_.end()) return 6;
  size = it->second.file->data.size();
  return 0;
}

IoCode FakeFileSystem::truncate(FileHandle handle, std::uint64_t size) {
  auto it = handles_.find(handle);
  if (const Fault* f = strike(FsOp::truncate, handlePath(handle))) return f->code ? f->code : 162;
  if (it == handles_.end()) return 6;
  if (!it->second.writable) return 5;
  // Works in both directions, with zero bytes for a longer file; durable changes only at the next
  // flush or close.
  it->second.file->data.resize(size);
  it->second.file->modified = tick();
  return 0;
}

IoCode FakeFileSystem::flush(FileHandle handle) {
  auto it = handles_.find(handle);
  if (const Fault* f = strike(FsOp::flush, handlePath(handle))) return f->code ? f->code : 162;
  if (it == handles_.end()) return 6;
  // Durability belongs to the file, so this also covers what other handles wrote. A flush that a
  // fault struck returns earlier and leaves durable as it was.
  it->second.file->durable = it->second.file->data;
  return 0;
}

IoCode FakeFileSystem::copyRange(FileHandle source, std::uint64_t sourceOffset, FileHandle target,
                                 std::uint64_t targetOffset, std::size_t size, std::size_t& done) {
  done = 0;
  // The call is matched by the target's path alone; a fault naming the source file does not
  // strike.
  const Fault* f = strike(FsOp::copyRange, handlePath(target));
  if (f && f->shortBy == 0) return f->code ? f->code : 162;
  auto s = handles_.find(source);
  auto t = handles_.find(target);
  if (s == handles_.end() || t == handles_.end()) return 6;
  if (!t->second.writable) return 5;
  const std::string& from = s->second.file->data;
  std::size_t n = sourceOffset < from.size() ? std::min<std::size_t>(size, from.size() - sourceOffset) : 0;
  if (f) n = n > f->shortBy ? n - f->shortBy : 0;
  // Copied out first because source and target may be the same file, whose bytes the resize below
  // can move. The start is checked since substr throws for a position past the end.
  std::string chunk = from.substr(sourceOffset < from.size() ? sourceOffset : 0, n);
  std::string& to = t->second.file->data;
  if (freeSpace_) {
    std::uint64_t grow = targetOffset + n > to.size() ? targetOffset + n - to.size() : 0;
    // Unlike write, a copy that does not fit transfers nothing.
    if (grow > *freeSpace_) return 101;
    *freeSpace_ -= grow;
  }
  if (targetOffset + n > to.size()) to.resize(targetOffset + n);
  std::memcpy(to.data() + targetOffset, chunk.data(), n);
  done = n;
  t->second.file->modified = tick();
  return f ? f->code : 0;
}

IoCode FakeFileSystem::modificationTime(const FilePath& heldPath, FileTime& time) {
  const std::string path = heldPath.heldName();
  std::string abs = absolute(path);
  if (const Fault* f = strike(FsOp::modificationTime, abs)) return f->code ? f->code : 162;
  auto it = files_.find(key(abs));
  if (it == files_.end()) return 2;
  time = it->second->modified;
  return 0;
}

IoCode FakeFileSystem::setModificationTime(const FilePath& heldPath, FileTime time) {
  const std::string path = heldPath.heldName();
  std::string abs = absolute(path);
  if (const Fault* f = strike(FsOp::setModificationTime, abs)) return f->code ? f->code : 162;
  auto it = files_.find(key(abs));
  if (it == files_.end()) return 2;
  it->second->modified = time;
  return 0;
}

IoCode FakeFileSystem::rename(const FilePath& from, const FilePath& to) {
  std::string a = absolute(from.heldName()), b = absolute(to.heldName());
  if (const Fault* f = strike(FsOp::rename, a)) return f->code ? f->code : 162;
  auto it = files_.find(key(a));
  if (it == files_.end()) return 2;
  if (!directoryExists(parentOf(b))) return 3;
  // An existing target is refused, except when both names have the same key: /a.dat can become
  // /A.DAT.
  if (key(a) != key(b) && (files_.count(key(b)) || directoryExists(b))) return 5;
  auto file = it->second;
  // Erased before the new entry is made; with equal keys the other order would remove the file
  // itself. Open handles hold the same File and report the new name.
  files_.erase(it);
  file->name = b;
  files_[key(b)] = file;
  return 0;
}

// Like rename, but an existing target file gives way. The File moves with its durable state, so
// content not yet flushed or closed would be lost in a crash although the name has already
// changed.
IoCode FakeFileSystem::replace(const FilePath& from, const FilePath& to) {
  std::string a = absolute(from.heldName()), b = absolute(to.heldName());
  if (const Fault* f = strike(FsOp::replace, a)) return f->code ? f->code : 162;
  auto it = files_.find(key(a));
  if (it == files_.end()) return 2;
  if (!directoryExists(parentOf(b))) return 3;
  auto file = it->second;
  files_.erase(it);
  file->name = b;
  files_[key(b)] = file;
  return 0;
}

IoCode FakeFileSystem::remove(const FilePath& heldPath) {
  const std::string path = heldPath.heldName();
  std::string abs = absolute(path);
  if (const Fault* f = strike(FsOp::remove, abs)) return f->code ? f->code : 162;
  if (directoryExists(abs)) return 5;
  // Only the name goes; handles already open keep the File and go on working.
  if (!files_.erase(key(abs))) return 2;
  return 0;
}

IoCode FakeFileSystem::makeDirectory(const FilePath& heldPath) {
  const std::string path = heldPath.heldName();
  std::string abs = absolute(path);
  if (const Fault* f = strike(FsOp::makeDirectory, abs)) return f->code ? f->code : 162;
  if (directoryExists(abs) || files_.count(key(abs))) return 5;
  // Makes one level only: the parent must exist already.
  if (!directoryExists(parentOf(abs))) return 3;
  directories_[key(abs)] = abs;
  return 0;
}

IoCode FakeFileSystem::removeDirectory(const FilePath& heldPath) {
  const std::string path = heldPath.heldName();
  std::string abs = absolute(path);
  if (const Fault* f = strike(FsOp::removeDirectory, abs)) return f->code ? f->code : 162;
  if (!directoryExists(abs)) return 2;
  // The closing slash keeps /DA from matching /DATEN/X.
  std::string prefix = key(abs) + "/";
  for (const auto& [k, f] : files_)
    if (k.compare(0, prefix.size(), prefix) == 0) return 5;
  for (const auto& [k, d] : directories_)
    if (k.compare(0, prefix.size(), prefix) == 0) return 5;
  directories_.erase(key(abs));
  return 0;
}

IoCode FakeFileSystem::listDirectory(const FilePath& directory, const std::string& pattern,
                                     std::vector<DirectoryEntry>& entries) {
  entries.clear();
  std::string abs = absolute(directory.empty() ? "." : directory.heldName());
  if (const Fault* f = strike(FsOp::listDirectory, abs)) return f->code ? f->code : 162;
  if (!directoryExists(abs)) return 3;
  // The root becomes a single slash here, not two, so its entries match as well.
  std::string prefix = key(abs == "/" ? "" : abs) + "/";
  // Accepts direct children only: below /D/ the key /D/X counts, /D/S/X does not. The length test
  // leaves out the root's own key.
  auto direct = [&](const std::string& k) {
    return k.size() > prefix.size() && k.compare(0, prefix.size(), prefix) == 0 &&
           k.find('/', prefix.size()) == std::string::npos;
  };
  for (const auto& [k, f] : files_) {
    if (!direct(k)) continue;
    std::string name = f->name.substr(f->name.rfind('/') + 1);
    if (matchesPattern(name, pattern))
      entries.push_back({FilePath::fromHeldName(name), false, f->data.size(), f->modified});
  }
  for (const auto& [k, d] : directories_) {
    if (!direct(k)) continue;
    std::string name = d.substr(d.rfind('/') + 1);
    if (matchesPattern(name, pattern)) entries.push_back({FilePath::fromHeldName(name), true, 0, 0});
  }
  return 0;
}

IoCode FakeFileSystem::stat(const FilePath& heldPath, DirectoryEntry& entry) {
  const std::string path = heldPath.heldName();
  std::string abs = absolute(path);
  if (const Fault* f = strike(FsOp::stat, abs)) return f->code ? f->code : 162;
  auto it = files_.find(key(abs));
  if (it != files_.end()) {
    entry = {FilePath::fromHeldName(it->second->name).fileName(), false, it->second->data.size(),
             it->second->modified};
    return 0;
  }
  if (directoryExists(abs)) {
    entry = {FilePath::fromHeldName(abs).fileName(), true, 0, 0};
    return 0;
  }
  return 2;
}

IoCode FakeFileSystem::freeSpace(const FilePath& heldPath, std::uint64_t& bytes) {
  const std::string path = heldPath.heldName();
  if (const Fault* f = strike(FsOp::freeSpace, absolute(path))) return f->code ? f->code : 162;
  // Without a limit it reports 1 TiB, so callers that ask beforehand find room.
  bytes = freeSpace_ ? *freeSpace_ : (1ULL << 40);
  return 0;
}

IoCode FakeFileSystem::createTempFile(const std::string& prefix, FilePath& path) {
  if (const Fault* f = strike(FsOp::createTempFile, prefix)) return f->code ? f->code : 162;
  std::string name;
  do {
    // The counter runs on between calls and skips names in use, so a removed temporary name does
    // not come back.
    name = "/tmp/" + prefix + std::to_string(++tempCounter_);
  } while (files_.count(key(name)));
  // Creates the file without counting an open or meeting its faults; no handle is left open.
  putFile(name, "");
  path = FilePath::fromHeldName(name);
  return 0;
}

IoCode FakeFileSystem::setCurrentDirectory(const FilePath& heldPath) {
  const std::string path = heldPath.heldName();
  std::string abs = absolute(path);
  if (const Fault* f = strike(FsOp::setCurrentDirectory, abs)) return f->code ? f->code : 162;
  if (!directoryExists(abs)) return files_.count(key(abs)) ? 3 : 3;
  // Takes the spelling the directory was created with, whatever the caller wrote. The slash added
  // next is what absolute() builds on.
  cwd_ = directories_[key(abs)];
  if (cwd_.back() != '/') cwd_ += '/';
  return 0;
}

IoCode FakeFileSystem::openLockFile(const FilePath& heldPath, FileHandle& handle) {
  const std::string path = heldPath.heldName();
  handle = kNoHandle;
  std::string abs = absolute(path);
  // Create would empty an existing file, so it is chosen only when there is none. The call goes
  // through open() and therefore counts, and can fail, as an open.
  const OpenMode mode = files_.find(key(abs)) == files_.end() ? OpenMode::create : OpenMode::readWrite;
  IoCode c = open(FilePath::fromHeldName(abs), mode, handle);
  // Marked only on success: after a failure the index operator would add an entry for kNoHandle.
  if (c == 0) handles_[handle].lockOnly = true;
  return c;
}

int FakeFileSystem::openHandles() const {
  int n = 0;
  for (const auto& [h, handle] : handles_) n += handle.lockOnly ? 0 : 1;
  return n;
}

// Locks are held per file key and slot, so handles opened separately on one lock file compete.
// Faults and counts do not apply here, and releasing a lock that is not held succeeds.
IoCode FakeFileSystem::setLock(FileHandle handle, int slot, LockKind kind) {
  auto h = handles_.find(handle);
  if (h == handles_.end()) return 6;
  auto& holders = locks_[{key(h->second.file->name), slot}];
  if (kind == LockKind::none) {
    holders.erase(handle);
    return 0;
  }
  // Shared locks go together; an exclusive one on either side conflicts. The handle's own lock is
  // passed over, so it can turn shared into exclusive when alone, and after a refusal it keeps
  // what it had.
  for (const auto& [other, held] : holders)
    if (other != handle && (kind == LockKind::exclusive || held == LockKind::exclusive)) return kLockBusy;
  holders[handle] = kind;
  return 0;
}

}  // namespace q4::testing
