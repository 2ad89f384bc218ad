/*
 * Builds the new content in a scratch file and renames it over the target as a last, separate
 * step. The calls run create, write, flush, close, replace; prepare chains the first four. Two
 * members carry the state: handle_ is set while the scratch file is open, and created_ while there
 * is one to remove. A step called out of turn answers 6.
 */
#include "storage/replacement_file.h"

#include <algorithm>

namespace q4 {

FilePath scratchNameOf(const FilePath& target) { return FilePath::fromNative(target.native() + ".$$$"); }

// target_ is declared before scratch_, so scratchNameOf already reads the stored path, not the
// moved-from parameter.
ReplacementFile::ReplacementFile(FileSystem& fs, FilePath target, FilePath scratch)
    : fs_(fs), target_(std::move(target)), scratch_(scratch.empty() ? scratchNameOf(target_) : std::move(scratch)) {}

IoCode ReplacementFile::create() {
  if (handle_ != kNoHandle) fs_.close(handle_);
  handle_ = kNoHandle;
  IoCode code = fs_.open(scratch_, OpenMode::create, handle_);
  if (code == 0) created_ = true;
  return code;
}

IoCode ReplacementFile::write(std::uint64_t offset, std::string_view bytes, std::size_t& done) {
  if (handle_ == kNoHandle) return 6;
  while (done < bytes.size()) {
    std::size_t put = 0;
    IoCode code = fs_.write(handle_, offset + done, bytes.data() + done, bytes.size() - done, put);
    // With 10 bytes and 4 moved, done is 4 and the next round sends 6 from offset + 4. The clamp
    // keeps done within the size.
    done += std::min(put, bytes.size() - done);
    if (code != 0) return code;
    if (put == 0) return 101;
  }
  return 0;
}

IoCode ReplacementFile::flush() { return handle_ == kNoHandle ? 6 : fs_.flush(handle_); }

IoCode ReplacementFile::close() {
  if (handle_ == kNoHandle) return created_ ? 0 : 6;
  FileHandle h = handle_;
  // Cleared before closing, so that discard after a failure does not close the handle twice.
  handle_ = kNoHandle;
  IoCode code = fs_.close(h);
  if (code != 0) discard();
  return code;
}

IoCode ReplacementFile::replace() {
  if (handle_ != kNoHandle || !created_) return 6;
  IoCode code = fs_.replace(scratch_, target_);
  // After a failure created_ stays set: replace can be tried again, or discard removes the scratch
  // file.
  if (code == 0) created_ = false;
  return code;
}

IoCode ReplacementFile::prepare(std::string_view bytes) {
  std::size_t done = 0;
  IoCode code = create();
  if (code == 0) code = write(0, bytes, done);
  if (code == 0) code = flush();
  if (code == 0) code = close();
  if (code != 0) discard();
  return code;
}

void ReplacementFile::discard() {
  if (handle_ != kNoHandle) fs_.close(handle_);
  handle_ = kNoHandle;
  if (created_) fs_.remove(scratch_);
  created_ = false;
}

IoCode replaceWholeFile(FileSystem& fs, const FilePath& target, std::string_view bytes,
                        const FilePath& scratch) {
  ReplacementFile file(fs, target, scratch);
  IoCode code = file.prepare(bytes);
  return code != 0 ? code : file.replace();
}

}  // namespace q4
