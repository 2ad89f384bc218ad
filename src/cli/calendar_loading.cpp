// Loading calendar definitions and reading date arguments for the q4 commands; see
// calendar_loading.h.
#include "cli/calendar_loading.h"

#include "calendar/calendar_definition_file.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "shell/program_directory.h"

namespace q4::cli {

std::string findDefaultDefinition(const FileContext& ctx) {
  const std::string beside = joinPath(programDirectory(), kDefaultDefinitionName);
  if (fileExists(ctx, beside)) return beside;
  return searchFile(ctx, kDefaultDefinitionName);
}

bool loadCalendars(CalendarSession& session, const CliArgs& args, CliIo& io) {
  FileContext ctx = session.files();
  std::vector<std::string> names;
  if (args.definitions.empty()) {
    const std::string found = findDefaultDefinition(ctx);
    if (found.empty()) {
      printError(io, definitionMessage(kFileNotFoundText, kDefaultDefinitionName));
    } else {
      names.push_back(found);
    }
  } else {
    for (const std::string& given : args.definitions) names.push_back(utf8ToAnsi(given));
  }
  for (const std::string& name : names) {
    const std::string prepared = prepareDefinitionFileName(ctx, name);
    auto definition = loadDefinition(ctx, session.clock, prepared, &session.calendars);
    if (definition) session.calendars.addCalendar(std::move(definition));
  }
  if (session.calendars.empty()) {
    printError(io, kNothingLoadedText);
    return false;
  }
  return true;
}

namespace {

// The leading run of digits and '-' of `text` from `pos` on, as a number.
bool takeNumber(const std::string& text, std::size_t& pos, long& value) {
  const std::size_t start = pos;
  while (pos < text.size() && ((text[pos] >= '0' && text[pos] <= '9') || text[pos] == '-')) ++pos;
  return parseInteger(text.substr(start, pos - start), value);
}

}  // namespace

std::optional<DayNumber> parseDateArgument(const std::string& text, const CalendarSystem& calendar) {
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    long value;
    if (!parseInteger(text, value) || value > 0x7FFFFFFF) return std::nullopt;
    const DayNumber dn = static_cast<DayNumber>(value);
    if (!calendar.isDayNumberValid(dn)) return std::nullopt;
    return dn;
  }
  std::size_t pos = 0;
  long day, month, year;
  if (!takeNumber(text, pos, day) || pos >= text.size()) return std::nullopt;
  ++pos;  // the separator
  if (!takeNumber(text, pos, month)) return std::nullopt;
  if (pos < text.size()) ++pos;
  if (pos < text.size()) {
    if (!takeNumber(text, pos, year) || pos != text.size()) return std::nullopt;
    const char type = calendar.typeLetter();
    if ((type == 'G' || type == 'E') && year >= 1 && year <= 99) year += year < 80 ? 2000 : 1900;
  } else {
    year = calendar.currentDate().year;
  }
  if (day < -32768 || day > 32767 || month < -32768 || month > 32767 || year < -32768 || year > 32767)
    return std::nullopt;
  const int d = static_cast<int>(day), m = static_cast<int>(month), y = static_cast<int>(year);
  if (!calendar.isDateValid(d, m, y)) return std::nullopt;
  return calendar.toDayNumber(d, m, y);
}

bool parseDateArguments(const CliArgs& args, std::size_t first, const CalendarSystem& calendar,
                        CliIo& io, std::vector<DayNumber>& dates) {
  for (std::size_t i = first; i < args.positional.size(); ++i) {
    const std::string text = utf8ToAnsi(args.positional[i]);
    std::optional<DayNumber> dn = parseDateArgument(text, calendar);
    if (!dn) {
      printError(io, text + " ung\xFCltig");
      return false;
    }
    dates.push_back(*dn);
  }
  return true;
}

}  // namespace q4::cli
