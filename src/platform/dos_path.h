// Path helpers with DOS semantics on a POSIX file system: names are resolved component by
// component without regard to letter case (an exact spelling wins when both exist), so that
// the upper-cased full names the program stores still find the real files.
#pragma once

#include <string>
#include <string_view>

namespace q4 {

// Maps `path` onto an existing file's real spelling where each component can be found
// ignoring case; components that are not found are kept as written (a new file is then
// created under the name as given, inside the resolved directory).
std::string resolveCaseInsensitive(const std::string& path);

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
