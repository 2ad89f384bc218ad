// q4 umbruch: breaks a text from standard input into lines of a width, every character one
// unit wide, as the day overview breaks appointment texts.
#include <istream>
#include <iterator>
#include <limits>
#include <string>

#include "cli/cli.h"
#include "platform/codepage.h"
#include "print/line_breaking.h"

namespace q4::cli {

namespace {

// A terminal text ends its lines with LF alone and its last line with one more; the program's
// texts separate paragraphs with CR LF and end without one.
std::string paragraphsFromTerminal(const std::string& input) {
  std::string text;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '\n' && (i == 0 || input[i - 1] != '\r')) text.push_back('\r');
    text.push_back(input[i]);
  }
  if (text.ends_with("\r\n")) text.resize(text.size() - 2);
  return text;
}

int runUmbruch(const CliArgs& args, CliIo& io) {
  long width = 0;
  std::optional<std::string> widthText = args.value("-b");
  if (!widthText) return usageError(io, "umbruch", "-b BREITE fehlt");
  if (!parseInteger(*widthText, width) || width < 1 || width > std::numeric_limits<int>::max())
    return usageError(io, "umbruch", "-b erwartet eine Breite ab 1");
  if (!args.positional.empty()) return usageError(io, "umbruch", "der Text kommt von der Standardeingabe");
  const bool hyphenate = args.has("--trennung");
  const bool details = args.has("--details");

  std::string input{std::istreambuf_iterator<char>(io.in), std::istreambuf_iterator<char>()};
  const std::string text = paragraphsFromTerminal(utf8ToAnsi(input));
  auto oneUnitPerCharacter = [](std::string_view s) { return static_cast<int>(s.size()); };

  std::string line(text.size() + 1, '\0');
  std::size_t cursor = 0;
  while (!atEndOfText(text, cursor)) {
    TakenLine taken = takeLine(oneUnitPerCharacter, text, cursor, static_cast<int>(width), hyphenate, line);
    std::string out = line.substr(0, taken.length);
    if (details) out += (taken.endOfParagraph ? "\t1\t" : "\t0\t") + std::to_string(taken.gapCount);
    printLine(io, out);
  }
  return kExitOk;
}

const CliCommand umbruch({"umbruch", "umbruch -b BREITE [--trennung] [--details]", {"-b"}, {"--trennung", "--details"},
                          runUmbruch});

}  // namespace

}  // namespace q4::cli
