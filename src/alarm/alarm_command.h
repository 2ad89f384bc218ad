// The command of an "Ausführen" alarm: the appointment's text names a program to run at the
// appointment's time. The text comes from an appointment file and is run without a shell: it
// is split into the program and its arguments (blanks separate, double quotes group, nothing
// else is special: no variables, no wildcards, no redirection), and it runs only when the
// program names an existing executable file: an absolute path as written, or a bare name found
// along PATH. A relative path with a directory in it is refused, since buzo's working
// directory is nothing the person chose.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace q4 {

struct AlarmCommand {
  std::string program;  // as the text names it
  std::vector<std::string> arguments;

  friend bool operator==(const AlarmCommand&, const AlarmCommand&) = default;
};

// Splits the text (UTF-8); none for an empty text or an unclosed quote.
std::optional<AlarmCommand> splitAlarmCommand(std::string_view text);

// The executable file the program name stands for; empty when there is none. `pathList` is
// PATH (directories separated by ':'; an empty entry is skipped, not taken as the current
// directory).
std::string resolveAlarmProgram(const std::string& program, std::string_view pathList);

// Both steps: the command with `program` replaced by the file to run, or none.
std::optional<AlarmCommand> safeAlarmCommand(std::string_view text, std::string_view pathList);

}  // namespace q4
