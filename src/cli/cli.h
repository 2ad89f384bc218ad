// The frame of the command-line program q4: command registration, the common options, and
// the output conventions (UTF-8 lines on standard output, German messages on standard error,
// exit codes 0 success, 1 empty or invalid answer, a failure or a refused question, 2 usage
// error). Each command lives in its own cmd_*.cpp file and registers itself with a static
// CliCommand; the help texts are in cli_help.cpp.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_path.h"

namespace q4::cli {

constexpr int kExitOk = 0;
constexpr int kExitEmpty = 1;
constexpr int kExitUsage = 2;

struct CliIo {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
};

// The arguments of one command after the command name, with the common options taken out;
// every text is already in the program's character set (runCli converts it from UTF-8 once).
struct CliArgs {
  std::vector<std::string> positional;
  // The same arguments as the system gave them, for those that name files.
  std::vector<FilePath> paths;
  char system = 'G';                     // -s L
  std::vector<FilePath> definitions;     // -k DATEI, in order, as the system gave them
  bool interactive = false;              // -i
  std::optional<std::string> password;   // --passwort TEXT
  // Options of the command itself, in order of appearance: (name, value). Flags have no value.
  std::vector<std::pair<std::string, std::optional<std::string>>> options;
  // The values of those options as the system gave them, for the options that name files.
  std::vector<std::pair<std::string, FilePath>> optionPaths;

  bool has(const std::string& name) const;
  std::optional<std::string> value(const std::string& name) const;
  std::optional<FilePath> pathValue(const std::string& name) const;
};

using CommandFn = int (*)(const CliArgs& args, CliIo& io);

struct CommandSpec {
  const char* name;
  std::string usage;  // one or more usage lines, without "q4 "
  // The command's own options that take a value (e.g. "--von"); all other "--x" are flags.
  std::vector<std::string> valueOptions;
  // Its own flags; an option in neither list is a usage error.
  std::vector<std::string> flags;
  CommandFn run;
};

class CliCommand {
 public:
  explicit CliCommand(CommandSpec request);
};

// Runs one command line: "q4 --help" (or -h), "q4 --version", "q4 BEFEHL --help" (or -h, before
// any "--"), or a command with its arguments.
int runCli(int argc, char** argv, CliIo& io);

// Every registered command by name.
const std::map<std::string, CommandSpec>& commands();

// The help texts (cli_help.cpp): the whole help and one command's on standard output, the
// usage lines of all commands or of one (for the usage errors).
void printHelp(CliIo& io);
void printCommandHelp(CliIo& io, const CommandSpec& command);
void printVersion(CliIo& io);
void printUsageList(std::ostream& out);
void printCommandUsage(std::ostream& out, const CommandSpec& command);

// Output helpers: texts of the program are ANSI (Windows-1252); the terminal speaks UTF-8.
void printLine(CliIo& io, const std::string& ansiText);
// Each line of a text of several lines (a count message) as printLine prints one.
void printLines(CliIo& io, const std::string& ansiText);
void printError(CliIo& io, const std::string& ansiText);
// The same for a text that names a file at its "%s", the name shown as the system spells it.
void printLine(CliIo& io, const std::string& ansiText, const FilePath& name);
void printError(CliIo& io, const std::string& ansiText, const FilePath& name);
// A usage error: the message and the command's usage text on standard error; answers 2.
int usageError(CliIo& io, const std::string& command, const std::string& message);

// Reads a whole-number argument; false when it is not one.
bool parseInteger(const std::string& text, long& value);

}  // namespace q4::cli
