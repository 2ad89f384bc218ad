#include "alarm/alarm_command.h"

#include <sys/stat.h>
#include <unistd.h>

namespace q4 {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<AlarmCommand> splitAlarmCommand(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;  // "" is an empty argument
    } else if (isBlank(c) && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return std::nullopt;
  if (inWord) words.push_back(word);
  if (words.empty() || words[0].empty()) return std::nullopt;
  AlarmCommand cmd;
  cmd.program = words[0];
  cmd.arguments.assign(words.begin() + 1, words.end());
  return cmd;
}

std::string resolveAlarmProgram(const std::string& program, std::string_view pathList) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) {
    if (program[0] != '/') return {};
    return isExecutableFile(program) ? program : std::string();
  }
  while (!pathList.empty()) {
    const std::size_t colon = pathList.find(':');
    const std::string_view dir = pathList.substr(0, colon);
    pathList = colon == std::string_view::npos ? std::string_view() : pathList.substr(colon + 1);
    // Only absolute directories: a relative PATH entry would again depend on the working directory.
    if (dir.empty() || dir[0] != '/') continue;
    std::string candidate(dir);
    if (candidate.back() != '/') candidate += '/';
    candidate += program;
    if (isExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::optional<AlarmCommand> safeAlarmCommand(std::string_view text, std::string_view pathList) {
  std::optional<AlarmCommand> cmd = splitAlarmCommand(text);
  if (!cmd) return std::nullopt;
  std::string file = resolveAlarmProgram(cmd->program, pathList);
  if (file.empty()) return std::nullopt;
  cmd->program = std::move(file);
  return cmd;
}

}  // namespace q4
