// Path helpers on a POSIX file system. Names keep the spelling the person typed or picked; an
// exact path always wins, and only where it does not exist are the components looked for
// without regard to letter case (so that names written in capitals by earlier versions, in
// configurations and desktops, still find their files).
#pragma once

#include <string>
#include <string_view>

namespace q4 {

// Maps `path` onto an existing file's real spelling where each component can be found
// ignoring case; components that are not found are kept as written (a new file is then
// created under the name as given, inside the resolved directory).
std::string resolveCaseInsensitive(const std::string& path);

// The one rule for extensions the program adds: in lower case after a name whose letters are
// all lower case ("privat" -> "privat.tq4"), in capitals otherwise ("Privat" -> "Privat.TQ4").
// `extension` is given in capitals with its dot (".TQ4"). A name that has an extension is kept.
std::string withDefaultExtension(std::string_view path, std::string_view extension);
// The name beside `path` with `extension` in place of its own (the index, backup or work file
// of a data file), in the letter case of the file's extension ("privat.tq4" -> "privat.tdx",
// "PRIVAT.TQ4" -> "PRIVAT.TDX"); without letters there, the rule above on the base name.
std::string siblingName(std::string_view path, std::string_view extension);
// True when the letters of `text` (a..z, A..Z) are all lower case and there is at least one.
bool allLowerCaseLetters(std::string_view text);

struct PathParts {
  std::string directory;  // up to and including the last '/', or empty
  std::string name;       // the base name without extension
  std::string extension;  // from the last '.' of the file name on, or empty
};
PathParts splitPath(std::string_view path);

inline bool hasDirectoryPart(std::string_view path) {
  return path.find('/') != std::string_view::npos;
}
inline bool isAbsolutePath(std::string_view path) { return !path.empty() && path[0] == '/'; }

// Joins a directory (with or without trailing '/') and a name.
std::string joinPath(std::string_view directory, std::string_view name);

// An absolute path with "." and ".." taken out and separators single, without a final '/'
// ("/" stays "/"); ".." above the root stays at the root.
std::string normaliseAbsolutePath(std::string_view absolutePath);

// '*' and '?' match, letter case of a..z ignored.
bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace q4
