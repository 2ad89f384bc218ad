// q4 regel: the dates of a resubmission rule from a date on (repeated nextOccurrence in the
// rule's calendar, one JD a line, ending early where the rule ends), or with --text its German
// wording. The rule is given as its 17 stored bytes in 34 hex digits.
#include "cli/calendar_loading.h"
#include "recurrence/calendar_for_rule.h"
#include "recurrence/describe_rule.h"

namespace q4::cli {
namespace {

constexpr int kDefaultCount = 10;

int runRegel(const CliArgs& args, CliIo& io) {
  std::optional<std::string> hex = args.value("--regel");
  if (!hex) return usageError(io, "regel", "--regel fehlt");
  std::optional<RecurrenceRule> rule = ruleFromHex(*hex);
  if (!rule) return usageError(io, "regel", "--regel erwartet 34 Hexadezimalziffern");
  const bool text = args.has("--text");
  std::optional<std::string> from = args.value("--ab");
  if (text == from.has_value()) return usageError(io, "regel", "entweder --ab oder --text angeben");
  long count = kDefaultCount;
  if (std::optional<std::string> n = args.value("-n"))
    if (!parseInteger(*n, count) || count < 0) return usageError(io, "regel", "-n erwartet eine Anzahl");
  if (!args.positional.empty()) return usageError(io, "regel", "unerwartetes Argument " + args.positional[0]);

  CalendarSession session(io, args);
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  if (text) {
    printLine(io, describeRule(*rule, session.calendars));
    return kExitOk;
  }
  std::optional<DayNumber> start = parseDateArgument(*from, session.main());
  if (!start) {
    printError(io, *from + " ung\xfcltig");
    return kExitEmpty;
  }
  std::vector<DayNumber> dates = occurrencesOf(*rule, *start, static_cast<int>(std::min(count, 100000L)),
                                               session.calendars);
  for (DayNumber d : dates) printLine(io, std::to_string(d));
  return dates.empty() && count > 0 ? kExitEmpty : kExitOk;
}

const CliCommand regel({"regel",
                        "regel [-k DATEI]... --regel HEX --ab DATUM [-n N]\n"
                        "regel [-k DATEI]... --regel HEX --text",
                        {"--regel", "--ab", "-n"},
                        {"--text"},
                        runRegel});

}  // namespace
}  // namespace q4::cli
