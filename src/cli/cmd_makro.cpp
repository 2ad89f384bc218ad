// q4 makro: the text macros of TEXT expanded for an appointment with the given date, time,
// duration and rule. TEXT counts as the appointment's own text (so %TERMIN stays as it is).
#include "cli/calendar_loading.h"
#include "recurrence/expand_macros.h"

namespace q4::cli {
namespace {

// HH:MM with hours 0..23 and minutes 0..59.
bool readTime(const std::string& text, int& hour, int& minute) {
  std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  long h, m;
  if (!parseInteger(text.substr(0, colon), h) || !parseInteger(text.substr(colon + 1), m)) return false;
  // Finding the colon proved the text non-empty, so text[0] exists. The sign needs its own test
  // because the range test misses it in "-0:15", where the hour is 0.
  if (text[0] == '-' || text[0] == '+' || h < 0 || h > 23 || m < 0 || m > 59) return false;
  // Written only once both parts have passed, so a failed call leaves the caller's variables
  // untouched.
  hour = static_cast<int>(h);
  minute = static_cast<int>(m);
  return true;
}

// Arguments that need no calendar are checked first, so those usage errors come before any
// calendar is loaded.
int runMakro(const CliArgs& args, CliIo& io) {
  if (args.positional.empty()) return usageError(io, "makro", "TEXT fehlt");
  std::optional<std::string> date = args.value("--datum");
  if (!date) return usageError(io, "makro", "--datum fehlt");
  MacroAppointment appointment;
  // Joins the words with single blanks, so an unquoted text of several arguments works: Arzt, um,
  // 9 becomes "Arzt um 9".
  for (std::size_t i = 0; i < args.positional.size(); ++i)
    appointment.text += (i ? " " : "") + args.positional[i];
  if (std::optional<std::string> time = args.value("--zeit")) {
    int hour, minute;
    if (!readTime(*time, hour, minute)) return usageError(io, "makro", "--zeit erwartet HH:MM");
    appointment.hour = static_cast<std::uint8_t>(hour);
    appointment.minute = static_cast<std::uint8_t>(minute);
  }
  if (std::optional<std::string> duration = args.value("--dauer")) {
    long minutes;
    // The upper bound is the largest std::int16_t, which keeps the cast below lossless.
    if (!parseInteger(*duration, minutes) || minutes < 0 || minutes > 32767)
      return usageError(io, "makro", "--dauer erwartet Minuten (0..32767)");
    appointment.duration = static_cast<std::int16_t>(minutes);
  }
  if (std::optional<std::string> hex = args.value("--regel")) {
    std::optional<RecurrenceRule> rule = ruleFromHex(*hex);
    if (!rule) return usageError(io, "makro", "--regel erwartet 34 Hexadezimalziffern");
    appointment.rule = *rule;
  }

  CalendarSession session(io, args);
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  // The date is read in the main calendar and so has to wait for loadCalendars; a bad one
  // therefore ends in kExitEmpty, not in a usage error.
  std::optional<DayNumber> day = parseDateArgument(*date, session.main());
  if (!day) {
    printError(io, *date + " ung\xfcltig");
    return kExitEmpty;
  }
  appointment.date = *day;
  printLine(io, expandMacros(appointment.text, appointment, session.calendars, session.clock));
  return kExitOk;
}

// The first list holds the options runMakro reads with args.value; the empty one is for flags
// without a value.
const CliCommand makro({"makro",
                        "makro [-k DATEI]... --datum DATUM [--zeit HH:MM] [--dauer N] [--regel HEX] TEXT",
                        {"--datum", "--zeit", "--dauer", "--regel"},
                        {},
                        runMakro});

}  // namespace
}  // namespace q4::cli
