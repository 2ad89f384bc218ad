// Holiday rules: the 11-byte record, evaluation in the calendar systems, the per-year table,
// the day-off test with the substitute days of 'E', and the working-day counts.
#include <gtest/gtest.h>

#include "calendar/calendar_definition.h"
#include "calendar/dates.h"
#include "calendar_fixtures.h"
#include "platform/clock.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::holidayRule;

std::unique_ptr<CalendarDefinition> definition(char type, std::vector<Holiday> holidays = {}) {
  FixedClock clock(2451545);
  auto d = newDefinition("/T.VR3"_path, type, clock);
  d->setHolidays(std::move(holidays));
  return d;
}

TEST(HolidayRuleRecord, ElevenBytesLittleEndianWithReservedBytesKept) {
  HolidayRule r = holidayRule('W', 128, 1, 1954, -2, 6);
  r.reserved = {0xAB, 0xCD};
  const auto bytes = encodeHolidayRule(r);
  const std::array<std::uint8_t, 11> expected = {0x01, 0xA2, 0x07, 0xFE, 0xFF, 'W',
                                                  0x80, 0x00, 0xAB, 0xCD, 0x06};
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(decodeHolidayRule(bytes.data()), r);
}

struct WesternCase {
  char system;
  HolidayRule rule;
  int year;
  int expectedDayOfYear;
};

TEST(HolidayRuleEvaluation, WesternKinds) {
  const WesternCase cases[] = {
      {'G', holidayRule('D', 359), 2001, 359},            // 25 December, common year
      {'G', holidayRule('D', 359), 2000, 360},            // ... and leap year
      {'G', holidayRule('D', 59), 2000, 59},              // 28 February in both
      {'G', holidayRule('D', 59), 2001, 59},
      {'G', holidayRule('W', 128, 1, 0, 0, 6), 2001, 133},  // 2nd Sunday in May 2001: 13 May
      {'G', holidayRule('W', 128, 1, 0, 0, 6), 2000, 135},  // leap year: from 8 May -> 14 May
      {'G', holidayRule('O', 49), 2000, 114 + 49},        // Whit Sunday (Easter 23 April = 114)
      {'G', holidayRule('O', -2), 2024, 91 - 2},          // Good Friday 29 March 2024
      {'G', holidayRule('A', -11), 2000, 338 - 11},       // Buß- und Bettag 22 November 2000
      {'G', holidayRule('S', 0), 2000, 60},
      {'G', holidayRule('S', 0), 1900, 0},                // no 29 February 1900 Gregorian
      {'J', holidayRule('S', 0), 1900, 60},               // ... but in the Julian year
      {'G', holidayRule('D', 276, 1, 1990, 0), 1989, 0},  // validity years
      {'G', holidayRule('D', 276, 1, 1990, 0), 1990, 276},
      {'G', holidayRule('D', 276, 1, 1990, 0), 2000, 277},
      {'G', holidayRule('D', 168, 1, 1954, 1990), 1991, 0},
      {'G', holidayRule('X', 10), 2000, 0},               // unknown kind
      {'G', holidayRule('W', 365, 1, 0, 0, 6), 2001, 0},  // first Sunday from 31.12.2001 is in 2002
      {'G', holidayRule('W', 1, 1, 0, 0, 9), 2000, 0},    // a weekday the week does not have
  };
  for (const WesternCase& c : cases) {
    auto d = definition(c.system);
    EXPECT_EQ(d->holidayDayOfYear(c.rule, c.year), c.expectedDayOfYear)
        << c.system << " kind " << c.rule.kind << " value " << c.rule.value << " year " << c.year;
  }
}

TEST(HolidayRuleEvaluation, NonWesternSystems) {
  auto islamic = definition('N');
  // 1 January 2000 (day 1 of a Western year) is 24 Ramadan 1420 'N' (day 9*29.5+24 = 259).
  EXPECT_EQ(islamic->holidayDayOfYear(holidayRule('D', 1), 1420),
            islamic->dayOfYear(24, 9, 1420));
  // The native leap day and a native date.
  EXPECT_EQ(islamic->holidayDayOfYear(holidayRule('S', 0), 15), 355);
  EXPECT_EQ(islamic->holidayDayOfYear(holidayRule('S', 0), 14), 0);
  EXPECT_EQ(islamic->holidayDayOfYear(holidayRule('N', 10), 1420), 10);
  EXPECT_EQ(islamic->holidayDayOfYear(holidayRule('M', 10), 1420), 0);  // another system's letter
  // Easter Sunday 23 April 2000 falls in 1421 'N': as a day of that year plus the distance.
  const DayNumber easter2000 = gregorian::toDayNumber(23, 4, 2000);
  const CalendarDate e = islamic->fromDayNumber(easter2000 + 1);
  EXPECT_EQ(islamic->holidayDayOfYear(holidayRule('O', 1), e.year), islamic->dayOfYear(e.day, e.month, e.year));

  auto hebrew = definition('H');
  // 5760 is a complete leap year: Heshvan has 30 days, the leap month adds 30.
  EXPECT_EQ(hebrew->holidayDayOfYear(holidayRule('H', 1), 5760), 1);
  EXPECT_EQ(hebrew->holidayDayOfYear(holidayRule('H', 60), 5760), 61);
  EXPECT_EQ(hebrew->holidayDayOfYear(holidayRule('H', 192), 5760), 223);  // 15 Nisan: Passover
  EXPECT_EQ(hebrew->fromDayNumber(hebrew->holidayDate(holidayRule('H', 192), 5760)),
            (CalendarDate{15, 8, 5760}));
  EXPECT_EQ(hebrew->holidayDayOfYear(holidayRule('S', 14), 5761), 0);  // no leap month
  EXPECT_EQ(hebrew->fromDayNumber(hebrew->holidayDate(holidayRule('S', 14), 5760)),
            (CalendarDate{14, 6, 5760}));

  auto french = definition('F');
  EXPECT_EQ(french->holidayDayOfYear(holidayRule('F', 100), 3), 100);
  EXPECT_EQ(french->holidayDayOfYear(holidayRule('S', 0), 3), 366);
  EXPECT_EQ(french->holidayDayOfYear(holidayRule('S', 0), 2), 0);
  EXPECT_EQ(french->holidayDayOfYear(holidayRule('O', 0), 1), 191);
  EXPECT_EQ(french->holidayDayOfYear(holidayRule('W', 1, 1, 0, 0, 3), 1), 4);  // 10-day week
  // 25 December 1792 lies in year I: 94 days after 22 September.
  EXPECT_EQ(french->holidayDayOfYear(holidayRule('D', 359), 1), 95);
}

TEST(HolidayTable, FourSlotsPerDayAndAFifthIsDropped) {
  std::vector<Holiday> holidays;
  for (int i = 0; i < 5; ++i) holidays.push_back({holidayRule('D', 10, i == 4 ? 1 : 0), "H" + std::to_string(i)});
  holidays.push_back({holidayRule('D', 11, 0), "Elf"});
  auto d = definition('G', holidays);
  EXPECT_EQ(d->holidaysOnDay(10, 2001), (HolidaySlots{0, 1, 2, 3}));
  EXPECT_EQ(d->holidaysOnDay(11, 2001), (HolidaySlots{5, -1, -1, -1}));
  EXPECT_EQ(d->holidaysOnDay(12, 2001), (HolidaySlots{-1, -1, -1, -1}));
  // The fifth carries the only dayOff flag of that day, but it is not counted.
  EXPECT_FALSE(d->isDayOffDate(gregorian::toDayNumber(10, 1, 2001)));

  // Changing the list drops the table.
  holidays[0].rule.dayOff = 1;
  d->setHolidays(holidays);
  EXPECT_TRUE(d->isDayOffDate(gregorian::toDayNumber(10, 1, 2001)));

  std::vector<std::string> lines;
  EXPECT_TRUE(d->holidayLinesOfMonth(1, 2001, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"10. 1.: H0", "10. 1.: H1", "10. 1.: H2",
                                             "10. 1.: H3", "11. 1.: Elf"}));
}

TEST(DayOff, WeekendAndHolidaysWithTheirFlags) {
  auto d = definition('G', {{holidayRule('D', 1, 1), "Neujahr"}, {holidayRule('D', 6, 0), "Dreik\xF6nige"}});
  EXPECT_TRUE(d->isDayOffDate(gregorian::toDayNumber(1, 1, 2001)));   // Monday, holiday
  EXPECT_FALSE(d->isDayOffDate(gregorian::toDayNumber(2, 1, 2001)));  // Tuesday
  EXPECT_TRUE(d->isDayOffDate(gregorian::toDayNumber(6, 1, 2001)));   // Saturday
  EXPECT_FALSE(d->isDayOffDate(gregorian::toDayNumber(6, 1, 2000)));  // Thursday, not off
  EXPECT_FALSE(d->isDayOffDate(0));                                   // outside the range
  d->setWeekend(5, false, 6, true);
  EXPECT_FALSE(d->isDayOffDate(gregorian::toDayNumber(6, 1, 2001)));  // Saturday now works
  EXPECT_TRUE(d->isDayOffDate(gregorian::toDayNumber(7, 1, 2001)));
}

TEST(DayOff, SubstituteDaysOfTheEnglishSystem) {
  // 2010: 25 December is a Saturday, 26 December a Sunday.
  auto twoOnWeekend = definition('E', {{holidayRule('D', 359), "Christmas"}, {holidayRule('D', 360), "Boxing"}});
  EXPECT_TRUE(twoOnWeekend->isDayOffDate(gregorian::toDayNumber(27, 12, 2010)));   // Monday
  EXPECT_FALSE(twoOnWeekend->isDayOffDate(gregorian::toDayNumber(28, 12, 2010)));  // Tuesday
  // 2011: 1 January is a Saturday; 2 May 2011 is a plain Monday.
  auto newYear = definition('E', {{holidayRule('D', 1), "New Year"}});
  EXPECT_TRUE(newYear->isDayOffDate(gregorian::toDayNumber(3, 1, 2011)));
  EXPECT_FALSE(newYear->isDayOffDate(gregorian::toDayNumber(4, 1, 2011)));
  EXPECT_FALSE(newYear->isDayOffDate(gregorian::toDayNumber(2, 5, 2011)));
  // A holiday only shown, or a Sunday that is not an enabled weekend day, gives no substitute.
  auto shown = definition('E', {{holidayRule('D', 1, 0), "New Year"}});
  EXPECT_FALSE(shown->isDayOffDate(gregorian::toDayNumber(3, 1, 2011)));
  newYear->setWeekend(5, false, 6, false);
  EXPECT_FALSE(newYear->isDayOffDate(gregorian::toDayNumber(3, 1, 2011)));
  // The same holidays in 'G' give no substitute days.
  auto gregorianDef = definition('G', {{holidayRule('D', 1), "Neujahr"}});
  EXPECT_FALSE(gregorianDef->isDayOffDate(gregorian::toDayNumber(3, 1, 2011)));
}

TEST(WorkingDays, CountsOfMonthYearAndBetween) {
  auto d = definition('G', {{holidayRule('D', 1), "Neujahr"}});
  // January 2001: Monday 1 is a holiday; 2..5 are working days, 6/7 the weekend.
  EXPECT_EQ(d->workingDayOfMonth(1, 1, 2001), 0);
  EXPECT_EQ(d->workingDayOfMonth(5, 1, 2001), 4);
  EXPECT_EQ(d->workingDayOfMonth(6, 1, 2001), 0);
  EXPECT_EQ(d->workingDayOfMonth(8, 1, 2001), 5);
  EXPECT_EQ(d->workingDayOfYear(1, 1, 2001), 0);
  EXPECT_EQ(d->workingDayOfYear(7, 1, 2001), 4);   // a day off counts up to the last working day
  EXPECT_EQ(d->workingDayOfYear(1, 2, 2001), 23);  // 22 in January + 1 February
  const DayNumber a = gregorian::toDayNumber(29, 12, 2000);  // Friday
  const DayNumber b = gregorian::toDayNumber(2, 1, 2001);    // Tuesday
  EXPECT_EQ(d->workingDaysBetween(a, b), 1);
  EXPECT_EQ(d->workingDaysBetween(b, a), 1);
  EXPECT_EQ(d->workingDaysBetween(a, a), 0);
  // Across whole years: 2001 has 261 weekdays, one of them the holiday.
  EXPECT_EQ(d->workingDaysBetween(gregorian::toDayNumber(31, 12, 2000),
                                  gregorian::toDayNumber(31, 12, 2002)),
            2 * 260);

  auto free = definition('G');
  free->setWeekend(5, false, 6, false);
  EXPECT_EQ(free->workingDayOfYear(31, 12, 2000), 366);
  EXPECT_EQ(free->workingDayOfYear(31, 12, 2001), 365);
}

TEST(HolidayDate, CurrentYearWhenNoneOrInvalidIsGiven) {
  auto d = definition('G');
  d->setCurrent(15, 6, 2000);
  EXPECT_EQ(d->holidayDate(holidayRule('D', 359), 0), gregorian::toDayNumber(25, 12, 2000));
  EXPECT_EQ(d->holidayDate(holidayRule('D', 359), 1000), gregorian::toDayNumber(25, 12, 2000));
  EXPECT_EQ(d->holidayDate(holidayRule('D', 359), 2001), gregorian::toDayNumber(25, 12, 2001));
  EXPECT_EQ(d->holidayDate(holidayRule('S', 0), 2001), 0);
}

}  // namespace
}  // namespace q4
