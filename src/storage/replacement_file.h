// Whole-file replacement: the new content is written under a scratch name beside the file,
// forced to disk and closed, and only then put in the file's place in one step. Whatever
// fails, and wherever the program is killed, the file is its old self or the new one
// complete; a replacement that does not get to the end removes its scratch file and leaves
// the file as it was.
//
// Every step answers an I/O code and makes one attempt; callers put the steps (or the whole
// replacement) into the retry loop as their command wants it. A scratch name is fixed for its
// file, so that one left by a killed program is simply written over the next time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace q4 {

// The scratch name of `target`: the same name with ".$$$" appended.
FilePath scratchNameOf(const FilePath& target);

class ReplacementFile {
 public:
  // `scratch` must lie in the directory of `target`; empty means scratchNameOf(target).
  ReplacementFile(FileSystem& fs, FilePath target, FilePath scratch = {});
  ~ReplacementFile() { discard(); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the scratch file empty (again, after an earlier attempt).
  IoCode create();
  // Writes `bytes` at `offset` from `done` on, a short transfer continued, and counts what
  // went through in `done`, so that a repeated call goes on where a failed one stopped. A
  // write that moves nothing is 101.
  IoCode write(std::uint64_t offset, std::string_view bytes, std::size_t& done);
  // Forces what was written to the device.
  IoCode flush();
  // Closes the scratch file. A failed close leaves its data in doubt: the scratch file is
  // removed and the replacement is over.
  IoCode close();
  // Puts the closed scratch file in the target's place.
  IoCode replace();
  // create, write `bytes` as the whole content, flush and close, ready for replace(); after a
  // failure the scratch file is removed.
  IoCode prepare(std::string_view bytes);
  // Closes and removes the scratch file, unless it already replaced the target.
  void discard();

  FileHandle handle() const { return handle_; }
  const FilePath& target() const { return target_; }
  const FilePath& scratch() const { return scratch_; }

 private:
  FileSystem& fs_;
  FilePath target_;
  FilePath scratch_;
  FileHandle handle_ = kNoHandle;
  bool created_ = false;
};

// One attempt at `bytes` as the whole new content of `target`, through its scratch file.
IoCode replaceWholeFile(FileSystem& fs, const FilePath& target, std::string_view bytes,
                        const FilePath& scratch = {});

// The bytes of a file image as the text the writes take.
inline std::string_view asChars(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace q4
