/*
 * Turns an appointment text into a program and arguments, and into the question shown before they
 * run. safeAlarmCommand() chains the first two steps: splitting into words, then replacing the
 * program name with the executable file it resolves to; either step failing gives no command.
 * runQuestion() builds on commandLineText() and visibleText(), so the person sees the resolved
 * path and the arguments with control characters made visible.
 */
#include "alarm/alarm_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/codepage.h"

namespace q4 {

namespace {

constexpr char kTextRunQuestionCommand[] = "buzo soll dazu diesen Befehl ausf\xFChren:";
constexpr char kTextRunQuestionWarning[] = "Nur ausf\xFChren, wenn Sie den Befehl kennen und ihm vertrauen.";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Directories usually carry the execute bit too, hence the test for a regular file. stat follows
// symbolic links, so a link to a program is accepted.
bool isExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

// Quotes switch grouping on and off and are dropped, even inside a word: play "my song.mp3" ""
// gives the program play with the arguments my song.mp3 and an empty one. inWord is what tells
// that empty argument from mere blanks.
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
  // The first match wins. With the list /usr/bin::bin:/opt/ and the name foo, /usr/bin/foo and
  // then /opt/foo are tried; the empty and the relative entry are skipped.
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

std::string visibleText(std::string_view text) {
  std::string out;
  char buf[16];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // U+202A..U+202E and U+2066..U+2069 reorder what follows them on the screen.
    if (c == 0xE2 && i + 2 < text.size()) {
      const auto b1 = static_cast<unsigned char>(text[i + 1]), b2 = static_cast<unsigned char>(text[i + 2]);
      if ((b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE) || (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9)) {
        // Puts the code point together from the two trailing bytes: E2 80 AE gives 0x2E + 0x2000 =
        // U+202E, and E2 81 A6 gives 0x66 + 0x2000 = U+2066.
        std::snprintf(buf, sizeof buf, "\\u%04X", ((b1 & 0x3F) << 6 | (b2 & 0x3F)) + 0x2000);
        out += buf;
        i += 2;
        continue;
      }
    }
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      // Bytes from 0x80 up pass unchanged, which keeps other UTF-8 characters whole.
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string commandLineText(const AlarmCommand& command) {
  auto word = [](const std::string& w) {
    // Blanks are looked for in the raw word, since visibleText() would already have turned a tab
    // into \t.
    const bool quote = w.empty() || std::any_of(w.begin(), w.end(), isBlank);
    return quote ? "\"" + visibleText(w) + "\"" : visibleText(w);
  };
  std::string line = word(command.program);
  for (const std::string& a : command.arguments) line += " " + word(a);
  return line;
}

// Line breaks inside the text come out as \n, so the empty lines between the parts of the question
// stem only from here.
std::string runQuestion(const AlarmCommand& command, std::string_view time, std::string_view text) {
  return "Termin um " + std::string(time) + ": " + visibleText(text) + "\n\n" + ansiToUtf8(kTextRunQuestionCommand) +
         "\n\n" + commandLineText(command) + "\n\n" + ansiToUtf8(kTextRunQuestionWarning);
}

}  // namespace q4
