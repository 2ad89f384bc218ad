// Where the program finds the files it is told about by name: the directory of the running
// program, the places of the shipped data (the user's directory, the program's own folder and
// the data folder of the installation), and searchFile, which looks in the current directory,
// the program directory and along PATH.
#pragma once

#include <string>
#include <vector>

#include "storage/file_utils.h"

namespace q4 {

// The directory of the running executable, always ending in '/'. Falls back to the current
// directory where the system cannot tell.
FilePath programDirectory();

// The folders the shipped data (V_Kal.VR3, help/) is looked for in, in this order: the user's
// directory, the program's own folder, share/q4 of the installation the program runs from
// (found from the program's folder, so that an unpacked or moved installation works) and
// the data folder the build was configured for. Each ends in '/'; none is named twice.
std::vector<FilePath> dataDirectories(const FilePath& userDirectory, const FilePath& programDirectory);
// The same for the running program and the user's directory of the environment.
std::vector<FilePath> dataDirectories();

// The first of `directories` that holds `name` (a relative name such as "V_Kal.VR3" or
// "help/index.html"), as directory plus name; empty when none does.
FilePath findDataFile(FileSystem& fs, const FilePath& name, const std::vector<FilePath>& directories);
// The same in the data directories of the running program.
FilePath findDataFile(FileSystem& fs, const FilePath& name);

// The places searchFile tries after the current directory.
struct SearchPlaces {
  FilePath programDirectory;  // ends in '/', or empty
  std::string pathList;          // PATH: directories separated by ':' (';' on the old system)

  // The running program's directory and the environment variable PATH.
  static SearchPlaces fromEnvironment();
};

// `name` itself when it exists as written (a name without directory is relative to the
// current directory); otherwise the first of program directory and PATH directories that
// holds it, as directory plus name; empty when none does. An absolute name is only tried as
// written.
FilePath searchFile(const FileContext& ctx, const FilePath& name, const SearchPlaces& places);
FilePath searchFile(const FileContext& ctx, const FilePath& name);

}  // namespace q4
