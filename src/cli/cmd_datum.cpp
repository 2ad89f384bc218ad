// q4 datum: the date of day numbers in a calendar system (with its weekday, week, day of the
// year and leap flag), or with -t the day numbers of dates typed as d.m.y.
#include <optional>
#include <string>

#include "calendar/calendar_system.h"
#include "cli/cli.h"

namespace q4::cli {

namespace {

const char* const kInvalid = "ung\xFCltig";

// "d.m.y" with whole numbers (the year may be negative: Julian years before Christ).
std::optional<CalendarDate> parseNumericDate(const std::string& text) {
  std::size_t first = text.find('.');
  std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
  if (second == std::string::npos) return std::nullopt;
  long day, month, year;
  if (!parseInteger(text.substr(0, first), day) ||
      !parseInteger(text.substr(first + 1, second - first - 1), month) ||
      !parseInteger(text.substr(second + 1), year))
    return std::nullopt;
  // Out of the 16-bit range nothing is a date; keep such values recognisably invalid.
  auto clamp = [](long v) { return static_cast<std::int16_t>(v < -32768 || v > 32767 ? 0 : v); };
  return CalendarDate{clamp(day), clamp(month), clamp(year)};
}

int runDatum(const CliArgs& args, CliIo& io) {
  const bool fromText = args.has("-t");
  if (args.positional.empty())
    return usageError(io, "datum", fromText ? "Datum fehlt" : "Tagesnummer fehlt");
  std::unique_ptr<CalendarSystem> system = createCalendarSystem(args.system);
  if (!system) return usageError(io, "datum", "unbekannter Kalendertyp");
  const CalendarSystem& s = *system;

  int exitCode = kExitOk;
  for (const std::string& arg : args.positional) {
    if (fromText) {
      std::optional<CalendarDate> date = parseNumericDate(arg);
      if (!date) return usageError(io, "datum", "Datum " + arg + " ist nicht T.M.J");
      if (!s.isDateValid(*date)) {
        printLine(io, arg + "\t" + kInvalid);
        exitCode = kExitEmpty;
        continue;
      }
      printLine(io, arg + "\t" + std::to_string(s.dayNumberOf(*date)));
      continue;
    }
    long value;
    if (!parseInteger(arg, value)) return usageError(io, "datum", "keine Tagesnummer: " + arg);
    if (value < s.minDayNumber() || value > s.maxDayNumber()) {
      printLine(io, arg + "\t" + kInvalid);
      exitCode = kExitEmpty;
      continue;
    }
    const auto dayNumber = static_cast<DayNumber>(value);
    CalendarDate d = s.fromDayNumber(dayNumber);
    std::string line = std::to_string(dayNumber);
    for (int field : {static_cast<int>(d.day), static_cast<int>(d.month), static_cast<int>(d.year),
                      s.weekday(d.day, d.month, d.year), s.weekNumber(d.day, d.month, d.year),
                      s.dayOfYear(d.day, d.month, d.year), s.isLeapYear(d.year) ? 1 : 0}) {
      line += '\t';
      line += std::to_string(field);
    }
    printLine(io, line);
  }
  return exitCode;
}

const CliCommand datum({"datum", "datum [-s L] JD...\ndatum [-s L] -t T.M.J...", {}, {"-t"}, runDatum});

}  // namespace

}  // namespace q4::cli
