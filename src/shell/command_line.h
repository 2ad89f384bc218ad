// What the program was started with. Only the first parameter counts: none, a configuration
// file (no extension or ".CFG"), or a single file to open (".TQ4" an appointment file, ".VR3"
// a calendar definition); extensions in any letter case. Anything else is
// an invalid parameter, which the start-up reports with message 185 once the main window is
// set up.
#pragma once

#include <string>
#include <vector>

#include "shell/program_directory.h"
#include "storage/file_utils.h"

namespace q4 {

inline constexpr const char* kInvalidCommandLine185 = "Ung\xFCltiger Kommandozeilenparamter!";

enum class CommandLineMode { none, configuration, appointmentFile, calendarFile, invalid };

struct CommandLine {
  CommandLineMode mode = CommandLineMode::none;
  // configuration: the located configuration file (when it cannot be located, the name as
  // completed, so that reading it reports which file is missing);
  // appointmentFile, calendarFile, invalid: the parameter as given, whole.
  FilePath fileName;

  bool isSingleFile() const {
    return mode == CommandLineMode::appointmentFile || mode == CommandLineMode::calendarFile;
  }
};

// `parameters` are the program's arguments without the program name.
CommandLine classifyCommandLine(const FileContext& ctx, const std::vector<FilePath>& parameters,
                                const SearchPlaces& places);
CommandLine classifyCommandLine(const FileContext& ctx, const std::vector<FilePath>& parameters);

}  // namespace q4
