// The order of list entries, the text filter, the selection of a range and the list line.
#include <gtest/gtest.h>

#include <algorithm>

#include "appwin/appointment_list.h"
#include "appwin/list_line.h"
#include "appwin/selection.h"
#include "appwin/text_filter.h"
#include "appwin_fixture.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::AppwinTest;
using testing::kFriday;

// "#" stands for a run of characters, which may be empty, and "^" for exactly one. The pattern may
// begin anywhere in the text: "Mei#er" finds "MEIER" with an empty run and "Meister Eder" with
// "ster Ed" in between. In "Herr Meier" the blank is the character that "^Meier" needs. A doubled
// "#" means the character itself.
TEST(TextFilter, WildcardsAndCaseAsTheListMatchesThem) {
  struct Case { const char* pattern; bool ignoreCase; const char* text; bool passes; };
  const Case cases[] = {
      {"Mei#er", true, "Besprechung mit MEIER", true},
      {"Mei#er", true, "Meister Eder", true},
      {"Mei#er", true, "Eimer", false},
      {"M^ier", true, "Maier", true},
      {"M^ier", true, "Meier", true},
      {"M^ier", true, "Mier", false},
      {"M^ier", true, "Mai Meier", true},  // the first M fails, the pattern is tried again further on
      {"#Meier", true, "Herr Meier", true},
      {"^Meier", true, "Herr Meier", true},
      {"#Meier", true, "Herr Maier", false},
      {"^Meier", true, "Herr Maier", false},
      {"##1", true, "Zimmer #1", true},
      {"##1", true, "Zimmer 1", false},
      {"#^", true, "x^y", true},  // "#" before "^" takes it literally
      {"#", true, "", true},
      {"meier", false, "Meier", false},
      {"Meier", false, "Meier", true},
      {"\xE4rger", true, "\xC4RGER", true},  // umlauts change case too
      {"a#b#c", true, "xaybzc", true},
      {"a#b#c", true, "xaybz", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextFilter(c.pattern, c.ignoreCase).passes(c.text), c.passes) << c.pattern << " on " << c.text;
  }
}

TEST(AppointmentListOrder, KeyThenHigherPriorityThenTextAndEqualOnesKept) {
  AppointmentList list(nullptr);
  // An entry without a time needs kNoTime in the minute as well as in the hour, which the helper
  // sees to.
  auto add = [&](int hour, int priority, const std::string& text) {
    auto e = std::make_unique<ListEntry>(testing::makeEntry(kFriday, hour, hour == kNoTime ? kNoTime : 0, text));
    e->record.priority = static_cast<std::uint16_t>(priority);
    list.insert(std::move(e));
  };
  add(kNoTime, 0, "ohne Zeit");
  add(8, 5, "acht fuenf");
  add(8, 9, "acht neun");
  add(8, 9, "acht neun");
  add(8, 9, "acht, auch neun");
  add(7, 0, "sieben");
  // At 8:00 priority 9 comes before 5. Within 9 the text decides, and the blank in "acht neun"
  // sorts before the comma in "acht, auch neun". The missing time puts "ohne Zeit" last.
  EXPECT_EQ(AppwinTest::texts(list), (std::vector<std::string>{"sieben", "acht neun", "acht neun", "acht, auch neun",
                                                               "acht fuenf", "ohne Zeit"}));
}

TEST(AppointmentListOrder, ABatchEndsAsOneByOneInsertionsWouldLeaveIt) {
  // (hour, priority, text) of each batch entry; the record number tells equal ones apart.
  struct Spec { int hour, priority; const char* text; };
  const std::vector<std::vector<Spec>> batches = {
      // In key order, one key's entries in no order of their own.
      {{7, 0, "b"}, {8, 1, "x"}, {8, 9, "y"}, {8, 9, "a"}, {8, 1, "x"}, {kNoTime, 0, "z"}, {kNoTime, 3, "z"}},
      // Out of key order.
      {{9, 0, "c"}, {7, 0, "b"}, {8, 9, "y"}, {kNoTime, 0, "z"}, {8, 9, "y"}, {7, 5, "b"}},
  };
  // Record numbers follow the order within the batch, so comparing them shows whether entries with
  // equal key, priority and text kept their sequence.
  auto entry = [](const Spec& s, int number) {
    auto e = std::make_unique<ListEntry>(testing::makeEntry(kFriday, s.hour, s.hour == kNoTime ? kNoTime : 0, s.text));
    e->record.priority = static_cast<std::uint16_t>(s.priority);
    e->recordNumber = number;
    return e;
  };
  auto numbers = [](const AppointmentList& l) {
    std::vector<std::int32_t> out;
    for (const auto& e : l.entries()) out.push_back(e->recordNumber);
    return out;
  };
  for (std::size_t b = 0; b < batches.size(); ++b) {
    AppointmentList batched(nullptr), single(nullptr);
    // Both lists hold two entries already, which equal batch entries come after.
    for (AppointmentList* l : {&batched, &single}) {
      l->insert(entry({8, 9, "y"}, 100));
      l->insert(entry({kNoTime, 0, "z"}, 101));
    }
    std::vector<std::unique_ptr<ListEntry>> batch;
    for (std::size_t i = 0; i < batches[b].size(); ++i) {
      batch.push_back(entry(batches[b][i], static_cast<int>(i + 1)));
      // Built a second time from the same values, because the batch owns its entry and hands it
      // over to the other list.
      single.insert(entry(batches[b][i], static_cast<int>(i + 1)));
    }
    batch.insert(batch.begin() + 1, nullptr);  // a record the walk passed over
    batched.insertAll(std::move(batch));
    // For batch 0 the order is 1, 4, 100, 3, 2, 5, 7, 101, 6: at 8:00 "a" precedes the two "y", of
    // which the older 100 stays in front, and among the entries without a time number 7 leads with
    // its priority of 3.
    EXPECT_EQ(numbers(batched), numbers(single)) << "batch " << b;
  }
}

TEST(AppointmentListFind, ByKeyFirstThenEverywhere) {
  AppointmentList list(nullptr);
  // Three at 8:00 (numbers 1..3), one at 9:00 (4), one without time (5).
  const int hours[] = {8, 8, 8, 9, kNoTime};
  for (int n = 1; n <= 5; ++n) {
    auto e = std::make_unique<ListEntry>(
        testing::makeEntry(kFriday, hours[n - 1], hours[n - 1] == kNoTime ? kNoTime : 0, "t" + std::to_string(n)));
    e->recordNumber = n;
    list.insert(std::move(e));
  }
  // The keys are taken from the sorted list: index 0 is the first of the three at 8:00, index 3
  // the one at 9:00.
  const AppointmentKey eight = list.at(0).record.key, nine = list.at(3).record.key;
  struct Case { std::int32_t number; AppointmentKey key; long index; };
  // The three entries at 8:00 share a key, so the record number has to pick the right one. The key
  // just says where to look first; a miss there leads to a search of the whole list, and -1 comes
  // when that fails too.
  const Case cases[] = {
      {2, eight, 1}, {3, eight, 2}, {4, nine, 3},
      {5, eight, 4},   // a key that does not fit: found all the same
      {6, eight, -1},  // not in the list
  };
  for (const Case& c : cases) EXPECT_EQ(list.find({c.number, c.key}), c.index) << c.number;

  // Removing in one pass answers the indexes the removed ones had and keeps the others' order.
  EXPECT_EQ(list.removeIf([](const ListEntry& e) { return e.recordNumber % 2 == 1; }),
            (std::vector<std::size_t>{0, 2, 4}));
  // The indexes above are those from before the removal. Counting while the list shrinks would
  // have given 0, 1, 2.
  EXPECT_EQ(AppwinTest::texts(list), (std::vector<std::string>{"t2", "t4"}));
}

class SelectionTest : public AppwinTest {};

TEST_F(SelectionTest, ARangeIsSelectedFromItsFirstKeyAndFiltered) {
  // The neighbours sit right at the borders: 23:59 of the day before and 0:00 of the day after
  // must both stay out, while the Saturday entry without a time, the last key of its day, must
  // still be in.
  fill("/A.TQ4", {at(kFriday - 1, "vorher", 23, 59), at(kFriday, "Meier", 8, 0), at(kFriday, "Huber"),
                  at(kFriday + 1, "Meier am Samstag"), at(kFriday + 2, "danach", 0, 0)});
  auto list = listOf("/A.TQ4");
  ASSERT_TRUE(selectAppointments(*list, kFriday + 1, kFriday));  // reversed: swapped
  EXPECT_EQ(list->fromDate, kFriday);
  EXPECT_EQ(list->toDate, kFriday + 1);
  EXPECT_EQ(texts(*list), (std::vector<std::string>{"Meier", "Huber", "Meier am Samstag"}));
  EXPECT_GT(ui.hourglassCount(), 0);

  list->clear();
  list->setFilter("meier", true);
  // These limits span the whole file, so only the filter set before the call keeps entries out.
  ASSERT_TRUE(selectAppointments(*list, 0, kLastDay));
  EXPECT_EQ(texts(*list), (std::vector<std::string>{"Meier", "Meier am Samstag"}));
}

TEST_F(SelectionTest, InPiecesTheSelectionComesInItsOrderWithoutSplittingAKey) {
  fill("/A.TQ4", {at(kFriday - 1, "vorher"), at(kFriday, "a Meier", 8, 0), at(kFriday, "b Meier", 8, 0),
                  at(kFriday, "c Meier", 8, 0), at(kFriday, "Huber", 9, 0), at(kFriday + 1, "d Meier", 7, 0),
                  at(kFriday + 1, "e Meier", 8, 0), at(kFriday + 2, "danach")});
  auto whole = listOf("/A.TQ4");
  whole->setFilter("meier", true);
  ASSERT_TRUE(selectAppointments(*whole, kFriday, kFriday + 1));
  // In the range the walk meets three entries at 8:00, then one each at 9:00, 7:00 and 8:00. With
  // size 2 the first three form a piece because a key is not split, the next two make the second,
  // and the last is left over: three pieces. With size 1 the filtered "Huber" still gives a piece
  // of its own, an empty one.
  for (std::size_t piece : {1, 2, 100}) {
    auto list = listOf("/A.TQ4");
    list->setFilter("meier", true);
    std::vector<std::string> all;
    std::vector<std::vector<std::string>> pieces;
    // The texts are copied during the callback, because the list is empty again once the selection
    // has returned.
    ASSERT_TRUE(selectAppointmentsInPieces(*list, kFriday, kFriday + 1, piece, [&](const AppointmentList& p) {
      pieces.push_back(texts(p));
      all.insert(all.end(), pieces.back().begin(), pieces.back().end());
    }));
    EXPECT_EQ(all, texts(*whole)) << piece;
    EXPECT_TRUE(list->empty()) << piece;
    // The three appointments of one key at 8:00 stay together.
    for (const auto& p : pieces)
      EXPECT_TRUE(std::count(p.begin(), p.end(), "a Meier") == std::count(p.begin(), p.end(), "c Meier")) << piece;
    // Pieces count the entries walked, the filtered ones too: 8:00 | 9:00 | 7:00 | 8:00 one by one.
    EXPECT_EQ(pieces.size(), piece == 1 ? 4u : piece == 2 ? 3u : 1u) << piece;
  }
  auto none = listOf("/A.TQ4");
  int calls = 0;
  ASSERT_TRUE(selectAppointmentsInPieces(*none, kFriday + 5, kFriday + 6, 2, [&](const AppointmentList&) { ++calls; }));
  // A range without appointments succeeds, and the callback is not run even once, not even with an
  // empty list.
  EXPECT_EQ(calls, 0);
}

TEST_F(SelectionTest, AnOldDateOnlyKeyIsWidenedAndTheEntryMarked) {
  ListEntry old = at(kFriday, "alt");
  // A length of 4 covers the day alone, where a key with hour and minute has 6.
  old.record.key.length = 4;
  fill("/A.TQ4", {old, at(kFriday, "neu", 9, 0)});
  auto list = listOf("/A.TQ4");
  ASSERT_TRUE(selectAppointments(*list, kFriday, kFriday));
  ASSERT_EQ(texts(*list), (std::vector<std::string>{"neu", "alt"}));
  EXPECT_EQ(list->at(0).state, kEntryUnchanged);
  EXPECT_EQ(list->at(1).state, kEntryKeyConverted);
  // The widened key is the last of its day, which is why "alt" is listed behind "neu" at 9:00.
  EXPECT_EQ(list->at(1).record.key, lastKeyOfDay(kFriday));
}

TEST_F(SelectionTest, AnUnreadableFileFailsTheSelectionWhenThePersonGivesUp) {
  fill("/A.TQ4", {at(kFriday, "eins"), at(kFriday, "zwei")});
  auto list = listOf("/A.TQ4");
  // Opened before the fault is set up, so that the failure meets the reading of the selection and
  // not the opening.
  ASSERT_TRUE(ensureOpen(*list->file()));
  testing::Fault f = testing::failAt(1, testing::FsOp::read, 162, true);
  f.pathContains = ".TQ4";
  fs.addFault(f);
  // Cancelling the error message is what makes the selection return false.
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(selectAppointments(*list, kFriday, kFriday));
  fs.clearFaults();
}

TEST_F(SelectionTest, TheListLineHasFiveColumns) {
  AppointmentRecord r;
  r.key = {gregorian::toDayNumber(3, 5, 1993), 9, 30, 6};
  r.text = "Zahnarzt";
  // Tabs separate day, month, year, time and text; day and month are padded with a blank to two
  // places.
  EXPECT_EQ(listLine(r, calendars, clock), " 3.\t 5.\t 1993\t09:30\tZahnarzt");
  r.key = r.key.normalized();
  r.key.hour = kNoTime;
  r.key.minute = kNoTime;
  // Without a time its column is empty but the tab stays, so the text keeps its place.
  EXPECT_EQ(listLine(r, calendars, clock), " 3.\t 5.\t 1993\t\tZahnarzt");
  CalendarList none;
  // With no calendar to split the date, the bare day number fills the first column, and month and
  // year stay empty.
  EXPECT_EQ(listLine(r, none, clock), std::to_string(r.key.day) + "\t\t\t\tZahnarzt");
  r.text = "Zahnarzt 100%%";  // the text as the macros make it
  EXPECT_EQ(listLine(r, calendars, clock), " 3.\t 5.\t 1993\t\tZahnarzt 100%");
}

// Today is a Friday; Saturday and Sunday are off.
TEST_F(SelectionTest, AdvanceNoticeCountsDaysAndWorkingDaysUpTo100) {
  // advanceDays is the general notice in calendar days; the next two fields belong to the
  // appointment and say how its own notice is counted. Reaching the appointment by one of the two
  // is enough, but beyond 100 working days neither counts: 210 days are 30 weeks of 5, so 150, and
  // even a notice of 999 days adds nothing.
  struct Case { std::int16_t advanceDays; bool inWorkingDays; std::int16_t notice; int daysAhead; bool added; };
  const Case cases[] = {
      {3, false, 0, 3, true},     // Monday is 3 days ahead
      {2, false, 0, 3, false},
      {0, true, 1, 3, true},      // and 1 working day (Friday)
      {0, true, 0, 3, false},
      {0, false, 3, 3, true},
      {0, false, 2, 3, false},
      {0, true, 99, 210, false},  // 150 working days ahead: never looked at
      {999, false, 0, 210, false},
      {999, false, 0, 130, true}, // 93 working days: the global notice reaches it
      {-5, false, 0, 1, false},   // a negative global notice adds nothing by itself
      {0, false, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.daysAhead);
    // The data file and its index both go, so that a case does not find the appointment of the one
    // before.
    fs.remove("/N.TQ4");
    fs.remove("/N.TDX");
    ListEntry e = at(kFriday + c.daysAhead, "kommt");
    e.record.advanceInWorkingDays = c.inWorkingDays;
    e.record.advanceNotice = c.notice;
    fill("/N.TQ4", {e});
    auto list = listOf("/N.TQ4");
    ASSERT_TRUE(addAdvanceNotice(*list, c.advanceDays, false, calendars, clock));
    EXPECT_EQ(list->size(), c.added ? 1u : 0u);
  }
}

TEST_F(SelectionTest, AdvanceNoticeSkipsTheFilterAndPastAppointmentsComeLatestFirst) {
  fill("/A.TQ4", {at(kFriday - 9, "alt"), at(kFriday - 2, "neuer"), at(kFriday, "heute"), at(kFriday + 1, "morgen")});
  auto list = listOf("/A.TQ4");
  // No text in the file matches this filter, so whatever appears below was added without asking
  // it.
  list->setFilter("nichts", true);
  ASSERT_TRUE(addAdvanceNotice(*list, 1, true, calendars, clock));
  // "heute" belongs neither to the past nor to the days ahead, so it is missing; the selection for
  // today is what brings it.
  EXPECT_EQ(texts(*list), (std::vector<std::string>{"alt", "neuer", "morgen"}));
  bool ok = false;
  EXPECT_TRUE(hasPastAppointments(*list->file(), kFriday, ok));
  // The given day itself is not past: "alt" lies exactly on it, and nothing in the file is
  // earlier. The answer false is told apart from a failed read by ok.
  EXPECT_FALSE(hasPastAppointments(*list->file(), kFriday - 9, ok));
  EXPECT_TRUE(ok);
}

TEST_F(SelectionTest, TheWorkingDayCalendarIsAGregorianOne) {
  std::unique_ptr<CalendarSystem> holder;
  // A loaded Gregorian calendar is returned itself, without a copy, as the comparison of addresses
  // shows.
  EXPECT_EQ(&advanceNoticeCalendar(calendars, holder), calendars.mainCalendar());
  calendars.addCalendar(newDefinition("/J.VR3"_path, 'J', clock));
  // A Julian calendar added beside it does not change the choice.
  EXPECT_EQ(&advanceNoticeCalendar(calendars, holder), &calendars.at(0));
  CalendarList julianOnly;
  julianOnly.addCalendar(newDefinition("/J.VR3"_path, 'J', clock));
  // With no Gregorian calendar loaded a plain one is made and put into holder. The reference
  // points into it, so holder must live as long as the reference is used.
  const CalendarSystem& plain = advanceNoticeCalendar(julianOnly, holder);
  EXPECT_EQ(plain.typeLetter(), 'G');
  EXPECT_EQ(&plain, holder.get());
}

}  // namespace
}  // namespace q4
