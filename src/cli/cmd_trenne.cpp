// q4 trenne: the allowed breaks of words, shown as the divided word or as positions.
#include <string>

#include "cli/cli.h"
#include "print/hyphenation.h"

namespace q4::cli {

namespace {

int runTrenne(const CliArgs& args, CliIo& io) {
  if (args.positional.empty()) return usageError(io, "trenne", "Wort fehlt");
  const bool asPositions = args.has("--positionen");
  for (const std::string& word : args.positional) {
    BreakList breaks = hyphenateWord(word);
    std::string line;
    if (asPositions) {
      line = word;
      for (int p : breaks.view()) line += "\t" + std::to_string(p);
    } else {
      std::size_t from = 0;
      for (int p : breaks.view()) {
        line.append(word, from, p - 1 - from).push_back('-');
        from = p - 1;
      }
      line.append(word, from);
    }
    printLine(io, line);
  }
  return kExitOk;
}

const CliCommand trenne({"trenne", "trenne WORT...\ntrenne --positionen WORT...", {}, {"--positionen"}, runTrenne});

}  // namespace

}  // namespace q4::cli
