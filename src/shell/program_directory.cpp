#include "shell/program_directory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/dos_path.h"
#include "platform/file_path.h"
#include "platform/profile.h"

// Set by the build from the install layout; the defaults fit a prefix of bin/ and share/.
#ifndef Q4_RELATIVE_DATA_DIR
#define Q4_RELATIVE_DATA_DIR "../share/q4/"
#endif
#ifndef Q4_INSTALL_DATA_DIR
#define Q4_INSTALL_DATA_DIR "/usr/local/share/q4/"
#endif

namespace q4 {

std::string programDirectory() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string dir = error ? std::filesystem::current_path(error).string() : exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return FilePath::fromNative(dir).heldName();
}

namespace {

std::string asDirectory(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

std::vector<std::string> dataDirectories(const std::string& userDirectory, const std::string& programDirectory) {
  std::vector<std::string> dirs;
  auto add = [&dirs](const std::string& dir) {
    if (dir.empty()) return;
    const std::string normal = asDirectory(std::filesystem::path(dir).lexically_normal().string());
    if (std::find(dirs.begin(), dirs.end(), normal) == dirs.end()) dirs.push_back(normal);
  };
  add(userDirectory);
  add(programDirectory);
  if (!programDirectory.empty()) add(asDirectory(programDirectory) + Q4_RELATIVE_DATA_DIR);
  add(FilePath::fromNative(Q4_INSTALL_DATA_DIR).heldName());
  return dirs;
}

std::vector<std::string> dataDirectories() { return dataDirectories(userDirectory(), programDirectory()); }

std::string findDataFile(FileSystem& fs, const std::string& name, const std::vector<std::string>& directories) {
  if (name.empty()) return {};
  for (const auto& dir : directories) {
    std::string candidate = joinPath(dir, name);
    if (fs.exists(candidate)) return candidate;
  }
  return {};
}

std::string findDataFile(FileSystem& fs, const std::string& name) {
  return findDataFile(fs, name, dataDirectories());
}

SearchPlaces SearchPlaces::fromEnvironment() { return {q4::programDirectory(), environmentPath()}; }

std::string searchFile(const FileContext& ctx, const std::string& name, const SearchPlaces& places) {
  if (name.empty()) return {};
  const FilePath wanted = FilePath::fromHeldName(name);
  if (fileExists(ctx, wanted)) return name;
  if (wanted.isAbsolute()) return {};
  std::vector<FilePath> dirs;
  if (!places.programDirectory.empty()) dirs.push_back(FilePath::fromHeldName(places.programDirectory));
  for (FilePath& dir : splitPathList(places.pathList)) dirs.push_back(std::move(dir));
  for (const FilePath& dir : dirs) {
    const FilePath candidate = dir / wanted;
    if (fileExists(ctx, candidate)) return candidate.heldName();
  }
  return {};
}

std::string searchFile(const FileContext& ctx, const std::string& name) {
  return searchFile(ctx, name, SearchPlaces::fromEnvironment());
}

}  // namespace q4
