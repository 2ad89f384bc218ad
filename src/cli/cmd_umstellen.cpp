// q4 umstellen: brings an appointment file of the old format 1.00 to the current one (the old
// program cannot read it afterwards). The commands that only read leave such a file as it is
// and name this one.
#include "appointments/file_settings.h"
#include "cli/appointment_session.h"

namespace q4::cli {
namespace {

int runUmstellen(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "umstellen", "eine Termindatei erwartet");
  AppointmentSession session(io, args);
  session.writeMode();
  FilePath dataName, indexName;
  appointmentFileNames(session.store->files(), args.paths[0], dataName, indexName);
  std::string head(kAppointmentRecordSize, '\0');
  {
    FileHandle h = kNoHandle;
    std::size_t done = 0;
    if (session.fs.open(dataName, OpenMode::readOnly, h) == 0) {
      session.fs.read(h, 0, head.data(), head.size(), done);
      session.fs.close(h);
    }
  }
  const bool old = detectFormat(head) == FileFormat::format100;
  if (!session.open(args.paths[0])) {
    session.reportMissingPassword(args.paths[0]);
    return kExitEmpty;
  }
  printLine(io, old ? "Datei umgestellt: %s" : "%s hat schon das aktuelle Format.", session.file->dataName);
  return kExitOk;
}

const CliCommand umstellen({"umstellen", "umstellen DATEI [--passwort TEXT] [-i]", {}, {}, runUmstellen});

}  // namespace
}  // namespace q4::cli
