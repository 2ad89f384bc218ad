// Moon phases from the tables of mean lunations; see moon_phases.h.
#include "calendar/moon_phases.h"

#include "calendar/moon_tables.h"

namespace q4 {
namespace {

// Anomaly in 1/400 of a circle to a correction step (40 per circle), rounded half up.
int anomalyStep(int units) { return ((units + 5) / 10) % 40; }

// Carries whole days out of the hundredths before splitting off the time, since base plus
// corrections can exceed 100. With 137 hundredths the day moves on by one and 37 remain: 37 * 1440
// = 53280, giving hour 8 and minute 52. A day outside the system's range returns the untouched
// MoonPhase, which moonPhasesOf recognises by its day 0.
MoonPhase phaseAt(const CalendarSystem& system, long days, long hundredths) {
  days += hundredths / 100;
  int fraction = static_cast<int>(hundredths % 100);
  MoonPhase phase;
  if (days < system.minDayNumber() || days > system.maxDayNumber()) return phase;
  phase.date = system.fromDayNumber(static_cast<DayNumber>(days));
  phase.hour = static_cast<std::uint8_t>((fraction * 1440) / 6000);
  phase.minute = static_cast<std::uint8_t>(((fraction * 1440) / 100) % 60);
  return phase;
}

}  // namespace

MoonPhases westernMoonPhases(const CalendarSystem& western, int month, int year) {
  using namespace moon;
  MoonPhases result{};
  const DayNumber start = western.toDayNumber(1, month, year);
  int a = -1;  // 0-based rows from here on
  // Stops one row early so that the end mark is never taken as a reference new moon.
  for (int i = 0; i < kSeriesRows - 1 && kSeriesDay[i] < start; ++i) a = i;
  if (a < 0) return result;
  int b = 0;
  for (int i = 0; i < kLunationRows && kSeriesDay[a] + kLunationDays[i] < start; ++i) b = i;
  for (int n = 0; n < 3; ++n) {
    const int km = anomalyStep(kSeriesMoonAnomaly[a] + kLunationMoonAnomaly[b]);
    const int ks = anomalyStep(kSeriesSunAnomaly[a] + kLunationSunAnomaly[b]);
    const long days = static_cast<long>(kSeriesDay[a]) + kLunationDays[b];
    const long base = static_cast<long>(kSeriesFraction[a]) + kLunationFraction[b];
    result[n] = phaseAt(western, days, base + kNewMoonMoonCorrection[km] + kNewMoonSunCorrection[ks]);
    // The full moon is counted from the same mean new moon. Days and hundredths must come from the
    // same step: step 22 gives 15.00 days and step 23 gives 14.95, so the drop to 14 belongs with
    // the jump to 95.
    result[3 + n] = phaseAt(western, days + newToFullDays(km),
                            base + kNewToFullHundredths[km] + kFullMoonSunCorrection[ks]);
    if (++b == kLunationRows && a + 1 < kSeriesRows - 1) {
      ++a;
      b = 0;
    }
  }
  return result;
}

MoonPhases moonPhasesOf(const CalendarSystem& system, int month, int year) {
  if (system.isWestern()) return westernMoonPhases(system, month, year);
  const DayNumber first = system.toDayNumber(1, month, year);
  // Looks 30 days back because the first lunation wanted begins before the month does.
  const CalendarSystem& western = system.westernSystemFor(first - 30);
  const CalendarDate w = western.fromDayNumber(first);
  MoonPhases result = westernMoonPhases(western, w.month, w.year);
  for (MoonPhase& phase : result) {
    // Day 0 marks an entry without a date, which has no day number to convert.
    if (phase.date.day == 0) continue;
    const DayNumber dn = western.dayNumberOf(phase.date);
    if (system.isDayNumberValid(dn)) {
      phase.date = system.fromDayNumber(dn);
    } else {
      phase = MoonPhase{};
    }
  }
  return result;
}

}  // namespace q4
