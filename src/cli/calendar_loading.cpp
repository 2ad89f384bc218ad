// Loading calendar definitions and reading date arguments for the q4 commands; see
// calendar_loading.h.
#include "cli/calendar_loading.h"

#include "calendar/calendar_definition_file.h"
#include "calwin/calendar_commands.h"
#include "calwin/parse_date.h"
#include "platform/text_format.h"

namespace q4::cli {

FilePath findDefaultDefinition(const FileContext& ctx) { return locateDefaultDefinition(ctx); }

bool loadCalendars(CalendarSession& session, const CliArgs& args, CliIo& io, bool defaultOptional) {
  FileContext ctx = session.files();
  std::vector<FilePath> names;
  if (args.definitions.empty()) {
    const FilePath found = findDefaultDefinition(ctx);
    if (found.empty()) {
      // Success with an empty list: a caller passing defaultOptional must check the list before
      // using session.main().
      if (defaultOptional) return true;
      printError(io, insertName(kFileNotFoundText, kDefaultDefinitionName));
    } else {
      names.push_back(found);
    }
  } else {
    names.insert(names.end(), args.definitions.begin(), args.definitions.end());
  }
  // A definition that fails does not stop the loop. The others are still loaded, but the answer is
  // false.
  bool all = true;
  for (const FilePath& name : names) {
    const FilePath prepared = prepareDefinitionFileName(ctx, name);
    // The list passed along already holds the definitions loaded before this one, so the order of
    // the names matters.
    auto definition = loadDefinition(ctx, session.clock, prepared, &session.calendars);
    if (definition)
      session.calendars.addCalendar(std::move(definition));
    else
      all = false;
  }
  // Also reached when the default was not found, so that case prints two messages.
  if (session.calendars.empty()) {
    printError(io, kNothingLoadedText);
    return false;
  }
  return all;
}

std::optional<DayNumber> parseDateArgument(const std::string& text, const CalendarSystem& calendar) {
  // Digits alone are a day number and never reach readDate: "24" is day number 24, while "24.12."
  // is a date.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    long value;
    // parseInteger refuses what overflows a long; the second test keeps larger values out of the
    // narrowing cast where long has 64 bits.
    if (!parseInteger(text, value) || value > 0x7FFFFFFF) return std::nullopt;
    const DayNumber dn = static_cast<DayNumber>(value);
    if (!calendar.isDayNumberValid(dn)) return std::nullopt;
    return dn;
  }
  // Everything else is read as the windows read a typed date (month names included).
  const std::optional<CalendarDate> date = readDate(text, calendar);
  if (!date) return std::nullopt;
  return calendar.dayNumberOf(*date);
}

// Dates read before the failing one remain in the vector, so callers should use it only after
// true.
bool parseDateArguments(const CliArgs& args, std::size_t first, const CalendarSystem& calendar,
                        CliIo& io, std::vector<DayNumber>& dates) {
  for (std::size_t i = first; i < args.positional.size(); ++i) {
    const std::string& text = args.positional[i];
    std::optional<DayNumber> dn = parseDateArgument(text, calendar);
    if (!dn) {
      printError(io, text + " ung\xFCltig");
      return false;
    }
    dates.push_back(*dn);
  }
  return true;
}

int loadMainAtDate(CalendarSession& session, const CliArgs& args, CliIo& io, const char* command) {
  // The literal is split because a hex escape takes in every hex digit that follows, and the "c"
  // would become part of it.
  if (args.positional.size() > 1) return usageError(io, command, "h\xF6" "chstens ein Datum erwartet");
  // Comes before the date is parsed, since that needs the main calendar. Without defaultOptional,
  // true means that at least one calendar is loaded.
  if (!loadCalendars(session, args, io)) return kExitEmpty;
  std::vector<DayNumber> dates;
  if (!parseDateArguments(args, 0, session.main(), io, dates)) return kExitEmpty;
  if (!dates.empty()) session.main().setCurrentDayNumber(dates[0]);
  return kExitOk;
}

}  // namespace q4::cli
