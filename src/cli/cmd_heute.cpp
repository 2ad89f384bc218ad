// q4 heute: the today list of a file as showToday builds it (today's appointments, the advance
// notice of --voranzeige days and the appointments' own notice, past appointments only with
// --vergangene), printed as list lines; exit 1 when it is empty, so that a log-in script can
// test it.
#include "cli/list_session.h"

namespace q4::cli {
namespace {

int runHeute(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "heute", "eine Termindatei erwartet");
  long days = 0;
  if (auto v = args.value("--voranzeige")) {
    if (!parseInteger(*v, days) || days < -32768 || days > 32767)
      return usageError(io, "heute", "--voranzeige erwartet eine Zahl von Tagen");
  }
  ListSession session(io, args);
  if (!session.ready()) return kExitEmpty;
  // The today list would offer to create a missing file; here a mistyped name is an error.
  if (!session.files.open(args.paths[0])) return kExitEmpty;
  const FilePath name = session.files.file->dataName;
  LoadingContext& ctx = session.loading;
  ctx.askPast = args.has("--vergangene");  // the question's preselected Yes takes them
  bool printed = false;
  ctx.openWindow = [&](std::unique_ptr<AppointmentList> list, const std::string&) {
    session.print(*list);
    printed = !list->empty();
  };
  showToday(ctx, name, static_cast<std::int16_t>(days));
  return printed ? kExitOk : kExitEmpty;
}

const CliCommand heute({"heute", "heute DATEI [--voranzeige N] [--vergangene] [-k DATEI]... [--passwort TEXT]",
                        {"--voranzeige"},
                        {"--vergangene"},
                        runHeute});

}  // namespace
}  // namespace q4::cli
