// The month grid: cell tables of several month shapes, texts, mouse hits, keys and buttons.
#include "calwin/month_grid.h"

#include <gtest/gtest.h>

#include "calwin/calendar_window.h"
#include "calwin_fixture.h"

namespace q4 {
namespace {

using testing::loadDefaultDefinition;
using testing::plainDefinition;

// The rows of the table as text, one "d d d" line per used row.
std::vector<std::string> rowsOf(const MonthGrid& grid) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kGridRows; ++row) {
    std::string line;
    bool any = false;
    for (int column = 1; column <= grid.columns(); ++column) {
      if (column > 1) line += ' ';
      line += MonthGrid::dayText(grid.cell(column, row));
      any = any || grid.cell(column, row) != 0;
    }
    if (any) rows.push_back(line);
  }
  return rows;
}

TEST(MonthGrid, ShapesOfMonths) {
  auto g = loadDefaultDefinition();
  ASSERT_TRUE(g);
  g->setCurrent(15, 2, 2010);  // 1 February 2010 is a Monday
  MonthGrid grid(*g);
  grid.refresh();
  EXPECT_EQ(rowsOf(grid), (std::vector<std::string>{
                              " 1  2  3  4  5  6  7", " 8  9 10 11 12 13 14",
                              "15 16 17 18 19 20 21", "22 23 24 25 26 27 28"}));
  EXPECT_EQ(grid.title(), " Februar 2010 ");
  EXPECT_EQ(grid.headerNames(), (std::vector<std::string>{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}));
  EXPECT_EQ(grid.currentDay(), 15);

  g->setCurrent(1, 8, 2010);  // a Sunday, 31 days: six rows
  EXPECT_TRUE(grid.refresh());
  EXPECT_FALSE(grid.refresh());
  const auto rows = rowsOf(grid);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], "                   1");
  EXPECT_EQ(rows[5], "30 31               ");
  // Columns beyond the week stay empty.
  for (int row = 1; row <= 6; ++row)
    for (int column = 8; column <= 10; ++column) EXPECT_EQ(grid.cell(column, row), 0);
  EXPECT_EQ(grid.holidayLines(), (std::vector<std::string>{"15. 8.: Mari\xE4 Himmelfahrt"}));
  g->setCurrent(1, 5, 2010);
  grid.refresh();
  EXPECT_EQ(grid.holidayLines().front(), " 1. 5.: 1. Mai");
}

TEST(MonthGrid, WeekendsAndDayOffHolidaysAreDaysOffAndFollowTheMonth) {
  auto g = loadDefaultDefinition();
  ASSERT_TRUE(g);
  g->setCurrent(1, 5, 2010);  // Saturday 1 May, a holiday as well
  MonthGrid grid(*g);
  grid.refresh();
  std::vector<int> off;
  for (int day = 0; day <= 32; ++day)
    if (grid.isDayOff(day)) off.push_back(day);
  // The weekends, 1 May, Ascension (13 May) and Whit Monday (24 May).
  EXPECT_EQ(off, (std::vector<int>{1, 2, 8, 9, 13, 15, 16, 22, 23, 24, 29, 30}));

  g->setCurrent(1, 6, 2010);  // Tuesday 1 June: the table and its days off move on
  grid.refresh();
  EXPECT_FALSE(grid.isDayOff(1));
  EXPECT_TRUE(grid.isDayOff(5));
}

TEST(MonthGrid, FrenchRepublicanMonthHasTenColumnsAndFourRows) {
  auto f = plainDefinition('F');
  f->setCurrent(5, 12, 3);  // month 12 of the leap year 3: 36 days
  MonthGrid grid(*f);
  grid.refresh();
  EXPECT_EQ(grid.columns(), 10);
  EXPECT_EQ(grid.rows(), 4);
  const auto rows = rowsOf(grid);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], " 1  2  3  4  5  6  7  8  9 10");
  EXPECT_EQ(rows[3], "31 32 33 34 35 36            ");
  EXPECT_EQ(grid.headerNames()[9], "10");
  EXPECT_EQ(grid.headerNames()[0], " 1");  // shorter names get leading blanks
}

TEST(MonthGrid, MouseHitsDayCellsOnly) {
  auto g = loadDefaultDefinition();
  g->setCurrent(15, 2, 2010);
  MonthGrid grid(*g);
  grid.refresh();
  const int w = 20, h = 14;
  struct Case {
    int x, y;
    std::optional<int> day;
  } cases[] = {
      {0, h + 11, 1},          // first cell of the first week row
      {6 * w + 5, h + 11 + 3 * h, 28},
      {5, 3, std::nullopt},    // title band
      {5, h + 10, std::nullopt},  // header row
      {7 * w + 1, h + 11, std::nullopt},  // beyond the week's columns
      {5, h + 11 + 4 * h, std::nullopt},  // the empty fifth row
  };
  for (const Case& c : cases) EXPECT_EQ(grid.dayAt(c.x, c.y, w, h), c.day) << c.x << "," << c.y;
}

}  // namespace
}  // namespace q4
