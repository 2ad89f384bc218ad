// Fuzz target of the printer-settings file (.PDF, both generations): the file from the input is
// loaded in the in-memory file system, written again and reloaded (the blocks must survive
// that), and the year overview is printed with what it holds on the recording print device,
// as "Einstellungen laden" followed by a print would do. Nothing may crash or hang whatever
// the margins, styles, fonts and year of the file say.
#include <cstdint>
#include <string>

#include "calendar/calendar_definition.h"
#include "fake_file_system.h"
#include "fake_print_device.h"
#include "fuzz_support.h"
#include "platform/clock.h"
#include "print/print_job.h"
#include "print/printer_settings.h"
#include "print/year_overview.h"
#include "print/year_overview_dialogs.h"

using namespace q4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  testing::FakeFileSystem fs;
  fs.putFile("/DRUCK.PDF", std::string(reinterpret_cast<const char*>(bytes), size));
  fuzz::AnsweringUi ui;
  FileContext ctx{fs, ui};
  PrinterSettings settings;
  if (loadPrinterSettings(ctx, FilePath::fromNative("/DRUCK.PDF"), settings) != SettingsLoad::loaded) return 0;

  if (!savePrinterSettings(ctx, FilePath::fromNative("/COPY.PDF"), settings)) fuzz::fail("loaded settings could not be saved");
  PrinterSettings again;
  if (loadPrinterSettings(ctx, FilePath::fromNative("/COPY.PDF"), again) != SettingsLoad::loaded) fuzz::fail("saved settings do not load");
  if (!(again.year == settings.year) || !(again.day == settings.day))
    fuzz::fail("printer settings changed on saving and loading");

  FixedClock clock(2460385);
  auto calendar = newDefinition(FilePath::fromNative("/K.VR3"), 'G', clock);
  calendar->setWeekdayNames({"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"});
  calendar->setMonthNames({"Jan", "Feb", "Mar", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"});
  HolidayRule newYear;
  newYear.dayOff = 1;
  newYear.kind = 'D';
  newYear.value = 1;
  calendar->setHolidays({{newYear, "Neujahr"}});

  testing::FakePrinter printer;
  printer.config.charWidth = 10;
  printer.config.lineHeight = 20;
  DrawingPrinter p(ui, printer.factory());
  YearOverviewSettings year = settings.year;
  if (year.year <= 0) year.year = 2026;
  takeTableFont(p, year);
  printYearOverview(p, *calendar, year);
  return 0;
}
