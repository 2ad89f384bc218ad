// Import and export of the line-per-appointment text format.
#include <cstdio>

#include "appointments/ascii_format.h"
#include "appointments/exchange_run.h"
#include "calendar/dates.h"
#include "platform/codepage.h"

namespace q4 {

std::string asciiLine(const AppointmentRecord& record) {
  CalendarDate d = gregorian::fromDayNumber(record.key.day);
  char head[40];
  // The remainders hold hour and minute to two digits whatever the stored bytes contain, so the
  // time is always five characters, as the parser expects.
  if (record.key.hasTime())
    std::snprintf(head, sizeof head, "%d%02d%02d,\"%02u:%02u\",\"", d.year, d.month, d.day,
                  record.key.hour % 100u, record.key.minute % 100u);
  else
    std::snprintf(head, sizeof head, "%d%02d%02d,\"\",\"", d.year, d.month, d.day);
  return head + ansiToOem(record.text) + "\"";
}

// The position p marks the quote that ends the time field. In 20250315,"09:05","text" it moves
// from 10 to 15 and the text starts at 18; with an empty time it stays at 10 and the text starts
// at 13.
std::optional<AsciiLine> parseAsciiLine(std::string_view line) {
  AsciiLine out;
  if (!readDigits(line, 0, 4, out.year) || !readDigits(line, 4, 2, out.month) ||
      !readDigits(line, 6, 2, out.day))
    return std::nullopt;
  if (line.size() < 10 || line[8] != ',' || line[9] != '"') return std::nullopt;
  std::size_t p = 10;
  if (p < line.size() && line[p] != '"') {
    if (!readDigits(line, p, 2, out.hour) || line.size() < p + 5 || line[p + 2] != ':' ||
        !readDigits(line, p + 3, 2, out.minute) || out.hour > 23 || out.minute > 59)
      return std::nullopt;
    out.hasTime = true;
    p += 5;
  }
  if (line.size() < p + 3 || line[p] != '"' || line[p + 1] != ',' || line[p + 2] != '"') return std::nullopt;
  // The closing quote is the last one of the line, so that a quote inside a text (which the
  // export writes as it stands) comes back whole; what follows it is ignored.
  std::size_t close = line.rfind('"');
  // If the closing quote is missing, the search finds the opening one at p + 2 and the line is
  // refused. An empty text has its closing quote exactly at p + 3 and passes.
  if (close == std::string_view::npos || close < p + 3) return std::nullopt;
  out.text = std::string(line.substr(p + 3, close - (p + 3)));
  return out;
}

// False means only that the source could not be read. A malformed line or a refused add ends the
// loop but still returns true, since earlier lines may already have been placed.
bool importAsciiFile(ImportRun& run, const FilePath& source) {
  FileContext ctx = run.file.store.files();
  std::string content;
  if (!readWholeFile(ctx, source, content)) return false;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    // The last line counts even without a line end.
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Empty lines and the DOS end-of-file mark carry no appointment.
    if (line.empty() || line == "\x1A") continue;
    std::optional<AsciiLine> parsed = parseAsciiLine(line);
    if (!parsed) {
      showError(ctx.ui, kTextAsciiError);
      run.stats.stopped = true;
      break;
    }
    std::int32_t day = 0;
    // Eight digits can still name no real day, such as 20250230. That costs one appointment and a
    // count, while a malformed line ends the run.
    if (!gregorianDay(parsed->year, parsed->month, parsed->day, day)) {
      ++run.stats.invalidDates;
      continue;
    }
    AppointmentRecord r;
    r.duration = 0;
    r.key = {day, kNoTime, kNoTime, kAppointmentKeyLength};
    if (parsed->hasTime) {
      r.key.hour = static_cast<std::uint8_t>(parsed->hour);
      r.key.minute = static_cast<std::uint8_t>(parsed->minute);
    }
    // The limit applies to the OEM bytes, before conversion.
    if (parsed->text.size() > 255) {
      parsed->text.resize(255);
      ++run.stats.textsShortened;
    }
    r.text = oemToAnsi(parsed->text);
    if (!run.add(r)) break;
  }
  return true;
}

ExportResult exportAsciiFile(ExchangeWindow& window, const FilePath& target) {
  AppointmentFile& file = window.target.file;
  FileContext ctx = file.store.files();
  if (!ensureOpen(file)) return {};
  // This check comes before the target is created, so an empty file is refused without touching
  // it.
  if (liveRecords(file.data) == 0) {
    showError(ctx.ui, kTextFileEmpty);
    return {};
  }
  ExchangeWriter out(ctx);
  if (!out.create(target)) return {};
  long count = 0;
  bool walked = walkInKeyOrder(file, [&](std::int32_t, const AppointmentRecord& r) {
    // Returning true skips this record and continues the walk; false, after a failed append, ends
    // it.
    if (!gregorian::isDayNumberValid(r.key.day)) return true;
    if (!out.append(asciiLine(r) + "\r\n")) return false;
    ++count;
    return true;
  });
  if (!walked || !out.close()) return {};
  return {true, count};
}

}  // namespace q4
