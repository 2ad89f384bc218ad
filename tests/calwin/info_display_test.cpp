// The info window's six lines and the calculation window's results.
#include "calwin/info_display.h"

#include <gtest/gtest.h>

#include "calwin_fixture.h"

namespace q4 {
namespace {

using testing::kJan1st2000;
using testing::loadDefaultDefinition;
using testing::plainDefinition;

TEST(InfoDisplay, LinesOfNewYear2000) {
  auto g = loadDefaultDefinition();
  ASSERT_TRUE(g);
  const std::vector<std::string> lines = infoLines(*g);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Samstag,  1. 1. 2000 (Neujahr)");
  EXPECT_EQ(lines[1], " VM: 21. 1. 2000, 05:02");  // only the phases of January
  EXPECT_EQ(lines[2], " NM:  6. 1. 2000, 17:31");
  EXPECT_EQ(lines[3], "   1. Tag d.J.,   0. Wt.d.M.,    0. Wt.d.J.");
  // The year of the Julian period is julianPeriodYearOf, (2451545 * 100) div 36525 + 1 = 6712,
  // and the indiction follows from it.
  EXPECT_EQ(lines[4], " 52. Woche  Schaltjahr  I:  7  GZ: 6");
  EXPECT_EQ(lines[5], " Jul. Tag: 2451545   Jul. Jahr: 6712");

  g->setCurrent(4, 1, 2001);
  const std::vector<std::string> later = infoLines(*g);
  EXPECT_EQ(later[0], "Donnerstag,  4. 1. 2001 (kein Feiertag)");
  EXPECT_EQ(later[3], "   4. Tag d.J.,   3. Wt.d.M.,    3. Wt.d.J.");
  EXPECT_EQ(later[4].substr(0, 30), "  1. Woche  kein Schaltjahr  I");
}

TEST(InfoDisplay, NoGoldenNumberOutsideGregorianAndJulian) {
  for (char type : {'H', 'F', 'E', 'N'}) {
    auto d = plainDefinition(type, kJan1st2000 + 200);
    EXPECT_EQ(infoLines(*d)[4].find("GZ:"), std::string::npos) << type;
  }
  auto j = plainDefinition('J');
  j->setCurrent(1, 1, 2000);
  EXPECT_NE(infoLines(*j)[4].find("  GZ: 6"), std::string::npos);
}

TEST(InfoDisplay, FirstHolidayOfADayInListOrder) {
  auto g = plainDefinition('G');
  Holiday a{{1, 0, 0, 'D', 1, {}, 0}, "Erster"};
  Holiday b{{1, 0, 0, 'D', 1, {}, 0}, "Zweiter"};
  g->setHolidays({a, b});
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
