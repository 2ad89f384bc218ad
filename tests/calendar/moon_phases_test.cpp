// Moon phases from the tables of mean lunations, in a Western and through the owned Western
// system in the other calendar systems.
#include <gtest/gtest.h>

#include "calendar/calendar_definition.h"
#include "calendar/dates.h"
#include "calendar/moon_phases.h"
#include "calendar/moon_tables.h"
#include "platform/clock.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

// The casts are needed because brace initialization does not accept a narrowing from int, so the
// calls can pass plain literals.
MoonPhase phase(int d, int m, int y, int hour, int minute) {
  return MoonPhase{CalendarDate{static_cast<std::int16_t>(d), static_cast<std::int16_t>(m),
                                static_cast<std::int16_t>(y)},
                   static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute)};
}

TEST(MoonTables, KnownRowsAndEndMarks) {
  using namespace moon;
  // These are the first six rows of each column, pinned as literals so that a slipped or swapped
  // table entry shows up here and not as a phase that is slightly off.
  const int days[] = {1839, 12411, 18996, 29568, 40140, 50712};
  const int fractions[] = {25, 21, 53, 49, 45, 40};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(kSeriesDay[i], days[i]) << i;
    EXPECT_EQ(kSeriesFraction[i], fractions[i]) << i;
  }
  const int moonAnomaly[] = {280, 149, 146, 15};
  const int sunAnomaly[] = {95, 72, 84, 62};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(kSeriesMoonAnomaly[i], moonAnomaly[i]) << i;
    EXPECT_EQ(kSeriesSunAnomaly[i], sunAnomaly[i]) << i;
  }
  EXPECT_EQ(kSeriesDay[kSeriesRows - 1], 3000000);
  // The last row is only an end mark. The last real series, even with its longest lunation offset
  // added, has to stay below 3000000, or a sum could run past the mark.
  EXPECT_LT(kSeriesDay[kSeriesRows - 2] + kLunationDays[kLunationRows - 1], 3000000);
  EXPECT_GT(kSeriesDay[kSeriesRows - 2], kLastWesternDayNumber);
  // Read as hundredths of a day, the steps are multiples of the mean lunation: 29.53, 59.06 and
  // 88.59 days.
  const int lunDays[] = {0, 29, 59, 88}, lunFractions[] = {0, 53, 6, 59};
  const int lunMoon[] = {0, 29, 57, 86}, lunSun[] = {0, 32, 65, 97};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(kLunationDays[i], lunDays[i]);
    EXPECT_EQ(kLunationFraction[i], lunFractions[i]);
    EXPECT_EQ(kLunationMoonAnomaly[i], lunMoon[i]);
    EXPECT_EQ(kLunationSunAnomaly[i], lunSun[i]);
  }
  // Index kLunationRows lies one past the counted rows, so the array holds an extra element as its
  // own end mark.
  EXPECT_EQ(kLunationDays[kLunationRows], 150000);
  // Every series is followed by the next before its lunations run out.
  for (int a = 0; a + 2 < kSeriesRows; ++a) {
    // The bound a + 2 leaves out the step from the last real series to the end mark, which is
    // longer than a row of lunations.
    EXPECT_LE(kSeriesDay[a + 1] - kSeriesDay[a], kLunationDays[kLunationRows - 1]) << a;
  }
}

TEST(MoonPhases, January2000ToTheMinute) {
  auto system = createCalendarSystem('G');
  const MoonPhases phases = westernMoonPhases(*system, 1, 2000);
  // Slots 0 to 2 are the new moons and 3 to 5 the full moons, each before, in and after January.
  // The neighbours therefore lie in December 1999 and February 2000.
  const MoonPhases expected = {phase(7, 12, 1999, 23, 45), phase(6, 1, 2000, 17, 31),
                               phase(5, 2, 2000, 12, 57),  phase(22, 12, 1999, 17, 16),
                               phase(21, 1, 2000, 5, 2),   phase(19, 2, 2000, 16, 48)};
  EXPECT_EQ(phases, expected);
}

TEST(MoonPhases, DefinitionsOfEverySystemAgreeOnTheMoment) {
  FixedClock clock(2451545);
  const DayNumber newMoon = gregorian::toDayNumber(6, 1, 2000);
  for (char type : std::string("GEJMNHF")) {
    auto d = newDefinition("/X.VR3"_path, type, clock);
    if (type == 'F') {
      // Phases before 1 Vendemiaire I are empty; the others are dates of the system.
      const MoonPhases phases = d->moonPhases(1, 1);
      int valid = 0;
      for (const MoonPhase& p : phases) {
        // An empty slot equals a default MoonPhase and carries no date that could be checked.
        if (p == MoonPhase{}) continue;
        EXPECT_TRUE(d->isDateValid(p.date));
        ++valid;
      }
      // At least one of the six phases must lie before the epoch and stay empty, while at least
      // two must remain.
      EXPECT_GE(valid, 2);
      EXPECT_LT(valid, 6);
      continue;
    }
    const CalendarDate c = d->fromDayNumber(newMoon);
    const MoonPhases phases = d->moonPhases(c.month, c.year);
    bool found = false;
    for (int i = 0; i < 3; ++i) {
      // Dates differ between the systems, so the match goes by day number. The day is tested first
      // because an empty slot has nothing to convert.
      if (phases[i].date.day != 0 && d->dayNumberOf(phases[i].date) == newMoon) {
        found = true;
        EXPECT_EQ(phases[i].hour, 17) << type;
        EXPECT_EQ(phases[i].minute, 31) << type;
      }
    }
    EXPECT_TRUE(found) << type;
  }
}

TEST(MoonPhases, JulianBeforeTheReformAndTimesStayWithinTheDay) {
  auto julian = createCalendarSystem('J');
  const MoonPhases phases = westernMoonPhases(*julian, 3, -500);
  for (const MoonPhase& p : phases) {
    EXPECT_TRUE(julian->isDateValid(p.date));
    EXPECT_LT(p.hour, 24);
    EXPECT_LT(p.minute, 60);
  }
  // The new moons are a synodic month apart (29 or 30 days).
  const int gap = julian->dayNumberOf(phases[1].date) - julian->dayNumberOf(phases[0].date);
  // A mean lunation of about 29.53 days gives 29 or 30 when whole days are subtracted.
  EXPECT_TRUE(gap == 29 || gap == 30) << gap;
  // At the end of the range the entries beyond 31 December 2399 are empty.
  auto g = createCalendarSystem('G');
  const MoonPhases last = westernMoonPhases(*g, 12, 2399);
  // Slot 2 is the new moon after the asked month, here one in January 2400.
  EXPECT_EQ(last[2], MoonPhase{});
}

}  // namespace
}  // namespace q4
