// q4 import: the import of an appointment window into the file DATEI (created when it does not
// exist) from QUELLE in any of the formats it recognises. The placement questions are answered
// as for q4 neu, a refused one passing over that appointment. Prints the count message; exit 1
// when anything of the source was not stored (passed over, no valid date, the import stopped
// early) or the import could not run.
#include "appointments/exchange.h"
#include "appwin/list_line.h"
#include "cli/list_session.h"

namespace q4::cli {
namespace {

int runImport(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 2) return usageError(io, "import", "Termindatei und Quelle erwartet");
  if (auto conflict = placementOptionError(args)) return usageError(io, "import", *conflict);
  ListSession session(io, args);
  session.files.writeMode();
  if (!session.ready()) return kExitEmpty;
  if (!session.files.open(args.paths[0], true)) return kExitEmpty;
  ExchangeWindow window = session.exchangeWindow();
  ImportResult r = importFromFile(window, args.paths[1]);
  if (!r.ran) {
    session.files.reportMissingPassword(args.paths[1]);  // a protected source
    return kExitEmpty;
  }
  printLines(io, importCountMessage(r.stats));
  const ImportStats& s = r.stats;
  return s.skipped > 0 || s.invalidDates > 0 || s.stopped ? kExitEmpty : kExitOk;
}

const CliCommand import({"import",
                         std::string("import DATEI QUELLE ") + kPlacementUsage + " [-k DATEI]... [--passwort TEXT]",
                         {},
                         {std::begin(kPlacementFlags), std::end(kPlacementFlags)},
                         runImport});

}  // namespace
}  // namespace q4::cli
