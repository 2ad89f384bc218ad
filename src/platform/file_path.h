// A path as the operating system has it: the bytes of its names in the file system's encoding
// (UTF-8 on the systems the program runs on), never cut, never re-spelled. It is not a text:
// it becomes one only to be shown (display()) or where a stored format keeps it in a code page
// of its own (toAnsi(), toOem()), and those two conversions fail rather than lose a character.
//
// The operations are those of names with '/' between their components; the letter case of
// a..z is the only thing they know of the characters, so they work on every encoding the
// program meets.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace q4 {

class FilePath {
 public:
  FilePath() = default;

  // The system's own bytes: an argument, a name read from a directory, a name from a dialog.
  static FilePath fromNative(std::string bytes);
  // A name as a stored format keeps it: in Windows-1252 or in code page 437.
  static FilePath fromAnsi(std::string_view windows1252);
  static FilePath fromOem(std::string_view cp437);
  // A name as a text of the program: Windows-1252, characters beyond it carried by the name
  // escape of codepage.h (a byte Windows-1252 leaves undefined). The desktop keeps the full
  // names of appointment and overview windows so, since a desktop must not lose a window
  // because of the letters of its file's name.
  static FilePath fromHeldName(std::string_view held);

  const std::string& native() const { return bytes_; }
  const char* c_str() const { return bytes_.c_str(); }
  bool empty() const { return bytes_.empty(); }

  // The form for a field in Windows-1252 (or code page 437); nothing when a character of the
  // name has no place there.
  std::optional<std::string> toAnsi() const;
  std::optional<std::string> toOem() const;
  // The name to show: UTF-8, bytes that are not UTF-8 as U+FFFD.
  std::string display() const;
  // The name as a text of the program (see fromHeldName): for a name shown inside the
  // program's own texts (window titles, labels), which are Windows-1252, and for the desktop.
  // It is never opened: a path is opened by its native() bytes.
  std::string heldName() const;

  bool isAbsolute() const { return !bytes_.empty() && bytes_[0] == '/'; }
  bool hasDirectory() const { return bytes_.find('/') != std::string::npos; }
  // Up to and including the last '/', or empty.
  FilePath directory() const;
  // The last component, and that without its extension; the extension from the last '.' of
  // the last component on (not a leading one), or empty.
  FilePath fileName() const;
  FilePath stem() const;
  std::string_view extension() const;

  // The same path with a final '/' (a directory as the program keeps it).
  FilePath asDirectory() const;
  // `name` below this directory (with or without a final '/').
  FilePath operator/(const FilePath& name) const;
  // The rule for extensions the program adds (withDefaultExtension of dos_path.h): ".TQ4"
  // after "Privat", ".tq4" after "privat", nothing when there is an extension.
  FilePath withDefaultExtension(std::string_view extension) const;
  // The file beside this one with `extension` in place of its own, in its letter case
  // (siblingName of dos_path.h): the index, the backup, the note folder of a data file.
  FilePath sibling(std::string_view extension) const;
  // For an absolute path: "." and ".." taken out, single separators, no final '/'.
  FilePath normalised() const;
  // '*' and '?' against the last component, letter case of a..z ignored.
  bool matches(std::string_view pattern) const;

  friend bool operator==(const FilePath&, const FilePath&) = default;
  friend auto operator<=>(const FilePath&, const FilePath&) = default;

 private:
  explicit FilePath(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string bytes_;
};

// "/home/nutzer/P.TQ4"_path: a path written in the source (UTF-8), for tests and fixed names.
namespace path_literals {
inline FilePath operator""_path(const char* bytes, std::size_t size) {
  return FilePath::fromNative(std::string(bytes, size));
}
}  // namespace path_literals

}  // namespace q4
