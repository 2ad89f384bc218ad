// Reading typed dates: numbers, month names and abbreviations, two-digit years, errors.
#include "calwin/parse_date.h"

#include <gtest/gtest.h>

#include "calwin_fixture.h"

namespace q4 {
namespace {

using testing::loadDefaultDefinition;
using testing::plainDefinition;

TEST(ParseDate, ReadsNumbersNamesAndShortYears) {
  // The current date supplies a missing year, so "24.12." is read in 1995.
  auto g = loadDefaultDefinition(2449719);  // 1 January 1995
  auto j = plainDefinition('J');
  // The Julian rows use a month name as well ("15 Dez 2399"), so this calendar gets the German
  // ones.
  j->setMonthNames(g->monthNames());
  auto h = plainDefinition('H');
  ASSERT_TRUE(g);
  // nullopt marks text that must be refused. Short years are completed only in the Gregorian rows,
  // where 79 becomes 2079 and 80 becomes 1980; the Julian calendar takes 95 and -44 as they stand.
  // The eleven-digit day has to be refused too, not cut down to a smaller number.
  struct Case {
    const CalendarSystem* calendar;
    const char* text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {g.get(), "24.12.", CalendarDate{24, 12, 1995}},
      {g.get(), "24.12", CalendarDate{24, 12, 1995}},
      {g.get(), "1 M\xE4rz 95", CalendarDate{1, 3, 1995}},
      {g.get(), "1 m\xE4r 2001", CalendarDate{1, 3, 2001}},
      {g.get(), "3 ju", CalendarDate{3, 6, 1995}},  // the first month containing it
      {g.get(), "1.1.95", CalendarDate{1, 1, 1995}},
      {g.get(), "1.1.79", CalendarDate{1, 1, 2079}},
      {g.get(), "1.1.80", CalendarDate{1, 1, 1980}},
      {g.get(), "1/2/2000", CalendarDate{1, 2, 2000}},
      {j.get(), "1.1.95", CalendarDate{1, 1, 95}},
      {j.get(), "1.1.-44", CalendarDate{1, 1, -44}},
      // Valid years whose ends lie outside the day range of the system.
      {j.get(), "15 Dez 2399", CalendarDate{15, 12, 2399}},
      {j.get(), "16.12.2399", std::nullopt},
      {h.get(), "1.5.3762", CalendarDate{1, 5, 3762}},
      {h.get(), "1.1.3762", std::nullopt},
      {g.get(), "31.2.2000", std::nullopt},
      {g.get(), "1 Brumaire", std::nullopt},
      {g.get(), "", std::nullopt},
      {g.get(), "x.1.2000", std::nullopt},
      {g.get(), "1.1.2000x", std::nullopt},
      {g.get(), "1.1.00", std::nullopt},       // year 0 is not read as 2000
      {g.get(), "1.1.99999", std::nullopt},
      {g.get(), "99999999999.1.2000", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readDate(c.text, *c.calendar), c.date) << c.text;
}

TEST(ParseDate, HebrewMonthNamesFollowTheTypedYear) {
  auto h = plainDefinition('H');  // current date in 5760, a leap year
  h->setMonthNames({"Tischri", "Cheschwan", "Kislew", "Tewet", "Schewat", "Adar I", "Adar II",
                    "Nisan", "Ijjar", "Siwan", "Tammus", "Aw", "Elul"});
  // The list holds the names of a leap year, with Nisan in eighth place. 5761 is a common year
  // with a single Adar, so Nisan is month 7 there, and the year must be known before the name
  // becomes a number.
  EXPECT_EQ(readDate("1 Nisan 5760", *h), (CalendarDate{1, 8, 5760}));
  EXPECT_EQ(readDate("1 Nisan 5761", *h), (CalendarDate{1, 7, 5761}));
  // Without a typed year the current one counts, the leap year 5760.
  EXPECT_EQ(readDate("1 Nisan", *h), (CalendarDate{1, 8, 5760}));
  EXPECT_EQ(readDate("1 Nisan 9999", *h), std::nullopt);
}

TEST(ParseDate, SetsTheCurrentDateOrShowsTheError) {
  auto g = loadDefaultDefinition();
  testing::ScriptedUi ui;
  EXPECT_TRUE(parseDate(ui, "1 M\xE4rz 95", *g));
  EXPECT_EQ(g->currentDate(), (CalendarDate{1, 3, 1995}));
  // Only the refused text needs an answer: the successful call above shows no message, as the
  // single entry checked below confirms.
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(parseDate(ui, "31.2.2000", *g));
  EXPECT_EQ(g->currentDate(), (CalendarDate{1, 3, 1995}));
  ASSERT_EQ(ui.messages(), (std::vector<std::string>{"Datum ung\xFCltig!"}));
  EXPECT_EQ(ui.lastMessage()->caption, "Fehler!");
  EXPECT_EQ(ui.lastMessage()->helpContext, 80);
}

}  // namespace
}  // namespace q4
