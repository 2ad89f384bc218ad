// Where the program finds the files it is told about by name: the directory of the running
// program (shipped data lives beside it) and searchFile, which looks in the current
// directory, the program directory and along PATH.
#pragma once

#include <string>

#include "storage/file_utils.h"

namespace q4 {

// The directory of the running executable, always ending in '/'. Falls back to the current
// directory where the system cannot tell.
std::string programDirectory();

// The places searchFile tries after the current directory.
struct SearchPlaces {
  std::string programDirectory;  // ends in '/', or empty
  std::string pathList;          // PATH: directories separated by ':' (';' on the old system)

  // The running program's directory and the environment variable PATH.
  static SearchPlaces fromEnvironment();
};

// `name` itself when it exists as written (a name without directory is relative to the
// current directory); otherwise the first of program directory and PATH directories that
// holds it, as directory plus name; empty when none does. An absolute name is only tried as
// written.
std::string searchFile(const FileContext& ctx, const std::string& name, const SearchPlaces& places);
std::string searchFile(const FileContext& ctx, const std::string& name);

}  // namespace q4
