// q4 pruefe: checks the pair of files of an appointment file as they lie on disk (header,
// signature, free chain, B-tree order and page fill, index entries against live records) and
// prints the counts; with findings, they follow and the exit code is 1.
#include "appointments/file_check.h"
#include "cli/appointment_session.h"

namespace q4::cli {
namespace {

int runPruefe(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "pruefe", "eine Termindatei erwartet");
  AppointmentSession session(io, args);
  AppointmentCheck check = checkAppointmentPair(*session.store, args.paths[0]);
  printLine(io, "Datens\xE4tze: " + std::to_string(check.liveRecords) + " belegt, " +
                    std::to_string(check.freeRecords) + " gel\xF6scht");
  printLine(io, "Index: " + std::to_string(check.indexEntries) + " Eintr\xE4ge auf " +
                    std::to_string(check.indexPages) + " Seiten");
  for (const auto& r : check.remarks) printLine(io, "Hinweis: " + r);
  for (const auto& f : check.findings) printLine(io, "Fehler: " + f);
  return check.ok() ? kExitOk : kExitEmpty;
}

const CliCommand pruefe({"pruefe", "pruefe DATEI", {}, {}, runPruefe});

}  // namespace
}  // namespace q4::cli
