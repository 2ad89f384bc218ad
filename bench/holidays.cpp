// Speed of the holiday machinery: building a year's holiday table (the German holidays of the
// default definition, in several calendar systems), the day-off test over a year once the
// table is built, working days over ten years, and the moon phases of a month.
#include <benchmark/benchmark.h>

#include "calendar/calendar_definition.h"
#include "calendar/moon_phases.h"
#include "calendar_fixtures.h"
#include "platform/clock.h"

namespace {

using namespace q4;
using q4::testing::holidayRule;

// The 22 holidays of V_Kal.VR3.
std::vector<Holiday> germanHolidays() {
  return {
      {holidayRule('D', 1, 1), "Neujahr"},
      {holidayRule('D', 6, 0), "Heilige Drei K\xF6nige"},
      {holidayRule('O', -2, 1), "Karfreitag"},
      {holidayRule('O', 0, 1), "Ostersonntag"},
      {holidayRule('O', 1, 1), "Ostermontag"},
      {holidayRule('D', 121, 1), "1. Mai"},
      {holidayRule('W', 128, 0, 0, 0, 6), "Muttertag"},
      {holidayRule('O', 39, 1), "Christi Himmelfahrt"},
      {holidayRule('O', 49, 1), "Pfingstsonntag"},
      {holidayRule('O', 50, 1), "Pfingstmontag"},
      {holidayRule('O', 60, 0), "Fronleichnam"},
      {holidayRule('D', 168, 1, 1954, 1990), "17. Juni"},
      {holidayRule('D', 227, 0), "Mari\xE4 Himmelfahrt"},
      {holidayRule('D', 276, 1, 1990), "Tag der Deutschen Einheit"},
      {holidayRule('D', 304, 0), "Reformationstag"},
      {holidayRule('D', 305, 0), "Allerheiligen"},
      {holidayRule('A', -11, 1, 0, 1994), "Bu\xDF- und Bettag"},
      {holidayRule('A', -11, 0, 1995), "Bu\xDF- und Bettag"},
      {holidayRule('D', 358, 0), "Heiligabend"},
      {holidayRule('D', 359, 1), "1. Weihnachtstag"},
      {holidayRule('D', 360, 1), "2. Weihnachtstag"},
      {holidayRule('D', 365, 0), "Silvester"}
  };
}

std::unique_ptr<CalendarDefinition> definition(char type) {
  FixedClock clock(2451545);
  auto d = newDefinition(FilePath::fromNative("/BENCH.VR3"), type, clock);
  d->setHolidays(germanHolidays());
  return d;
}

// Asking two years in turn rebuilds the table on every question.
void BM_BuildYearTable(benchmark::State& state) {
  const char type = static_cast<char>(state.range(0));
  auto d = definition(type);
  const int year = d->currentDate().year;
  int y = year;
  for (auto _ : state) {
    y = (y == year) ? year + 1 : year;
    benchmark::DoNotOptimize(d->holidaysOnDay(100, y));
  }
  state.SetLabel(std::string(1, type));
}
BENCHMARK(BM_BuildYearTable)->Arg('G')->Arg('E')->Arg('J')->Arg('N')->Arg('H');

// Every day of a year through isDayOffDate with the table built.
void BM_DayOffOverAYear(benchmark::State& state) {
  const char type = static_cast<char>(state.range(0));
  auto d = definition(type);
  const DayNumber first = d->toDayNumber(1, 1, d->currentDate().year);
  for (auto _ : state) {
    int off = 0;
    for (DayNumber dn = first; dn < first + 354; ++dn) off += d->isDayOffDate(dn) ? 1 : 0;
    benchmark::DoNotOptimize(off);
  }
  state.SetLabel(std::string(1, type));
}
BENCHMARK(BM_DayOffOverAYear)->Arg('G')->Arg('E')->Arg('H');

void BM_WorkingDaysOverTenYears(benchmark::State& state) {
  auto d = definition('G');
  const DayNumber a = d->toDayNumber(15, 3, 2000);
  const DayNumber b = d->toDayNumber(15, 3, 2010);
  for (auto _ : state) benchmark::DoNotOptimize(d->workingDaysBetween(a, b));
}
BENCHMARK(BM_WorkingDaysOverTenYears);

void BM_MoonPhasesOfAMonth(benchmark::State& state) {
  auto d = definition('G');
  int month = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(d->moonPhases(month, 2000));
    month = month % 12 + 1;
  }
}
BENCHMARK(BM_MoonPhasesOfAMonth);

}  // namespace

BENCHMARK_MAIN();
