/*
 * Handles paths as text and finds files whose names differ from the wanted ones only in ASCII
 * letter case. resolveCaseInsensitive tries the exact path, then a process-wide cache, then walks
 * the path component by component, reading a directory wherever a spelling does not exist. The
 * other functions split, join, extend, normalise and match names without touching the disk.
 */
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/codepage.h"

namespace q4 {

namespace {

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool existsExactly(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The spelling of `name` inside `directory` ignoring case, or empty when there is none.
std::string findIgnoringCase(const std::string& directory, const std::string& name) {
  // An empty directory means a relative name's first component. A directory that cannot be opened
  // gives the same empty result as a missing name.
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* e = ::readdir(dir)) {
    // If several entries differ only in case, the first one readdir delivers wins, and that order
    // is not defined.
    if (equalsIgnoreAsciiCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// Names written in another letter case (old configurations and desktops keep capitals) are
// resolved over and over; each resolution reads whole directories. The
// resolutions found are kept and trusted as long as the file still exists under its real name
// (and no file of the exact spelling has appeared, which is tested first).
class ResolutionCache {
 public:
  bool find(const std::string& path, std::string& real) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = map_.find(path);
    if (it == map_.end()) return false;
    // Copied out under the lock, as another thread may clear the map straight afterwards.
    real = it->second;
    return true;
  }
  void put(const std::string& path, const std::string& real) {
    std::lock_guard<std::mutex> lock(mutex_);
    // At 512 entries the whole map is dropped; lost entries are simply resolved again.
    if (map_.size() >= kLimit) map_.clear();
    map_[path] = real;
  }
  void forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    map_.erase(path);
  }

 private:
  static constexpr std::size_t kLimit = 512;
  std::mutex mutex_;
  std::unordered_map<std::string, std::string> map_;
};

ResolutionCache& resolutionCache() {
  static ResolutionCache cache;
  return cache;
}

}  // namespace

std::string resolveCaseInsensitive(const std::string& path) {
  if (path.empty() || existsExactly(path)) return path;
  std::string cached;
  if (resolutionCache().find(path, cached)) {
    // The remembered file may have been renamed or deleted since, so it is tested before use; a
    // stale entry is removed and the full walk follows.
    if (existsExactly(cached)) return cached;
    resolutionCache().forget(path);
  }
  std::string result;
  std::size_t pos = 0;
  if (path[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool lost = false;  // once a component is missing, the rest is kept as written
  // `pos` may equal the length: after a trailing slash the last component is empty and the loop
  // ends at the break below.
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string comp = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!comp.empty()) {
      std::string candidate = result + comp;
      // `result` already holds the real spelling of everything before this component, so both the
      // test and the directory search look in the right place.
      if (!lost && comp != "." && comp != ".." && !existsExactly(candidate)) {
        std::string real = findIgnoringCase(result, comp);
        if (real.empty())
          lost = true;
        else
          comp = real;
      }
      result += comp;
    }
    if (slash == std::string::npos) break;
    // Each slash is copied as it stands, so doubled and trailing slashes survive.
    result += '/';
    pos = slash + 1;
  }
  // Relative names depend on the current directory, so only full names are kept.
  if (!lost && path[0] == '/' && result != path) resolutionCache().put(path, result);
  return result;
}

// Digits and other characters are ignored, but at least one small letter is needed: "a1" is true,
// "A1" and "123" are false.
bool allLowerCaseLetters(std::string_view text) {
  bool lower = false;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') return false;
    if (c >= 'a' && c <= 'z') lower = true;
  }
  return lower;
}

namespace {

// Only ever lowers the extension, and only for an all-lower-case model: "notes" with ".TXT" gives
// ".txt", while "Notes" keeps ".TXT".
std::string inCaseOf(std::string_view model, std::string_view extension) {
  std::string out(extension);
  if (allLowerCaseLetters(model))
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

bool hasAsciiLetter(std::string_view text) {
  for (char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

}  // namespace

std::string withDefaultExtension(std::string_view path, std::string_view extension) {
  PathParts parts = splitPath(path);
  // An existing extension is kept, and a path ending in a slash has no name to extend; both come
  // back unchanged.
  if (!parts.extension.empty() || parts.name.empty()) return std::string(path);
  return std::string(path) + inCaseOf(parts.name, extension);
}

std::string siblingName(std::string_view path, std::string_view extension) {
  PathParts parts = splitPath(path);
  // The old extension sets the case if it has letters; one like ".123" says nothing about case, so
  // the name decides.
  std::string_view model = hasAsciiLetter(parts.extension) ? std::string_view(parts.extension) : parts.name;
  return parts.directory + parts.name + inCaseOf(model, extension);
}

PathParts splitPath(std::string_view path) {
  PathParts parts;
  std::size_t slash = path.rfind('/');
  std::string_view file = path;
  if (slash != std::string_view::npos) {
    parts.directory = std::string(path.substr(0, slash + 1));
    file = path.substr(slash + 1);
  }
  std::size_t dot = file.rfind('.');
  // A dot in first place belongs to the name, so ".profile" has no extension. Otherwise the last
  // dot splits, and the extension keeps it: "a.b.c" gives "a.b" and ".c".
  if (dot == std::string_view::npos || dot == 0) {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.extension = std::string(file.substr(dot));
  }
  return parts;
}

std::string joinPath(std::string_view directory, std::string_view name) {
  std::string out(directory);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

// Works on the text alone, without following links: "/a/./b/../c" becomes "/a/c". A ".." at the
// root is dropped, and the result starts with a slash even if the input did not.
std::string normaliseAbsolutePath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string_view comp = path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (comp == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!comp.empty() && comp != ".") {
      parts.push_back(comp);
    }
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  std::string out;
  for (auto p : parts) {
    out += '/';
    out += p;
  }
  return out.empty() ? "/" : out;
}

namespace {

// Matches without recursion by remembering only the latest star. On a mismatch that star takes in
// one more character and matching resumes behind it: for "aab" and "*ab" the first try fails at
// the second 'a', then the star takes the first 'a' and the rest fits.
bool matchFrom(std::string_view n, std::string_view p) {
  std::size_t ni = 0, pi = 0, starP = std::string_view::npos, starN = 0;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || up(p[pi]) == up(n[ni]))) {
      ++ni;
      ++pi;
    } else if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The name is used up here, so whatever remains of the pattern must have been stars only.
  return pi == p.size();
}

}  // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
  // As on DOS, "*.*" also matches names without an extension.
  if (pattern == "*.*") return true;
  return matchFrom(name, pattern);
}

}  // namespace q4
