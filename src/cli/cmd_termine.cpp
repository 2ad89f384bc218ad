// q4 termine: the appointments of a file in list order, each as the appointment window's list
// line (day, month, year, time and text in five TAB-separated columns, macros expanded),
// optionally only a date range and only texts passing the list's text filter.
#include "appwin/selection.h"
#include "cli/list_session.h"

namespace q4::cli {
namespace {

constexpr std::size_t kPiece = 4096;

int runTermine(const CliArgs& args, CliIo& io) {
  if (args.positional.size() != 1) return usageError(io, "termine", "eine Termindatei erwartet");
  ListSession session(io, args);
  if (!session.ready()) return kExitEmpty;
  DayNumber from = 0, to = kLastDay;
  if (auto v = args.value("--von")) {
    auto d = session.date(*v);
    if (!d) return kExitEmpty;
    from = *d;
  }
  if (auto v = args.value("--bis")) {
    auto d = session.date(*v);
    if (!d) return kExitEmpty;
    to = *d;
  }
  AppointmentFile* file = session.openForList(args.paths[0]);
  if (!file) return kExitEmpty;
  AppointmentList list(file);
  if (auto text = args.value("--text")) list.setFilter(*text, !args.has("--gross"));
  // Printed piece by piece, so that a whole large file needs little memory.
  bool printed = false;
  bool read = selectAppointmentsInPieces(list, from, to, kPiece, [&](const AppointmentList& piece) {
    session.print(piece);
    printed = printed || !piece.empty();
  });
  return read && printed ? kExitOk : kExitEmpty;
}

const CliCommand termine({"termine",
                          "termine DATEI [--von DATUM] [--bis DATUM] [--text MUSTER] [--gross] [-k DATEI]... "
                          "[--passwort TEXT]",
                          {"--von", "--bis", "--text"},
                          {"--gross"},
                          runTermine});

}  // namespace
}  // namespace q4::cli
