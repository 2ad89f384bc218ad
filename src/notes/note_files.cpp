/*
 * Maps note numbers to file names and carries out the disk work on notes. Names are built in
 * noteFileName and taken apart again in noteNumberOfFileName, which existingNoteNumbers uses to
 * turn a directory listing into a sorted list. That list drives the search for a free number, the
 * clean-up and the move. Reading goes through openForReading and readAll, with the caller closing
 * the handle, and writing goes through writeWhole. No state is kept between calls, so each answer
 * reflects the disk at that moment.
 */
#include "notes/note_files.h"

#include <algorithm>
#include <cstdio>

#include "notes/note_texts.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/text_format.h"
#include "storage/replacement_file.h"

namespace q4 {

namespace {

// The note is written under this name first and then put in place of the note file; the
// extension keeps it out of every "*.NTZ" listing.
constexpr char kScratchExtension[] = ".NT$";

// Note directories carry a final slash for joining names, while the directory calls below get the
// bare name. A lone "/" stays as it is, since cutting it would leave an empty name.
FilePath withoutFinalSlash(const FilePath& directory) {
  const std::string& bytes = directory.native();
  if (bytes.size() > 1 && bytes.back() == '/') return FilePath::fromNative(bytes.substr(0, bytes.size() - 1));
  return directory;
}

// Reads the first `size` bytes of an open file in the retry loop; a file that ends sooner is a
// short read (code 100).
bool readAll(const FileContext& ctx, const FilePath& name, FileHandle handle, std::size_t size,
             std::string& out) {
  // With a size of 0 the loop does not run, and an empty file reads successfully as an empty text.
  out.assign(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    std::size_t done = 0;
    // Each pass asks for the rest from offset `got`, so a retry repeats only the piece that
    // failed. A read without error that brings no bytes must become an error, or `got` would never
    // grow and the loop would not end.
    RetryOutcome r = withRetry(ctx.ui, name, [&] {
      IoCode code = ctx.fs.read(handle, got, out.data() + got, size - got, done);
      if (code == 0 && done == 0) return IoCode{100};  // the file ended early
      return code;
    });
    if (!r.succeeded()) return false;
    got += done;
  }
  return true;
}

// Opens a file for reading and tells its size; a missing file is reported as such, without a
// message.
enum class Opened { ok, missing, failed };
Opened openForReading(const FileContext& ctx, const FilePath& name, FileHandle& handle, std::uint64_t& size) {
  if (!ctx.fs.exists(name)) return Opened::missing;
  if (!withRetry(ctx.ui, name, [&] { return ctx.fs.open(name, OpenMode::readOnly, handle); }).succeeded())
    return Opened::failed;
  if (!withRetry(ctx.ui, name, [&] { return ctx.fs.fileSize(handle, size); }).succeeded()) {
    // The caller owns the handle only after Opened::ok; both callers return at once on `failed`,
    // so it has to be closed here.
    ctx.fs.close(handle);
    return Opened::failed;
  }
  return Opened::ok;
}

// Writes `bytes` as the whole content of `name` through a scratch file beside it that then
// replaces it.
bool writeWhole(const FileContext& ctx, const FilePath& name, std::string_view bytes) {
  // For 00000042.NTZ the scratch file is 00000042.NT$ in the same directory.
  const FilePath scratch = name.directory() / FilePath::fromNative(name.stem().native() + kScratchExtension);
  // A retry writes the whole note again from the beginning.
  return withRetry(ctx.ui, name, [&] { return replaceWholeFile(ctx.fs, name, bytes, scratch); }).succeeded();
}

}  // namespace

FilePath noteDirectoryOf(const FilePath& appointmentFile) {
  return (appointmentFile.directory() / appointmentFile.stem()).asDirectory();
}

FilePath noteFileName(std::int32_t number, const NoteDirectory& directory) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08d", static_cast<int>(number));
  return directory.path() / FilePath::fromNative(std::string(digits) + kNoteExtension);
}

std::optional<std::int32_t> noteNumberOfFileName(std::string_view name) {
  std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // Eight digits and the four characters of the extension make 12. The length test comes first, so
  // substr(8) cannot start past the end, and eight digits at most give 99999999, which fits the
  // 32-bit number.
  if (name.size() != 12 || !equalsIgnoreAsciiCase(name.substr(8), kNoteExtension)) return std::nullopt;
  std::int32_t number = 0;
  for (char c : name.substr(0, 8)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  // "00000000.NTZ" has the right form but is refused here, because 0 means no note.
  if (!isValidNoteNumber(number)) return std::nullopt;
  return number;
}

std::optional<NoteDirectory> openNoteDirectory(const FileContext& ctx, const FilePath& appointmentFile) {
  if (appointmentFile.empty()) return std::nullopt;
  NoteDirectory directory = NoteDirectory::of(appointmentFile);
  const FilePath bare = withoutFinalSlash(directory.path());
  if (checkDirectory(ctx, bare, false).code == 0) return directory;
  NotesHintDialog hint;
  // The answer to the hint is not looked at: the directory is created however the dialog was
  // closed.
  ctx.ui.showDialog(hint);
  RetryOutcome made = withRetry(ctx.ui, bare, [&] { return ctx.fs.makeDirectory(bare); });
  if (made.succeeded()) return directory;
  // No: go on only if the directory is there after all (made in the meantime by someone else).
  if (made.ignored() && checkDirectory(ctx, bare, false).code == 0) return directory;
  return std::nullopt;
}

bool noteExists(const FileContext& ctx, std::int32_t number, const NoteDirectory& directory) {
  if (!isValidNoteNumber(number)) return false;
  DirectoryEntry e;
  return ctx.fs.stat(noteFileName(number, directory), e) == 0 && !e.isDirectory;
}

std::optional<std::vector<std::int32_t>> existingNoteNumbers(const FileContext& ctx, const NoteDirectory& directory) {
  std::vector<DirectoryEntry> entries;
  const FilePath bare = withoutFinalSlash(directory.path());
  // A missing directory gives an empty list, not none; callers treat none as a failed listing and
  // act differently on it.
  if (!ctx.fs.exists(bare)) return std::vector<std::int32_t>{};
  if (ctx.fs.listDirectory(bare, std::string("*") + kNoteExtension, entries) != 0) return std::nullopt;
  std::vector<std::int32_t> numbers;
  for (const DirectoryEntry& e : entries)
    if (auto n = noteNumberOfFileName(e.name.native()); n && !e.isDirectory) numbers.push_back(*n);
  // firstFreeNoteNumber depends on the ascending order. Names that differ only in letter case,
  // such as 00000007.ntz and 00000007.NTZ, give the same number, so duplicates are dropped after
  // sorting.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::int32_t firstFreeNoteNumber(const FileContext& ctx, const NoteDirectory& directory, std::int32_t from) {
  std::int32_t n = std::max<std::int32_t>(from, 1);
  if (auto used = existingNoteNumbers(ctx, directory)) {
    for (std::int32_t u : *used) {
      // Walks the sorted numbers until the first gap: with 1, 2 and 4 used and a start of 1, n
      // goes to 2, then 3, and 4 ends the loop with 3 as the answer.
      if (u < n) continue;
      if (u > n) break;
      ++n;
    }
    return n <= kMaxNoteNumber ? n : 0;
  }
  // The listing failed: ask for each number, so that no existing note is ever taken as free.
  while (n <= kMaxNoteNumber && ctx.fs.exists(noteFileName(n, directory))) ++n;
  return n <= kMaxNoteNumber ? n : 0;
}

NoteRead readNote(const FileContext& ctx, std::int32_t number, const NoteDirectory& directory) {
  NoteRead result;
  if (!isValidNoteNumber(number)) {
    result.ok = true;
    return result;
  }
  const FilePath name = noteFileName(number, directory);
  FileHandle handle = kNoHandle;
  std::uint64_t size = 0;
  switch (openForReading(ctx, name, handle, size)) {
    case Opened::missing:
      result.ok = true;
      return result;
    case Opened::failed:
      return result;
    case Opened::ok:
      break;
  }
  if (size > kMaxNoteLength) {
    if (askQuestion(ctx.ui, kTextNoteTooLong, name) != MessageAnswer::yes) {
      ctx.fs.close(handle);
      return result;
    }
    // Only the amount read is cut; the file on disk keeps its full length here.
    size = kMaxNoteLength;
    result.shortened = true;
  }
  std::string text;
  result.ok = readAll(ctx, name, handle, static_cast<std::size_t>(size), text);
  ctx.fs.close(handle);
  // The text is set only after a complete read, so a partly read note never reaches the caller.
  if (result.ok) result.text = std::move(text);
  return result;
}

bool writeNote(const FileContext& ctx, std::int32_t number, const NoteDirectory& directory, std::string_view text) {
  if (!isValidNoteNumber(number)) return false;
  return writeWhole(ctx, noteFileName(number, directory), text);
}

void deleteNote(const FileContext& ctx, std::int32_t number, const NoteDirectory& directory) {
  if (isValidNoteNumber(number)) deleteFile(ctx, noteFileName(number, directory));
}

int deleteUnusedNotes(const FileContext& ctx, const NoteDirectory& directory, std::vector<std::int32_t> used) {
  std::optional<std::vector<std::int32_t>> existing = existingNoteNumbers(ctx, directory);
  if (!existing) return 0;
  // binary_search below needs sorted numbers; `used` is a copy, so the caller's list keeps its
  // order.
  std::sort(used.begin(), used.end());
  int deleted = 0;
  for (std::int32_t n : *existing) {
    if (std::binary_search(used.begin(), used.end(), n)) continue;
    deleteNote(ctx, n, directory);
    // deleteNote reports no result, so the disk is asked again. With files 1, 2 and 3 and `used`
    // holding 3, 1, 1, only note 2 is deleted and the answer is 1.
    if (!noteExists(ctx, n, directory)) ++deleted;
  }
  return deleted;
}

bool moveNotes(const FileContext& ctx, const NoteDirectory& from, const NoteDirectory& to) {
  // Without this test the loop would delete each note as its own target before renaming it.
  if (from.path() == to.path()) return true;
  std::optional<std::vector<std::int32_t>> existing = existingNoteNumbers(ctx, from);
  if (!existing || existing->empty()) {
    ctx.fs.removeDirectory(withoutFinalSlash(from.path()));
    return true;
  }
  const FilePath target = withoutFinalSlash(to.path());
  const bool usable = checkDirectory(ctx, target, false).code == 0;
  if (!usable && ctx.fs.makeDirectory(target) != 0) return false;
  bool all = true;
  for (std::int32_t n : *existing) {
    const FilePath name = noteFileName(n, to);
    if (ctx.fs.exists(name)) deleteFile(ctx, name);
    // A failed rename does not stop the loop; the remaining notes are still moved, and `from` is
    // then kept for those left behind.
    if (!renameFile(ctx, noteFileName(n, from), name)) all = false;
  }
  if (all) ctx.fs.removeDirectory(withoutFinalSlash(from.path()));
  return all;
}

NoteCopy copyNote(const FileContext& ctx, std::int32_t fromNumber, const NoteDirectory& from,
                  std::int32_t toNumber, const NoteDirectory& to) {
  // The source is checked first, so two invalid numbers give sourceMissing.
  if (!isValidNoteNumber(fromNumber)) return NoteCopy::sourceMissing;
  if (!isValidNoteNumber(toNumber)) return NoteCopy::failed;
  const FilePath source = noteFileName(fromNumber, from);
  const FilePath target = noteFileName(toNumber, to);
  FileHandle handle = kNoHandle;
  std::uint64_t size = 0;
  switch (openForReading(ctx, source, handle, size)) {
    case Opened::missing:
      return NoteCopy::sourceMissing;
    case Opened::failed:
      return NoteCopy::failed;
    case Opened::ok:
      break;
  }
  std::string bytes;
  bool ok = readAll(ctx, source, handle, static_cast<std::size_t>(size), bytes);
  ctx.fs.close(handle);
  if (!ok) return NoteCopy::failed;
  // Copying a note onto itself would only rewrite it.
  if (equalsIgnoreAsciiCase(source.native(), target.native())) return NoteCopy::copied;
  if (!writeWhole(ctx, target, bytes)) return NoteCopy::failed;
  FileTime time = 0;
  // The time is set after the write, which would otherwise replace it. Failing to read or set it
  // does not fail the copy.
  if (ctx.fs.modificationTime(source, time) == 0) ctx.fs.setModificationTime(target, time);
  return NoteCopy::copied;
}

}  // namespace q4
