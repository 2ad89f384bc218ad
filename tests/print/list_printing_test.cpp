// Printing the lines of an appointment list: the columns on their tab stops inside the list's
// margins, the selection or else the current line, a text wider than the page continued under
// its column.
#include "print/list_printing.h"

#include <gtest/gtest.h>

#include "calendar_fixtures.h"
#include "fake_print_device.h"
#include "scripted_ui.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakePrinter;
using testing::PrintCall;
using testing::ScriptedUi;

class ListPrintingTest : public ::testing::Test {
 protected:
  ListPrintingTest() {
    printer.config.charWidth = 10;
    printer.config.lineHeight = 20;
    calendars.addCalendar(newDefinition("/D/V_KAL.VR3"_path, 'G', clock));
    add(gregorian::toDayNumber(3, 5, 1993), 9, 30, "Zahnarzt");
    add(gregorian::toDayNumber(4, 5, 1993), kNoTime, kNoTime, "Urlaub");
    add(gregorian::toDayNumber(5, 5, 1993), 14, 0, std::string(300, 'x').substr(0, 255));
  }
  void add(DayNumber day, std::uint8_t hour, std::uint8_t minute, std::string text) {
    auto entry = std::make_unique<ListEntry>();
    entry->record.key.day = day;
    entry->record.key.hour = hour;
    entry->record.key.minute = minute;
    entry->record.text = std::move(text);
    list.insert(std::move(entry));
  }
  bool print(std::vector<std::size_t> selected, std::optional<std::size_t> current) {
    PrintJob job(ui, printer.factory());
    return printListLines(job, list, selected, current, calendars, clock);
  }
  // The texts of a line, x and y counted from the inner corner of the list's margins (20 mm
  // left, 15 mm top at 10 units a millimetre).
  static constexpr int kLeft = 200, kTop = 150;
  std::vector<std::pair<int, std::string>> row(int y) const {
    std::vector<std::pair<int, std::string>> out;
    for (const PrintCall* c : printer.texts())
      if (c->y1 == kTop + y) out.push_back({c->x1 - kLeft, c->text});
    return out;
  }

  FixedClock clock{gregorian::toDayNumber(1, 5, 1993)};
  FakePrinter printer;
  ScriptedUi ui;
  CalendarList calendars;
  AppointmentList list{nullptr};
};

TEST_F(ListPrintingTest, TheSelectedLinesGoOnTheTabStopsInTheirOrder) {
  ASSERT_TRUE(print({1, 0}, 2));
  // a = 3 * 10 + 1 = 31, 2a = 62, 62 + 60 + 1 = 123, 123 + 60 + 1 = 184.
  EXPECT_EQ(row(0), (std::vector<std::pair<int, std::string>>{{0, " 4."}, {31, " 5."}, {62, " 1993"}, {184, "Urlaub"}}));
  EXPECT_EQ(row(20),
            (std::vector<std::pair<int, std::string>>{{0, " 3."}, {31, " 5."}, {62, " 1993"}, {123, "09:30"}, {184, "Zahnarzt"}}));
  EXPECT_EQ(printer.progressTexts.front(), " 4. 5. 1993");
  EXPECT_EQ(printer.progressTexts.back().substr(0, 7), "Fertig!");
  EXPECT_EQ(printer.count(PrintCall::Kind::endDocument), 1);
}

TEST_F(ListPrintingTest, WithoutSelectionTheCurrentLineAndWithoutEitherABeep) {
  ASSERT_TRUE(print({}, 2));
  // 255 characters from 184 on a line ending 15 mm before the page's last column
  // (1999 - 200 - 150 = 1649): 146 fit, the rest follows under them.
  const auto first = row(0);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first.back().first, 184);
  EXPECT_EQ(first.back().second.size(), 146u);
  EXPECT_EQ(row(20), (std::vector<std::pair<int, std::string>>{{184, std::string(109, 'x')}}));
  for (const PrintCall* c : printer.texts())
    EXPECT_LE(c->x1 + 10 * static_cast<int>(c->text.size()), 2000 - 150) << c->text;

  printer.calls.clear();
  EXPECT_FALSE(print({}, std::nullopt));
  EXPECT_TRUE(printer.calls.empty());
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown().back().kind, testing::Shown::Kind::beep);
}

}  // namespace
}  // namespace q4
