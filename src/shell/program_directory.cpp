#include "shell/program_directory.h"

#include <filesystem>
#include <system_error>

#include "platform/codepage.h"
#include "platform/dos_path.h"

namespace q4 {

std::string programDirectory() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string dir = error ? std::filesystem::current_path(error).string() : exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return utf8ToAnsiName(dir);  // names are held in the program's character set
}

SearchPlaces SearchPlaces::fromEnvironment() { return {q4::programDirectory(), environmentPath()}; }

std::string searchFile(const FileContext& ctx, const std::string& name, const SearchPlaces& places) {
  if (name.empty()) return {};
  if (fileExists(ctx, name)) return name;
  if (isAbsolutePath(name)) return {};
  std::vector<std::string> dirs;
  if (!places.programDirectory.empty()) dirs.push_back(places.programDirectory);
  for (auto& dir : splitPathList(places.pathList)) dirs.push_back(std::move(dir));
  for (const auto& dir : dirs) {
    std::string candidate = joinPath(dir, name);
    if (fileExists(ctx, candidate)) return candidate;
  }
  return {};
}

std::string searchFile(const FileContext& ctx, const std::string& name) {
  return searchFile(ctx, name, SearchPlaces::fromEnvironment());
}

}  // namespace q4
