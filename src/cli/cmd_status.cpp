// q4 status: the three texts of the status dialog of an appointment file: its name, the
// records in use and deleted, and the sizes of the data and index files.
#include "cli/appointment_session.h"

namespace q4::cli {
namespace {

int runStatus(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "status", "eine Termindatei erwartet");
  AppointmentSession session(io, args);
  if (!session.open(args.paths[0])) return kExitEmpty;
  AppointmentFile& file = *session.file;
  const long live = liveRecords(file.data);
  const long all = totalRecords(file.data);
  // The index's size on disk once its cached pages are written.
  closeFiles(file);
  DirectoryEntry index;
  const long indexBytes = session.fs.stat(file.indexName, index) == 0 ? static_cast<long>(index.size) : 0;
  printLine(io, "%s", file.dataName);
  printLine(io, "enth\xE4lt " + std::to_string(live) + " Datens\xE4tze und " + std::to_string(all - live - 1) +
                    " gel\xF6schte S\xE4tze");
  printLine(io, "Termindatei: " + std::to_string(all * 312) + " Bytes, Indexdatei " + std::to_string(indexBytes) +
                    " Bytes");
  return kExitOk;
}

const CliCommand status({"status", "status DATEI [--passwort TEXT]", {}, {}, runStatus});

}  // namespace
}  // namespace q4::cli
