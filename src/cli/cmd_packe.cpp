// q4 packe: packs an appointment file (removes its deleted records and rebuilds the index).
// Unused note files are kept: deleting them is the person's decision, asked only with -i.
#include "appointments/packing.h"
#include "cli/appointment_session.h"

namespace q4::cli {
namespace {

int runPacke(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "packe", "eine Termindatei erwartet");
  AppointmentSession session(io, args);
  session.writeMode();
  session.ui.addDiscardingQuestion("Notiz-Dateien");
  if (!session.open(args.paths[0])) return kExitEmpty;
  AppointmentFile& file = *session.file;
  if (liveRecords(file.data) + 1 == totalRecords(file.data)) {
    printError(io, "Packen nicht erforderlich!");
    return kExitOk;
  }
  return packAppointmentFile(file) ? kExitOk : kExitEmpty;
}

const CliCommand packe({"packe", "packe DATEI [--passwort TEXT]", {}, {}, runPacke});

}  // namespace
}  // namespace q4::cli
