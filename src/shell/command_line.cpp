/*
 * Sorts the program's first parameter into a mode by its extension alone. A configuration name is
 * completed and searched for in the given places, while the other kinds are passed on unchanged.
 */
#include "shell/command_line.h"

#include "platform/codepage.h"
#include "shell/configuration.h"

namespace q4 {

CommandLine classifyCommandLine(const FileContext& ctx, const std::vector<FilePath>& parameters,
                                const SearchPlaces& places) {
  CommandLine result;
  if (parameters.empty() || parameters[0].empty()) return result;
  const FilePath& parameter = parameters[0];
  const std::string_view extension = parameter.extension();
  if (extension.empty() || equalsIgnoreAsciiCase(extension, ".CFG")) {
    FilePath name = parameter.withDefaultExtension(".CFG");
    // The extension is added before the search, so PRIVAT is looked for as PRIVAT.CFG, and that
    // completed name also stands in when the search finds nothing.
    FilePath found = searchFile(ctx, name, places);
    result.mode = CommandLineMode::configuration;
    result.fileName = found.empty() ? name : found;
    return result;
  }
  result.fileName = parameter;
  if (equalsIgnoreAsciiCase(extension, ".TQ4"))
    result.mode = CommandLineMode::appointmentFile;
  else if (equalsIgnoreAsciiCase(extension, ".VR3"))
    result.mode = CommandLineMode::calendarFile;
  else
    result.mode = CommandLineMode::invalid;
  return result;
}

CommandLine classifyCommandLine(const FileContext& ctx, const std::vector<FilePath>& parameters) {
  return classifyCommandLine(ctx, parameters, SearchPlaces::fromEnvironment());
}

}  // namespace q4
