#include "shell/autostart.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>


namespace q4 {

namespace {

// One argument of Exec: always quoted, with the characters the format reserves inside quotes
// escaped, then the backslashes escaped once more for the string value the line is, and a
// percent sign doubled so that it is no field code.
std::string execArgument(const std::string& utf8) {
  std::string quoted = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

}  // namespace

FilePath autostartEntryPath() {
  std::string dir;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
    dir = x;
  else if (const char* home = std::getenv("HOME"); home && *home)
    dir = std::string(home) + "/.config";
  else
    dir = "/tmp";
  return FilePath::fromNative(dir + "/autostart/" + kAutostartEntryName);
}

std::string autostartEntryText(const FilePath& program, const FilePath& configFile) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Q4 Termine f\xC3\xBCr heute\n"
         "Comment=Zeigt beim Anmelden die Termine f\xC3\xBCr heute\n"
         "Icon=q4\n"
         "Exec=" + execArgument(program.native()) + " " + execArgument(configFile.native()) + "\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool autostartStarts(const FilePath& entryPath, const FilePath& program, const FilePath& configFile) {
  const std::string text = readText(std::filesystem::path(entryPath.native()));
  return !text.empty() && text == autostartEntryText(program, configFile);
}

bool setAutostart(const FilePath& entryPath, bool on, const FilePath& program, const FilePath& configFile) {
  const std::filesystem::path path(entryPath.native());
  std::error_code error;
  if (!on) {
    if (!autostartStarts(entryPath, program, configFile)) return true;
    return std::filesystem::remove(path, error) && !error;
  }
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return false;
  // Through a sibling, so that a session that logs in meanwhile never reads half an entry.
  std::filesystem::path sibling = path;
  sibling += ".neu";
  {
    std::ofstream out(sibling, std::ios::binary | std::ios::trunc);
    out << autostartEntryText(program, configFile);
    out.flush();
    if (!out) {
      std::filesystem::remove(sibling, error);
      return false;
    }
  }
  std::filesystem::rename(sibling, path, error);
  if (!error) return true;
  std::filesystem::remove(sibling, error);
  return false;
}

}  // namespace q4
