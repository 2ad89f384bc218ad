/*
 * Finds files by trying an ordered list of directories and returning the first joined name that
 * exists. Two separate searches share the executable's directory: one goes through the data
 * folders by way of a FileSystem, the other through the current directory, the program directory
 * and PATH by way of a FileContext. The short overloads gather the values of the running process
 * anew on each call and hand them to the full ones, which take everything as arguments.
 */
#include "shell/program_directory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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

FilePath programDirectory() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // Both calls take the error code, so a link or current directory that cannot be read raises no
  // filesystem exception.
  std::string dir = error ? std::filesystem::current_path(error).string() : exe.parent_path().string();
  return FilePath::fromNative(std::move(dir)).asDirectory();
}

std::vector<FilePath> dataDirectories(const FilePath& userDirectory, const FilePath& programDirectory) {
  std::vector<FilePath> dirs;
  auto add = [&dirs](const FilePath& dir) {
    if (dir.empty()) return;
    // Purely textual, so links are not resolved. With the default paths a program in
    // /usr/local/bin/ gives /usr/local/bin/../share/q4/, which becomes /usr/local/share/q4/ and is
    // then recognised as the installed folder.
    const FilePath normal =
        FilePath::fromNative(std::filesystem::path(dir.native()).lexically_normal().string()).asDirectory();
    if (std::find(dirs.begin(), dirs.end(), normal) == dirs.end()) dirs.push_back(normal);
  };
  add(userDirectory);
  add(programDirectory);
  if (!programDirectory.empty()) add(programDirectory.asDirectory() / FilePath::fromNative(Q4_RELATIVE_DATA_DIR));
  add(FilePath::fromNative(Q4_INSTALL_DATA_DIR));
  return dirs;
}

std::vector<FilePath> dataDirectories() {
  return dataDirectories(userDirectory(), programDirectory());
}

FilePath findDataFile(FileSystem& fs, const FilePath& name, const std::vector<FilePath>& directories) {
  if (name.empty()) return {};
  for (const FilePath& dir : directories) {
    FilePath candidate = dir / name;
    if (fs.exists(candidate)) return candidate;
  }
  return {};
}

FilePath findDataFile(FileSystem& fs, const FilePath& name) { return findDataFile(fs, name, dataDirectories()); }

SearchPlaces SearchPlaces::fromEnvironment() { return {q4::programDirectory(), environmentPath()}; }

FilePath searchFile(const FileContext& ctx, const FilePath& name, const SearchPlaces& places) {
  if (name.empty()) return {};
  if (fileExists(ctx, name)) return name;
  // Joined to a directory, an absolute name would no longer mean the file asked for.
  if (name.isAbsolute()) return {};
  std::vector<FilePath> dirs;
  if (!places.programDirectory.empty()) dirs.push_back(places.programDirectory);
  for (FilePath& dir : splitPathList(places.pathList)) dirs.push_back(std::move(dir));
  for (const FilePath& dir : dirs) {
    FilePath candidate = dir / name;
    if (fileExists(ctx, candidate)) return candidate;
  }
  return {};
}

FilePath searchFile(const FileContext& ctx, const FilePath& name) {
  return searchFile(ctx, name, SearchPlaces::fromEnvironment());
}

}  // namespace q4
