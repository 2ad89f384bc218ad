// The calendar list: main and secondary calendar as definitions are added and removed, and the
// look-ups by file name and type.
#include <gtest/gtest.h>

#include <map>

#include "calendar/calendar_list.h"
#include "calendar/calendar_list_desktop.h"
#include "fake_file_system.h"
#include "scripted_ui.h"
#include "platform/clock.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

struct CalendarListTest : ::testing::Test {
  FixedClock clock{2451545};
  CalendarList list;
  std::vector<bool> commandStates;

  CalendarDefinition* add(const char* name, char type = 'G') {
    return &list.addCalendar(newDefinition(FilePath::fromNative(name), type, clock));
  }
  void SetUp() override {
    list.onCommandsChanged = [this](bool any) { commandStates.push_back(any); };
  }
};

TEST_F(CalendarListTest, AddingMakesTheNewestMainAndThePreviousMainSecondary) {
  EXPECT_EQ(list.mainCalendar(), nullptr);
  CalendarDefinition* a = add("/A.VR3");
  EXPECT_EQ(list.mainCalendar(), a);
  EXPECT_EQ(list.secondaryCalendar(), nullptr);
  CalendarDefinition* b = add("/B.VR3");
  CalendarDefinition* c = add("/C.VR3");
  EXPECT_EQ(list.mainCalendar(), c);
  EXPECT_EQ(list.secondaryCalendar(), b);
  EXPECT_EQ(list.fileNames(), (std::vector<FilePath>{"/A.VR3"_path, "/B.VR3"_path, "/C.VR3"_path}));
  (void)a;
}

TEST_F(CalendarListTest, RemovalSequences) {
  struct Step {
    const char* remove;
    const char* main;       // after the removal, "" = none
    const char* secondary;
  };
  struct Sequence {
    const char* preset;  // "" or main + secondary chosen after loading A, B, C
    std::vector<Step> steps;
  };
  // Removing the main calendar promotes the last definition left. If that one was the secondary,
  // the first other definition fills the gap: with C main and B secondary, removing C gives main B
  // and secondary A. If it was not, the secondary is cleared even though it may still be loaded:
  // with C main and A secondary, removing C gives main B and no secondary. Removing a definition
  // that is not the main leaves the main alone.
  const Sequence sequences[] = {
      {"", {{"C", "B", "A"}, {"B", "A", ""}, {"A", "", ""}}},
      {"", {{"A", "C", "B"}}},                      // neither main nor secondary
      {"", {{"B", "C", "A"}}},                      // the secondary: the first that is not main
      {"CA", {{"C", "B", ""}}},                     // main C, secondary A chosen
      {"BB", {{"B", "C", ""}}},                     // both the same definition
      {"AC", {{"A", "C", "B"}}},                    // main A: the last, which was secondary
  };
  for (const Sequence& s : sequences) {
    // A list of its own for each sequence, so no row depends on the one before. The load order A,
    // B, C makes C main and B secondary unless a preset changes that.
    CalendarList l;
    std::map<std::string, CalendarDefinition*> byName;
    for (const char* n : {"A", "B", "C"}) byName[n] = &l.addCalendar(newDefinition(FilePath::fromNative(n), 'G', clock));
    if (*s.preset) l.setMainAndSecondary(byName[std::string(1, s.preset[0])], byName[std::string(1, s.preset[1])]);
    for (const Step& step : s.steps) {
      l.removeCalendar(*byName[step.remove]);
      const std::string main = l.mainCalendar() ? l.mainCalendar()->fileName().native() : "";
      const std::string secondary = l.secondaryCalendar() ? l.secondaryCalendar()->fileName().native() : "";
      EXPECT_EQ(main, step.main) << s.preset << " removing " << step.remove;
      EXPECT_EQ(secondary, step.secondary) << s.preset << " removing " << step.remove;
    }
  }
}

TEST_F(CalendarListTest, LookUpsAndCommandEnabling) {
  add("/K/A.VR3", 'G');
  CalendarDefinition* j1 = add("/K/B.VR3", 'J');
  CalendarDefinition* j2 = add("/K/C.VR3", 'J');
  // The spelling counts: "/k/b.vr3" may be another file beside "/K/B.VR3".
  EXPECT_EQ(list.findByFileName("/K/B.VR3"_path), j1);
  EXPECT_EQ(list.findByFileName("/k/b.vr3"_path), nullptr);
  EXPECT_EQ(list.findByFileName("/K/D.VR3"_path), nullptr);
  // Of two definitions of one type the later added is found; once it is removed, the earlier takes
  // its place.
  EXPECT_EQ(list.findByType('J'), j2);
  EXPECT_EQ(list.findByType('H'), nullptr);
  list.removeCalendar(*j2);
  EXPECT_EQ(list.findByType('J'), j1);
  list.removeCalendar(*j1);
  list.removeCalendar(*list.findByFileName("/K/A.VR3"_path));
  // Three adds and three removals give one call each, even where the value stays the same. It
  // tells whether a definition is left, so only the last removal gives false.
  EXPECT_EQ(commandStates, (std::vector<bool>{true, true, true, true, true, false}));
}

}  // namespace
}  // namespace q4

namespace q4 {
namespace {

TEST(CalendarListDesktop, ItemsRoundTripAndRestoreMainAndSecondary) {
  const CalendarDesktopItem item{"/K/A.VR3"_path, 2451545};
  const auto bytes = encodeCalendarDesktopItem(item);
  // A length byte for the path, its 8 characters, then the day number in four bytes, lowest first:
  // 0x00256859 is 2451545.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{8, '/', 'K', '/', 'A', '.', 'V', 'R', '3', 0x59,
                                              0x68, 0x25, 0x00}));
  std::size_t pos = 0;
  EXPECT_EQ(decodeCalendarDesktopItem(bytes, pos), item);
  // The position ends up behind the item, ready for a following one.
  EXPECT_EQ(pos, bytes.size());
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
  pos = 0;
  // One byte short, the day number is incomplete and the whole item is refused.
  EXPECT_FALSE(decodeCalendarDesktopItem(cut, pos));

  testing::FakeFileSystem fs;
  testing::ScriptedUi ui;
  FileContext ctx{fs, ui};
  FixedClock clock(2451545);
  for (const char* name : {"/A.VR3", "/B.VR3", "/C.VR3"}) {
    auto d = newDefinition(FilePath::fromNative(name), 'G', clock);
    ASSERT_TRUE(saveDefinition(ctx, *d, false));
  }
  CalendarList list;
  const std::vector<CalendarDesktopItem> items = {
      {"/A.VR3"_path, 2451000}, {"/MISSING.VR3"_path, 2451000}, {"/C.VR3"_path, 2452000}, {"/B.VR3"_path, 2453000}};
  ui.answer(MessageAnswer::cancel);  // the I/O report on the missing file
  // The missing file is skipped after its report and the rest still load, so 3 of the 4 items
  // count.
  EXPECT_EQ(restoreCalendarList(ctx, clock, items, list), 3);
  EXPECT_EQ(list.mainCalendar()->fileName(), "/B.VR3"_path);
  EXPECT_EQ(list.secondaryCalendar()->fileName(), "/C.VR3"_path);
  // The day stored in the item wins over the clock's 2451545.
  EXPECT_EQ(list.findByFileName("/A.VR3"_path)->currentDayNumber(), 2451000);
  EXPECT_EQ(calendarDesktopItems(list).back(), (CalendarDesktopItem{"/B.VR3"_path, 2453000}));

  CalendarList single;
  EXPECT_EQ(restoreCalendarList(ctx, clock, {{"/A.VR3"_path, 2451000}}, single), 1);
  // A restored list of one uses its calendar for both roles, whereas addCalendar alone leaves the
  // secondary empty.
  EXPECT_EQ(single.mainCalendar(), single.secondaryCalendar());

  // Dropping the list: modified ones are asked about; Cancel stops.
  list.findByFileName("/C.VR3"_path)->setModified(true);
  ui.answer(MessageAnswer::cancel);
  // C is the only definition marked modified here, and one answer is scripted for each call.
  // Cancel makes the call fail; No counts as success, so the caller may go on.
  EXPECT_FALSE(saveModifiedDefinitions(ctx, list));
  ui.answer(MessageAnswer::no);
  EXPECT_TRUE(saveModifiedDefinitions(ctx, list));
  EXPECT_TRUE(ui.exhausted());
}

}  // namespace
}  // namespace q4
