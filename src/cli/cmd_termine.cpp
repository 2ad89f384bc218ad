// q4 termine: the appointments of a file in key order, one line each: date, time and text,
// separated by TABs.
#include <cstdio>

#include "calendar/dates.h"
#include "cli/appointment_session.h"

namespace q4::cli {
namespace {

std::string timeText(const AppointmentKey& key) {
  if (!key.hasTime()) return "";
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", key.hour % 100, key.minute % 100);
  return buf;
}

int runTermine(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "termine", "eine Termindatei erwartet");
  AppointmentSession session(io, args);
  if (!session.open(args.positional[0])) return kExitEmpty;
  AppointmentFile& file = *session.file;
  Storage& s = *session.storage;
  file.index.pathDepth = 0;
  int count = 0;
  for (;;) {
    std::int32_t n = 0;
    std::string key;
    stepForward(s, file.index, n, key);
    if (!s.status.noError) {
      printError(io, file.indexName + ": " + ioErrorText(s.status.code));
      return kExitEmpty;
    }
    if (!s.status.succeeded) break;
    AppointmentRecord r;
    if (!readRecord(file, n, r)) return kExitEmpty;
    printLine(io, formatDate(r.key.day) + "\t" + timeText(r.key) + "\t" + r.text);
    ++count;
  }
  return count ? kExitOk : kExitEmpty;
}

const CliCommand termine({"termine", "termine DATEI [--passwort TEXT]", {}, {}, runTermine});

}  // namespace
}  // namespace q4::cli
