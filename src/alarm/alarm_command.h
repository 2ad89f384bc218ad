// The command of an "Ausführen" alarm: the appointment's text names a program to run at the
// appointment's time. The text comes from an appointment file and is run without a shell: it
// is split into the program and its arguments (blanks separate, double quotes group, nothing
// else is special: no variables, no wildcards, no redirection), and it runs only when the
// program names an existing executable file: an absolute path as written, or a bare name found
// along PATH. A relative path with a directory in it is refused, since buzo's working
// directory is nothing the person chose. Before every start buzo shows the command line and
// asks (runQuestion); the command runs only on "Ausführen".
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

// The question before a command runs (Windows-1252); "Nicht ausführen" is the default answer.
inline constexpr char kTextRunQuestionTitle[] = "Programm ausf\xFChren?";
inline constexpr char kTextRunYes[] = "&Ausf\xFChren";
inline constexpr char kTextRunNo[] = "&Nicht ausf\xFChren";

// The text with nothing hidden in it (UTF-8): control characters and the marks that turn the
// writing direction are shown as escapes (\n, \x1B, \u202E).
std::string visibleText(std::string_view text);

// The command line as it will run (UTF-8): the program as found, then each argument, a word
// that is empty or holds a blank in double quotes; everything as visibleText shows it.
std::string commandLineText(const AlarmCommand& command);

// The question's text (UTF-8) for the command of the alarm at `time` ("HH:MM") with the
// appointment text `text` (UTF-8).
std::string runQuestion(const AlarmCommand& command, std::string_view time, std::string_view text);

}  // namespace q4
