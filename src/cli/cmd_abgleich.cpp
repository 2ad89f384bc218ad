// q4 abgleich: two-way sync of the appointment file DATEI (created when it does not exist)
// with the CalDAV calendar collection at URL. The server password comes from the Secret
// Service, else (with -i) from the terminal without echo, else from ~/.netrc; never from the
// command line. Progress goes to standard error on a terminal, the summary ("n hochgeladen,
// m geholt, k gelöscht, c Konflikte", a line per conflict) to standard output; --statistik adds
// the requests and bytes of the run. Exit 1 when anything did not get across. The sync itself
// comes from its module (sync/sync_module.h), loaded when the command runs.
#include <unistd.h>

#include "appwin/list_line.h"
#include "cli/list_session.h"
#include "cli/program_module.h"
#include "platform/codepage.h"
#include "recurrence/calendar_for_rule.h"
#include "sync/sync_module.h"
#include "sync/sync_texts.h"

namespace q4::cli {
namespace {

constexpr char kTextAskPassword[] = "Kennwort f\xFCr %s auf %s";
constexpr char kTextPasswordKept[] = "Kennwort im Schl\xFCsselbund gespeichert";
constexpr char kTextStatistics[] = "%ld Anfragen, %lld Bytes gesendet, %lld Bytes empfangen";

std::string formatted(const char* pattern, const std::string& a, const std::string& b) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), b.c_str());
  return buffer;
}

const SyncOperations* loadedSync(std::string& error) {
  auto open = reinterpret_cast<OpenSyncOperations>(moduleEntry(kSyncModuleFile, kSyncModuleEntry, error));
  return open ? open() : nullptr;
}

int runAbgleich(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 2) return usageError(io, "abgleich", "Termindatei und Adresse des Kalenders erwartet");
  std::string why;
  const SyncOperations* sync = loadedSync(why);
  if (!sync) {
    printError(io, "Abgleich nicht m\xF6glich, Modul nicht geladen: " + utf8ToAnsi(why));
    return kExitEmpty;
  }
  const std::string url = ansiToUtf8(args.positional[1]);
  const std::string user = ansiToUtf8(args.value("--benutzer").value_or(""));
  if (std::string problem = sync->urlProblem(url, false); !problem.empty())
    return usageError(io, "abgleich", args.positional[1] + ": " + problem);
  ListSession session(io, args);
  session.files.writeMode();
  if (!session.ready()) return kExitEmpty;
  if (!session.files.open(args.positional[0], true)) return kExitEmpty;

  DavCredentials credentials;
  credentials.user = user;
  // No credentials of any kind travel unencrypted to another computer.
  credentials.netrc = !sync->plainHttpToOtherHost(url);
  bool typed = false;
  if (!user.empty()) {
    credentials.password = sync->lookUpPassword(url, user);
    if (!credentials.password && args.interactive) {
      std::string answer;
      InputLineSpec spec{"", formatted(kTextAskPassword, utf8ToAnsi(user), utf8ToAnsi(sync->serverOf(url))), 255, true};
      if (session.files.ui.inputLine(spec, answer) && !answer.empty()) {
        credentials.password = ansiToUtf8(answer);
        typed = true;
      }
    }
  }
  if (std::string problem = sync->urlProblem(url, credentials.password.has_value()); !problem.empty()) {
    printError(io, args.positional[1] + ": " + problem);
    return kExitEmpty;
  }

  CalendarList& calendars = session.calendar.calendars;
  Clock& clock = session.calendar.clock;
  ExchangeWindow window{
      PlacementTarget{*session.files.file, calendars.mainCalendar(), displayTextOf(calendars, clock), true}, clock};
  if (session.calendarsLoaded) window.ruleDates = ruleDatesOf(calendars);
  const bool showProgress = isatty(STDERR_FILENO);
  SyncProgressFn progress;
  if (showProgress)
    progress = [&](const SyncProgress& p) {
      char line[160];
      std::snprintf(line, sizeof line, kTextSyncProgress, p.uploaded, p.toUpload, p.fetched, p.toFetch);
      io.err << '\r' << ansiToUtf8(line) << std::flush;
    };
  SyncReport report = sync->run(window, credentials, url, progress);
  if (showProgress) io.err << '\n';
  for (const std::string& e : report.errors) printError(io, e);
  if (report.ran) printLines(io, sync->summary(report));
  if (args.has("--statistik")) {
    char line[160];
    std::snprintf(line, sizeof line, kTextStatistics, report.counters.requests, report.counters.bytesUp,
                  report.counters.bytesDown);
    printLine(io, line);
  }
  const bool ok = report.ran && report.errors.empty();
  if (ok && typed && sync->storePassword(url, user, *credentials.password)) printError(io, kTextPasswordKept);
  return ok ? kExitOk : kExitEmpty;
}

const CliCommand abgleich({"abgleich", "abgleich DATEI URL [--benutzer NAME] [--statistik] [-i]", {"--benutzer"},
                           {"--statistik"}, runAbgleich});

}  // namespace
}  // namespace q4::cli
