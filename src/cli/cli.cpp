/*
 * Finds the command named by the first argument, sorts the remaining arguments into a CliArgs and
 * runs the command, whose result becomes the exit code. Commands enter a shared registry through
 * the CliCommand constructor, so they must be registered before runCli looks them up. Each
 * command's specification also says which extra options take a value and which are mere flags. A
 * usage error ends the run before the command starts. Texts are kept in Windows-1252 and converted
 * to UTF-8 when printed, while paths are also kept in their native form.
 */
#include "cli/cli.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

#include "platform/codepage.h"
#include "platform/ui.h"

namespace q4::cli {

namespace {

// The arguments of every process are open to every user of the machine.
constexpr char kTextPasswordVisible[] =
    "q4: Warnung: Das Passwort auf der Befehlszeile ist f\xFCr andere Benutzer sichtbar (Prozessliste). "
    "Besser -i verwenden: Dann wird es ohne Anzeige abgefragt.";

// A local static is built on first use, so a CliCommand constructed during the static
// initialization of another source file finds the map ready.
std::map<std::string, CommandSpec>& registry() {
  static std::map<std::string, CommandSpec> commands;
  return commands;
}

}  // namespace

bool CliArgs::has(const std::string& name) const {
  return std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.first == name; });
}

// The last occurrence wins: a value option given as 1 and then as 2 yields 2. A flag is stored
// without a value, so this answers none for it although has() is true.
std::optional<std::string> CliArgs::value(const std::string& name) const {
  std::optional<std::string> v;
  for (const auto& o : options)
    if (o.first == name) v = o.second;
  return v;
}

std::optional<FilePath> CliArgs::pathValue(const std::string& name) const {
  std::optional<FilePath> v;
  for (const auto& o : optionPaths)
    if (o.first == name) v = o.second;
  return v;
}

// The name is copied into the map as key before the assignment moves the specification.
// Registering a name twice keeps the later one.
CliCommand::CliCommand(CommandSpec request) { registry()[request.name] = std::move(request); }

const std::map<std::string, CommandSpec>& commands() { return registry(); }

void printLine(CliIo& io, const std::string& ansiText) { io.out << ansiToUtf8(ansiText) << '\n'; }

// The part after the last newline is printed too, even if empty, so a text ending in a newline
// closes with a blank line.
void printLines(CliIo& io, const std::string& text) {
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    printLine(io, text.substr(start, nl - start));
  printLine(io, text.substr(start));
}
void printError(CliIo& io, const std::string& ansiText) { io.err << ansiToUtf8(ansiText) << '\n'; }

namespace {

// As a message box shows it.
std::string withName(const std::string& ansiText, const FilePath& name) {
  return messageTextUtf8({ansiText, "", MessageIcon::none, MessageButtons::ok, 0, name});
}

}  // namespace

void printLine(CliIo& io, const std::string& ansiText, const FilePath& name) {
  io.out << withName(ansiText, name) << '\n';
}
void printError(CliIo& io, const std::string& ansiText, const FilePath& name) {
  io.err << withName(ansiText, name) << '\n';
}

// A known command gets its own usage; an unknown or empty name gets the list of commands.
int usageError(CliIo& io, const std::string& command, const std::string& message) {
  if (!message.empty()) io.err << "q4: " << ansiToUtf8(message) << '\n';
  auto it = registry().find(command);
  if (it == registry().end())
    printUsageList(io.err);
  else
    printCommandUsage(io.err, it->second);
  return kExitUsage;
}

// The characters are checked first because strtol alone would skip leading blanks and ignore
// trailing text.
bool parseInteger(const std::string& text, long& value) {
  if (text.empty()) return false;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  for (std::size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  // strtol leaves errno alone on success, so an old value would look like an overflow. On overflow
  // value is still written, and only the answer tells.
  errno = 0;
  value = std::strtol(text.c_str(), nullptr, 10);
  return errno == 0;
}

int runCli(int argc, char** argv, CliIo& io) {
  if (argc < 2) return usageError(io, "", "Befehl fehlt");
  std::string name = argv[1];
  if (name == "--help" || name == "-h") {
    printHelp(io);
    return kExitOk;
  }
  if (name == "--version") {
    printVersion(io);
    return kExitOk;
  }
  auto it = registry().find(name);
  if (it == registry().end()) return usageError(io, "", "unbekannter Befehl \"" + utf8ToAnsi(name) + "\"");
  const CommandSpec& request = it->second;
  // Looked for ahead of the real parsing, so help appears even if other arguments are wrong. Only
  // "--" shields a later "--help"; one standing as an option's value still counts.
  for (int i = 2; i < argc && std::string(argv[i]) != "--"; ++i) {
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      printCommandHelp(io, request);
      return kExitOk;
    }
  }
  CliArgs args;
  bool onlyPositional = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Command line arguments arrive in UTF-8; the program works in Windows-1252, and names
    // (the positional arguments, files and values of options) keep every character.
    auto next = [&](std::string& out) {
      // i is captured by reference, so taking a value also moves the loop past it.
      if (i + 1 >= argc) return false;
      out = utf8ToAnsiName(argv[++i]);
      return true;
    };
    std::string v;
    // A lone "-", an empty argument and a dash followed by a digit are positional, so "-5" can be
    // passed as a number and no option may start with a digit.
    if (onlyPositional || a.size() < 2 || a[0] != '-' || (a[1] >= '0' && a[1] <= '9')) {
      // Both lists grow together: the same index gives the argument as text and as a path.
      args.positional.push_back(utf8ToAnsiName(a));
      args.paths.push_back(FilePath::fromNative(a));
    } else if (a == "--") {
      onlyPositional = true;
    } else if (a == "-s") {
      if (!next(v) || v.size() != 1 || std::string("GEJMNHF").find(v[0]) == std::string::npos)
        return usageError(io, name, "-s erwartet einen der Buchstaben G, E, J, M, N, H, F");
      args.system = v[0];
    } else if (a == "-k") {
      if (i + 1 >= argc) return usageError(io, name, "-k erwartet eine Kalenderdatei");
      args.definitions.push_back(FilePath::fromNative(argv[++i]));
    } else if (a == "-i") {
      args.interactive = true;
    } else if (a == "--passwort") {
      if (i + 1 >= argc) return usageError(io, name, "--passwort erwartet ein Pa\xDFwort");
      args.password = utf8ToAnsi(argv[++i]);  // a text, in the character set of the file
    } else if (std::find(request.valueOptions.begin(), request.valueOptions.end(), a) != request.valueOptions.end()) {
      // The shared options are matched earlier, so a command cannot give -s, -k, -i or --passwort
      // a meaning of its own.
      if (!next(v)) return usageError(io, name, a + " erwartet einen Wert");
      args.options.emplace_back(a, v);
      // next() has already advanced i, so argv[i] is the value here, not the option.
      args.optionPaths.emplace_back(a, FilePath::fromNative(argv[i]));
    } else if (std::find(request.flags.begin(), request.flags.end(), a) != request.flags.end()) {
      args.options.emplace_back(a, std::nullopt);
    } else {
      return usageError(io, name, "unbekannte Option " + a);
    }
  }
  // Placed after the loop, the warning appears once however often the option was given, and not at
  // all after a usage error.
  if (args.password) printError(io, kTextPasswordVisible);
  return request.run(args, io);
}

}  // namespace q4::cli
