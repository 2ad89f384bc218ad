// The info window's six lines and the calculation window's results.
#include "calwin/info_display.h"

#include <gtest/gtest.h>

#include "calwin_fixture.h"

namespace q4 {
namespace {

using testing::kJan1st2000;
using testing::loadDefaultDefinition;
using testing::plainDefinition;

// The figures can be checked by hand. 1 January 2000 is a Saturday and a holiday, so no working
// day is counted yet, and it still belongs to the last week of 1999. The golden number is 2000 mod
// 19 + 1 = 6, the indiction 6713 mod 15 = 8.
TEST(InfoDisplay, LinesOfNewYear2000) {
  auto g = loadDefaultDefinition();
  ASSERT_TRUE(g);
  const std::vector<std::string> lines = infoLines(*g);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Samstag,  1. 1. 2000 (Neujahr)");
  EXPECT_EQ(lines[1], " VM: 21. 1. 2000, 05:02");  // only the phases of January
  EXPECT_EQ(lines[2], " NM:  6. 1. 2000, 17:31");
  EXPECT_EQ(lines[3], "   1. Tag d.J.,   0. Wt.d.M.,    0. Wt.d.J.");
  // The year of the Julian period is 2000 + 4713, with indiction 8.
  EXPECT_EQ(lines[4], " 52. Woche  Schaltjahr  I:  8  GZ: 6");
  EXPECT_EQ(lines[5], " Jul. Tag: 2451545   Jul. Jahr: 6713");

  g->setCurrent(4, 1, 2001);
  const std::vector<std::string> later = infoLines(*g);
  EXPECT_EQ(later[0], "Donnerstag,  4. 1. 2001 (kein Feiertag)");
  // 1 January 2001 is a Monday but a day off, so the 2nd, 3rd and 4th make three working days.
  EXPECT_EQ(later[3], "   4. Tag d.J.,   3. Wt.d.M.,    3. Wt.d.J.");
  // Thirty characters end at the "I", which leaves the indiction out of the comparison.
  EXPECT_EQ(later[4].substr(0, 30), "  1. Woche  kein Schaltjahr  I");
}

TEST(InfoDisplay, NoGoldenNumberOutsideGregorianAndJulian) {
  for (char type : {'H', 'F', 'E', 'N'}) {
    auto d = plainDefinition(type, kJan1st2000 + 200);
    EXPECT_EQ(infoLines(*d)[4].find("GZ:"), std::string::npos) << type;
  }
  // kJan1st2000 is still December 1999 in this calendar, with golden number 5, so the date is
  // moved to its own year 2000 to get 6.
  auto j = plainDefinition('J');
  j->setCurrent(1, 1, 2000);
  EXPECT_NE(infoLines(*j)[4].find("  GZ: 6"), std::string::npos);
}

// The year of the Julian period is counted by the Western year of the day: the calendar's own
// for 'G', 'E' and 'J', for the others Julian before 1582 and Gregorian from then on.
TEST(InfoDisplay, JulianPeriodYearAndIndictionInEverySystem) {
  // The texts are padded as the window shows them. Years before Christ have no year 0, so -4700
  // gives -4700 + 4714 = 14, while 2000 gives 2000 + 4713 = 6713.
  struct Case {
    char type;
    DayNumber dayNumber;
    const char* indiction;
    const char* julianYear;
  } cases[] = {
      {'G', kJan1st2000, " 8", "6713"},
      {'E', kJan1st2000, " 8", "6713"},
      {'G', gregorian::toDayNumber(8, 1, 2024), " 2", "6737"},
      {'G', gregorian::toDayNumber(31, 12, 1999), " 7", "6712"},
      {'J', kJan1st2000, " 7", "6712"},  // 19 December 1999 (Julian)
      {'J', julian::toDayNumber(1, 1, 2000), " 8", "6713"},
      {'J', julian::toDayNumber(1, 1, -4700), "14", "  14"},
      {'N', kJan1st2000, " 8", "6713"},
      {'M', kJan1st2000, " 8", "6713"},
      {'H', kJan1st2000, " 8", "6713"},
      {'H', julian::toDayNumber(31, 12, 1500), " 3", "6213"},  // Julian before 1582
      {'H', julian::toDayNumber(1, 1, 1501), " 4", "6214"},
      {'F', gregorian::toDayNumber(1, 1, 1800), " 3", "6513"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.dayNumber);
    auto d = plainDefinition(c.type);
    d->setCurrentDayNumber(c.dayNumber);
    const std::vector<std::string> lines = infoLines(*d);
    EXPECT_EQ(lines[4].substr(lines[4].find("I: ") + 3, 2), c.indiction);
    // The day number is right-aligned in seven places. A row with a longer number would make the
    // unsigned difference wrap around.
    EXPECT_EQ(lines[5], " Jul. Tag: " + std::string(7 - std::to_string(c.dayNumber).size(), ' ') +
                            std::to_string(c.dayNumber) + "   Jul. Jahr: " + c.julianYear);
  }
}

TEST(InfoDisplay, FirstHolidayOfADayInListOrder) {
  auto g = plainDefinition('G');
  Holiday a{{1, 0, 0, 'D', 1, {}, 0}, "Erster"};
  Holiday b{{1, 0, 0, 'D', 1, {}, 0}, "Zweiter"};
  g->setHolidays({a, b});
  // Plain definitions name the weekdays by number, so "6" stands for Saturday.
  EXPECT_EQ(infoLines(*g)[0], "6,  1. 1. 2000 (Erster)");
}

TEST(CalculationDisplay, DaysWorkingDaysAndWeeks) {
  auto g = loadDefaultDefinition();
  testing::ScriptedUi ui;
  g->setCurrent(1, 1, 2000);
  const DayNumber start = g->toDayNumber(24, 12, 2000);
  CalculationText text = calculationLines(*g, start, &ui);
  ASSERT_TRUE(text.valid);
  EXPECT_EQ(text.lines, (std::vector<std::string>{"24.12. 2000 -  1. 1. 2000", "",
                                                  "=     358 Tag(e)", "=     249 Werktag(e)",
                                                  "=      51 Woche(n)"}));
  // The wait cursor depends on the years, not on the number of days: 358 days within 2000 show
  // none, while the 8 days from 24 December 2000 to 1 January 2001 show it once.
  EXPECT_EQ(ui.hourglassCount(), 0);  // one year: no wait cursor
  g->setCurrent(1, 1, 2001);
  calculationLines(*g, start, &ui);
  EXPECT_EQ(ui.hourglassCount(), 1);
}

TEST(CalculationDisplay, StartDateOutsideTheSystem) {
  auto f = plainDefinition('F');
  CalculationText text = calculationLines(*f, kJan1st2000);
  EXPECT_FALSE(text.valid);
  EXPECT_EQ(text.lines, (std::vector<std::string>{"Datum ung\xFCltig!"}));
}

}  // namespace
}  // namespace q4
