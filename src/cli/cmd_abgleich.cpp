// q4 abgleich: two-way sync of the appointment file DATEI (created when it does not exist)
// with the CalDAV calendar collection at URL, through the sync module (sync/sync_call.h), which
// is loaded only for this command. The server password comes from the Secret Service, else
// (with -i) from the terminal without echo, else from ~/.netrc; never from the command line.
// Progress goes to standard error on a terminal, the summary ("n hochgeladen, m geholt,
// k gelöscht, c Konflikte", a line per conflict) to standard output; --statistik adds the
// requests and bytes of the run. Exit 1 when anything did not get across.
#include <unistd.h>

#include "appwin/list_line.h"
#include "cli/list_session.h"
#include "platform/codepage.h"
#include "sync/sync_call.h"
#include "sync/sync_command.h"
#include "sync/sync_texts.h"

namespace q4::cli {
namespace {

constexpr char kTextPasswordKept[] = "Kennwort im Schl\xFCsselbund gespeichert";
constexpr char kTextStatistics[] = "%ld %s, %lld Bytes gesendet, %lld Bytes empfangen";

int runAbgleich(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 2) return usageError(io, "abgleich", "Termindatei und Adresse des Kalenders erwartet");
  std::string why;
  const SyncModule* sync = syncFromModule(why);
  if (!sync) {
    printError(io, kTextNoSync + utf8ToAnsi(why));
    return kExitEmpty;
  }
  const std::string url = ansiToUtf8(args.positional[1]);
  if (std::string problem = sync->urlProblem(url, false); !problem.empty())
    return usageError(io, "abgleich", args.positional[1] + ": " + problem);
  ListSession session(io, args);
  session.files.writeMode();
  if (!session.ready()) return kExitEmpty;
  if (!session.files.open(args.paths[0], true)) return kExitEmpty;

  ExchangeWindow window = session.exchangeWindow();
  const bool showProgress = isatty(STDERR_FILENO);
  SyncCall call{url, ansiToUtf8(args.value("--benutzer").value_or("")), args.interactive, {}};
  if (showProgress)
    call.progress = [&](const SyncProgress& p) {
      char line[160];
      std::snprintf(line, sizeof line, kTextSyncProgress, p.uploaded, p.toUpload, p.fetched, p.toFetch);
      io.err << '\r' << ansiToUtf8(line) << std::flush;
    };
  SyncOutcome outcome = sync->run(window, call);
  const SyncReport& report = outcome.report;
  if (showProgress && report.ran) io.err << '\n';
  for (const std::string& e : report.errors) printError(io, e);
  if (report.ran) printLines(io, sync->summary(report));
  if (report.ran && args.has("--statistik")) {
    char line[160];
    std::snprintf(line, sizeof line, kTextStatistics, report.counters.requests,
                  report.counters.requests == 1 ? "Anfrage" : "Anfragen", report.counters.bytesUp, report.counters.bytesDown);
    printLine(io, line);
  }
  if (outcome.passwordKept) printError(io, kTextPasswordKept);
  return report.ran && report.errors.empty() ? kExitOk : kExitEmpty;
}

const CliCommand abgleich({"abgleich", "abgleich DATEI URL [--benutzer NAME] [--statistik] [-i]", {"--benutzer"},
                           {"--statistik"}, runAbgleich});

}  // namespace
}  // namespace q4::cli
