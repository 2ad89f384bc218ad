// q4 import: the import of an appointment window into the file DATEI (created when it does not
// exist) from QUELLE in any of the formats it recognises; prints the count message.
#include "appointments/exchange.h"
#include "cli/appointment_session.h"
#include "platform/clock.h"

namespace q4::cli {
namespace {

int runImport(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 2) return usageError(io, "import", "Termindatei und Quelle erwartet");
  AppointmentSession session(io, args);
  if (!session.open(args.positional[0], true)) return kExitEmpty;
  SystemClock clock;
  ExchangeWindow window{PlacementTarget{*session.file, nullptr, {}}, clock};
  ImportResult r = importFromFile(window, args.positional[1]);
  if (!r.ran) return kExitEmpty;
  printLines(io, importCountMessage(r.stats));
  return kExitOk;
}

const CliCommand import({"import", "import DATEI QUELLE [--passwort TEXT] [-i]", {}, {}, runImport});

}  // namespace
}  // namespace q4::cli
