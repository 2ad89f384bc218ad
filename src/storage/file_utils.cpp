#include "storage/file_utils.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/file_path.h"

namespace q4 {

namespace {

bool hasPattern(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// One piece of a copy through a buffer, for when the kernel copy failed: the read is reported
// on the source name and the write on the destination name. Answers false when the person
// gave up.
bool copyPieceByHand(const FileContext& ctx, FileHandle in, const FilePath& source, FileHandle out,
                     const FilePath& destination, std::uint64_t offset, std::size_t size,
                     std::vector<char>& buffer) {
  buffer.resize(size);
  std::size_t got = 0;
  RetryOutcome r = withRetry(ctx.ui, source, [&] {
    IoCode code = ctx.fs.read(in, offset, buffer.data(), size, got);
    return code == 0 && got < size ? IoCode{100} : code;
  });
  if (r.gaveUp()) return false;
  if (r.ignored()) std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(std::min(got, size)), buffer.end(), '\0');
  std::size_t put = 0;
  RetryOutcome w = withRetry(ctx.ui, destination, [&] {
    IoCode code = ctx.fs.write(out, offset, buffer.data(), size, put);
    return code == 0 && put < size ? IoCode{101} : code;
  });
  return !w.gaveUp();
}

// Two spellings that differ only in letter case may name one file (the second found by the
// case-blind fallback); they are taken for the same, so that a copy never empties its source.
bool sameFile(const FileContext& ctx, const FilePath& a, const FilePath& b) {
  return equalsIgnoreAsciiCase(fullPath(ctx, a).native(), fullPath(ctx, b).native());
}

}  // namespace

bool fitsStoredText(Ui& ui, const FilePath& name) {
  if (name.toAnsi()) return true;
  ui.messageBox({kTextNameNotStorable, "Achtung!", MessageIcon::exclamation, MessageButtons::ok, 0, name});
  return false;
}

bool fitsNameField(Ui& ui, const FilePath& name) {
  if (!fitsStoredText(ui, name)) return false;
  if (name.toAnsi()->size() <= kNameFieldLength) return true;
  ui.messageBox({kTextNameTooLong, "Achtung!", MessageIcon::exclamation, MessageButtons::ok, 0, name});
  return false;
}

bool fileExists(const FileContext& ctx, const FilePath& name) {
  if (name.empty()) return false;
  const std::string file = name.fileName().native();
  if (hasPattern(file)) {
    std::vector<DirectoryEntry> entries;
    if (ctx.fs.listDirectory(name.directory(), file, entries) != 0) return false;
    return std::any_of(entries.begin(), entries.end(), [](const DirectoryEntry& e) { return !e.isDirectory; });
  }
  DirectoryEntry entry;
  return ctx.fs.stat(name, entry) == 0 && !entry.isDirectory;
}

bool copyFile(const FileContext& ctx, const FilePath& source, const FilePath& destination) {
  FileSystem& fs = ctx.fs;
  // Creating the destination would empty the source.
  if (sameFile(ctx, source, destination)) return false;

  FileHandle in = kNoHandle;
  if (!withRetry(ctx.ui, source, [&] { return fs.open(source, OpenMode::readOnly, in); }).succeeded())
    return false;
  std::uint64_t size = 0;
  if (!withRetry(ctx.ui, source, [&] { return fs.fileSize(in, size); }).succeeded() || size == 0) {
    fs.close(in);
    return false;
  }
  FileTime modified = 0;
  bool haveTime = fs.modificationTime(source, modified) == 0;

  std::uint64_t needed = size / 512 * 512 + 1024;
  std::uint64_t available = 0;
  // When the file system cannot tell, the writes will.
  if (fs.freeSpace(destination, available) == 0 && available < needed) {
    ctx.ui.messageBox({kNoRoomForBackupText, "", MessageIcon::none, MessageButtons::ok});
    fs.close(in);
    return false;
  }

  FileHandle out = kNoHandle;
  if (!withRetry(ctx.ui, destination, [&] { return fs.open(destination, OpenMode::create, out); })
           .succeeded()) {
    fs.close(in);
    return false;
  }

  Pointer previous = showHourglass(ctx.ui);
  std::vector<char> buffer;  // only needed when the kernel cannot copy a piece
  std::uint64_t offset = 0;
  bool complete = true;
  while (offset < size) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyPieceSize, size - offset));
    std::size_t done = 0;
    IoCode code = fs.copyRange(in, offset, out, offset, want, done);
    done = std::min(done, want);
    offset += done;
    if (code == 0 && done == want) continue;
    // The piece did not go through whole: do the rest by hand, so that a failure is reported
    // on the file it belongs to.
    if (!copyPieceByHand(ctx, in, source, out, destination, offset, want - done, buffer)) {
      complete = false;
      break;
    }
    offset += want - done;
  }

  // Errors of the closing steps do not change the outcome.
  fs.close(in);
  fs.close(out);
  if (complete) {
    if (haveTime) fs.setModificationTime(destination, modified);
  } else {
    // A truncated copy must not pass for the file.
    fs.remove(destination);
  }
  restorePointer(ctx.ui, previous);
  return complete;
}

bool renameFile(const FileContext& ctx, const FilePath& source, const FilePath& destination) {
  for (;;) {
    IoCode code = ctx.fs.rename(source, destination);
    if (code == 0) return true;
    if (code == 17) {
      if (!copyFile(ctx, source, destination)) return false;
      if (ctx.fs.remove(source) == 0) return true;
      // Leave the file where it was rather than under two names.
      ctx.fs.remove(destination);
      return false;
    }
    if (reportIoError(ctx.ui, code, source) != RetryAnswer::retry) return false;
  }
}

bool backupBeforeOverwrite(const FileContext& ctx, const FilePath& name, bool ask) {
  if (!fileExists(ctx, name)) return true;
  if (ask) {
    const MessageBoxSpec question{kOverwriteQuestion18, "", MessageIcon::none, MessageButtons::yesNo, 0, name};
    if (ctx.ui.messageBox(question) != MessageAnswer::yes) return false;
  }
  const FilePath backup = name.sibling(".BAK");
  // A .BAK file is its own backup name: deleting "the old backup" would delete the file.
  if (sameFile(ctx, backup, name)) return true;
  if (fileExists(ctx, backup)) {
    if (withRetry(ctx.ui, backup, [&] { return ctx.fs.remove(backup); }).gaveUp()) return false;
  }
  return renameFile(ctx, name, backup);
}

FilePath makeTempName(const FileContext& ctx) {
  FilePath path;
  if (ctx.fs.createTempFile("JQ", path) != 0) return {};
  ctx.fs.remove(path);
  return path;
}

void deleteFile(const FileContext& ctx, const FilePath& name) { ctx.fs.remove(name); }

FilePath currentDirectory(const FileContext& ctx) { return ctx.fs.currentDirectory().asDirectory(); }

FilePath fullPath(const FileContext& ctx, const FilePath& name) {
  if (name.empty()) return {};
  const FilePath absolute = name.isAbsolute() ? name : currentDirectory(ctx) / name;
  const FilePath normal = ctx.fs.realName(absolute.normalised());
  return absolute.native().back() == '/' ? normal.asDirectory() : normal;
}

FilePath findOnPath(const FileContext& ctx, const FilePath& name, const std::string& pathList) {
  const FilePath wanted = name.withDefaultExtension(".VR3");
  if (wanted.hasDirectory()) return fileExists(ctx, wanted) ? fullPath(ctx, wanted) : FilePath();
  std::vector<FilePath> dirs{currentDirectory(ctx)};
  for (FilePath& d : splitPathList(pathList)) dirs.push_back(std::move(d));
  for (const FilePath& dir : dirs) {
    const FilePath candidate = dir / wanted;
    if (fileExists(ctx, candidate)) return fullPath(ctx, candidate);
  }
  return {};
}

FilePath findOnPath(const FileContext& ctx, const FilePath& name) { return findOnPath(ctx, name, environmentPath()); }

DirectoryCheck checkDirectory(const FileContext& ctx, const FilePath& directory, bool report) {
  DirectoryCheck check;
  const FilePath previous = ctx.fs.currentDirectory();
  check.code = ctx.fs.setCurrentDirectory(directory);
  if (check.code == 0) ctx.fs.setCurrentDirectory(previous);
  if (report && check.code != 0) {
    check.reported = true;
    check.answer = reportIoError(ctx.ui, check.code, directory);
  }
  return check;
}

std::vector<FilePath> splitPathList(const std::string& list) {
  std::vector<FilePath> out;
  std::size_t pos = 0;
  while (pos <= list.size()) {
    std::size_t colon = list.find(':', pos);
    std::string dir = list.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    if (!dir.empty()) out.push_back(FilePath::fromNative(std::move(dir)));
    if (colon == std::string::npos) break;
    pos = colon + 1;
  }
  return out;
}

std::string environmentPath() {
  const char* path = std::getenv("PATH");
  return path ? path : "";
}

}  // namespace q4
