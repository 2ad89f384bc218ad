// Lists of paths as tests write them: the bytes of each path, and paths from such bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/file_path.h"

namespace q4::testing {

inline std::vector<std::string> natives(const std::vector<FilePath>& paths) {
  std::vector<std::string> names;
  for (const FilePath& path : paths) names.push_back(path.native());
  return names;
}

inline std::vector<FilePath> pathsOf(const std::vector<std::string>& names) {
  std::vector<FilePath> paths;
  for (const std::string& name : names) paths.push_back(FilePath::fromNative(name));
  return paths;
}

}  // namespace q4::testing
