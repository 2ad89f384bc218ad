// Fuzz target of the calendar definition file (VR3): the byte decode, which must give back
// what it encodes, and the loading through the file layer into a definition whose holiday
// rules are then evaluated over a few years, as the calendar window and `q4 feiertage` do.
// Nothing may crash or hang whatever the file holds.
//
// Input: one byte choosing the first year, then the file.
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_definition_file.h"
#include "calendar/calendar_definition_format.h"
#include "fake_file_system.h"
#include "fuzz_support.h"
#include "platform/clock.h"

using namespace q4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::Input in(bytes, size);
  int firstYear = 1 + in.byte() * 16;
  std::string file = in.rest();

  std::vector<std::uint8_t> raw(file.begin(), file.end());
  DefinitionImage image;
  if (decodeDefinitionFile(raw, image) == DefinitionParseError::none) {
    DefinitionImage again;
    if (decodeDefinitionFile(encodeDefinitionFile(image), again) != DefinitionParseError::none ||
        !(again.header == image.header) || again.weekdayNames != image.weekdayNames ||
        again.monthNames != image.monthNames || again.holidays != image.holidays)
      fuzz::fail("a decoded definition does not survive encoding");
  }

  testing::FakeFileSystem fs;
  fs.putFile("/K.VR3", file);
  fuzz::AnsweringUi ui;
  FileContext ctx{fs, ui};
  FixedClock clock(2451545);
  if (checkDefinitionFile(ctx, FilePath::fromNative("/K.VR3")) == 0) return 0;
  std::unique_ptr<CalendarDefinition> def = loadDefinition(ctx, clock, FilePath::fromNative("/K.VR3"));
  if (!def) return 0;

  std::vector<std::string> lines;
  for (int year = firstYear; year < firstYear + 3; ++year) {
    for (int month = 1; month <= def->header().monthCount && month <= 20; ++month) {
      lines.clear();
      def->holidayLinesOfMonth(month, year, lines);
    }
    for (const Holiday& h : def->holidays()) (void)def->holidayDate(h.rule, year);
  }
  // The days off of a year and the working days across it, around the year 2000.
  const DayNumber start = 2451545;
  for (DayNumber d = start; d < start + 366; ++d) (void)def->isDayOffDate(d);
  (void)def->workingDaysBetween(start, start + 400);
  return 0;
}
