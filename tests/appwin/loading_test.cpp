// The loading commands with their prompts and messages, the today list with alarms, advance
// notice, past appointments and the automatic transfer, new file names and rebuilding a list.
#include <gtest/gtest.h>

#include "appwin/loading.h"
#include "appwin/selection.h"
#include "appwin_fixture.h"
#include "recurrence/recurrence_rule.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::AppwinTest;
using testing::kFriday;

// Five appointments around the fixed today, at day offsets -3, 0, 0, +3 and +20. The tests'
// expected lists rely on these offsets and on the order within a day, where "heute frueh" at 8:00
// comes before "heute", which has no time.
class LoadingTest : public AppwinTest {
 protected:
  void SetUp() override {
    fill("/A.TQ4", {at(kFriday - 3, "vorbei"), at(kFriday, "heute frueh", 8, 0), at(kFriday, "heute"),
                    at(kFriday + 3, "Montag"), at(kFriday + 20, "spaeter")});
  }
};

TEST_F(LoadingTest, TodayListWithAlarmsNoticeAndThePastQuestion) {
  // Both rounds run on the same file and fixture, so the windows are emptied first to make
  // windows[0] the list of the current round. An answer left over in ui would fail the fixture's
  // destructor, so exactly one is queued per round.
  for (MessageAnswer past : {MessageAnswer::no, MessageAnswer::yes}) {
    windows.clear();
    ui.answer(past);
    EXPECT_TRUE(showToday(ctx, "/A.TQ4"_path, 3));
    ASSERT_EQ(windows.size(), 1u);
    const AppointmentList& list = *windows[0];
    // The hook overwrites alarmed on each call. In both rounds it gets the day's own appointments,
    // without the Monday inside the notice and without the past one, even when that is shown.
    EXPECT_EQ(alarmed, (std::vector<std::string>{"heute frueh", "heute"}));
    std::vector<std::string> expected = {"heute frueh", "heute", "Montag"};
    // Key order puts the past appointment at the front. The notice of 3 days just reaches "Montag"
    // at offset +3, while "spaeter" at +20 stays out.
    if (past == MessageAnswer::yes) expected.insert(expected.begin(), "vorbei");
    EXPECT_EQ(texts(list), expected);
    EXPECT_TRUE(list.isTodayList);
    EXPECT_EQ(list.advanceDays, 3);
    EXPECT_EQ(list.includesPast, past == MessageAnswer::yes);
    // The notice and the past lines do not widen the stored range, which still starts on today
    // itself.
    EXPECT_EQ(list.fromDate, kFriday);
    EXPECT_EQ(titles.back(), "/A.TQ4");
    EXPECT_EQ(ui.lastMessage()->text, kTextShowPast);
    EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  }
}

TEST_F(LoadingTest, AnEmptyTodayListOpensNothingAndSpeaksOnlyWhenAsked) {
  // Saturday has no appointment in the file, and a notice of 0 days adds none. The earlier ones
  // would be past by now, so askPast is switched off, as no answer to that question is queued.
  clock.set(kFriday + 1);
  ctx.askPast = false;
  EXPECT_FALSE(showToday(ctx, "/A.TQ4"_path, 0));
  EXPECT_TRUE(ui.shown().empty() || ui.messages().empty());
  // An empty path makes showToday ask for the file, and then the empty result is reported in a
  // message. With the path given, as above, it just returned false.
  ui.answerFile("/A.TQ4").answer(MessageAnswer::ok);
  EXPECT_FALSE(showToday(ctx, FilePath(), 0));
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{kTextNoAppointments117}));
  EXPECT_TRUE(windows.empty());
  EXPECT_TRUE(rig.store.openFiles.nodes().empty());  // the file was released
  // A cancelled file choice gives true without a window, so true does not mean that a list was
  // opened.
  ui.answerFile(std::nullopt);
  EXPECT_TRUE(showToday(ctx, FilePath(), 0));  // cancelled
}

TEST_F(LoadingTest, AMissingTodayFileIsOfferedForCreation) {
  ui.answer(MessageAnswer::no);
  EXPECT_FALSE(showToday(ctx, "/NEU.TQ4"_path, 0));
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{"Neue Datei /NEU.TQ4 anlegen?"}));
}

// A daily rule starting three days ago with 10 repetitions left is carried forward to today:
// offsets -3, -2, -1 and 0 give four records. The count travels with the newest one, 10 - 3 = 7,
// and the first record ends with 0.
TEST_F(LoadingTest, TheAutomaticTransferPlansUpToTodayFirst) {
  ListEntry daily = at(kFriday - 3, "taeglich", 9, 0);
  RecurrenceRule rule;
  rule.calendarLetter = 'G';
  rule.remainingCount = 10;
  rule.recurrenceKind = kRuleDays;
  rule.a = 1;
  // The rule is written into the record's bytes before fill copies the entry into the file.
  encodeRule(rule, daily.record.recurrence.data());
  fill("/R.TQ4", {daily});
  ctx.autoTransfer = true;
  ui.answer(MessageAnswer::no);  // no past appointments
  EXPECT_TRUE(showToday(ctx, "/R.TQ4"_path, 0));
  ASSERT_EQ(windows.size(), 1u);
  ASSERT_EQ(windows[0]->size(), 1u);
  const AppointmentRecord& r = windows[0]->at(0).record;
  EXPECT_EQ(r.key.day, kFriday);
  EXPECT_EQ(decodeRule(r.recurrence.data()).remainingCount, 7);  // three of ten used
  auto all = listOf("/R.TQ4");
  ASSERT_TRUE(selectAppointments(*all, 0, kLastDay));
  ASSERT_EQ(all->size(), 4u);
  EXPECT_EQ(decodeRule(all->at(0).record.recurrence.data()).remainingCount, 0);
}

TEST_F(LoadingTest, LoadingCommandsAskTheirPromptsAndRefuseEmptyResults) {
  std::vector<std::string> captions;
  std::optional<std::int32_t> answerDate;
  // The lambda holds answerDate by reference, so each case can set its own date without a new
  // hook.
  ctx.askDate = [&](const std::string& caption) {
    captions.push_back(caption);
    return answerDate;
  };
  struct Case { void (*command)(LoadingContext&); std::int32_t date; std::vector<std::string> texts; };
  const Case cases[] = {
      {loadDate, kFriday, {"heute frueh", "heute"}},
      {loadFrom, kFriday + 3, {"Montag", "spaeter"}},
      {loadUntil, kFriday - 3, {"vorbei"}},
      {loadUntil, kFriday - 4, {}},  // before the first appointment
  };
  for (const Case& c : cases) {
    windows.clear();
    answerDate = c.date;
    ui.answerFile("/A.TQ4");
    // The message appears just for the empty result, and an unused answer would fail the fixture's
    // destructor.
    if (c.texts.empty()) ui.answer(MessageAnswer::ok);
    c.command(ctx);
    if (c.texts.empty()) {
      EXPECT_TRUE(windows.empty());
      EXPECT_EQ(ui.lastMessage()->text, kTextNoAppointments117);
    } else {
      ASSERT_EQ(windows.size(), 1u);
      EXPECT_EQ(texts(*windows[0]), c.texts);
    }
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Datum eingeben:", "Startdatum eingeben", "Enddatum eingeben",
                                                "Enddatum eingeben"}));
  // A cancelled prompt releases the file.
  windows.clear();
  // Without a value the hook acts as a cancelled prompt. The file has been opened by then, so it
  // must be let go again.
  answerDate.reset();
  ui.answerFile("/A.TQ4");
  loadDate(ctx);
  EXPECT_TRUE(windows.empty());
  EXPECT_TRUE(rig.store.openFiles.nodes().empty());
  // A file that is not there.
  ui.answerFile("/WEG.TQ4").answer(MessageAnswer::ok);
  loadFrom(ctx);
  EXPECT_EQ(ui.lastMessage()->text, "Datei /WEG.TQ4 nicht gefunden!");
}

TEST_F(LoadingTest, PeriodAndTextLoading) {
  // The period comes with its ends reversed and still selects offsets -3 to +3, both ends
  // included.
  ctx.askPeriod = [] { return std::make_pair(kFriday + 3, kFriday - 3); };
  ui.answerFile("/A.TQ4");
  loadPeriod(ctx);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(texts(*windows[0]), (std::vector<std::string>{"vorbei", "heute frueh", "heute", "Montag"}));

  windows.clear();
  ui.answerFile("/A.TQ4").answerDialogAs<TextSearchDialog>([](TextSearchDialog& d) {
    d.text = "HEUTE";
    d.caseSensitive = true;
    return kDialogOk;
  });
  ui.answer(MessageAnswer::ok);
  loadText(ctx);
  EXPECT_TRUE(windows.empty());  // case respected: nothing

  // The same text with the case setting left alone finds both entries. "heute frueh" shows that
  // the search text need not be the whole appointment text.
  ui.answerFile("/A.TQ4").answerDialogAs<TextSearchDialog>([](TextSearchDialog& d) {
    d.text = "HEUTE";
    return kDialogOk;
  });
  loadText(ctx);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(texts(*windows[0]), (std::vector<std::string>{"heute frueh", "heute"}));
  // The list keeps the search with the opposite sense to the dialog's caseSensitive.
  EXPECT_TRUE(windows[0]->ignoreCase);
  EXPECT_EQ(windows[0]->searchText, "HEUTE");

  ui.answerFile("/A.TQ4").answerDialogAs<TextSearchDialog>([](TextSearchDialog&) { return kDialogOk; });
  loadText(ctx);  // an empty text cancels
  EXPECT_EQ(windows.size(), 1u);
}

TEST_F(LoadingTest, LoadWholeOpensAWindowEvenWhenEmpty) {
  loadWhole(ctx, "/A.TQ4"_path);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->size(), 5u);
  ui.answerFile("/LEER.TQ4").answer(MessageAnswer::yes);  // "Neue Datei anlegen?"
  loadWhole(ctx, FilePath());
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_TRUE(windows[1]->empty());
  EXPECT_EQ(titles[1], "/LEER.TQ4");
}

TEST_F(LoadingTest, NewFileTakesTheFirstNameNeitherOpenNorOnDisk) {
  newFile(ctx);
  ASSERT_EQ(titles, (std::vector<std::string>{"/NEU0000.TQ4"}));
  fs.putFile("/NEU0001.TQ4", "x");
  newFile(ctx);
  EXPECT_EQ(titles.back(), "/NEU0002.TQ4");
  // The open end lets the new list take in appointments of later dates.
  EXPECT_EQ(windows.back()->toDate, kLastDay);
}

// Today is offset 17, so the notice of 3 days reaches "spaeter" at 20. "Montag" at 3 lies after
// the stored day and before the new today, so it appears just when past appointments are included.
TEST_F(LoadingTest, ARestoredTodayListKeepsItsDayAndCountsNoticeFromTheNewToday) {
  auto list = listOf("/A.TQ4");
  list->fromDate = list->toDate = kFriday;
  list->isTodayList = true;
  list->advanceDays = 3;
  clock.set(kFriday + 17);  // Monday two weeks on: "spaeter" is 3 days ahead
  ASSERT_TRUE(reloadList(*list, calendars, clock));
  EXPECT_EQ(texts(*list), (std::vector<std::string>{"heute frueh", "heute", "spaeter"}));
  list->includesPast = true;
  ASSERT_TRUE(reloadList(*list, calendars, clock));
  // The stored day is in the past now, and comes only once.
  EXPECT_EQ(texts(*list), (std::vector<std::string>{"vorbei", "heute frueh", "heute", "Montag", "spaeter"}));
}

}  // namespace
}  // namespace q4

#include "appwin/list_settings.h"

namespace q4 {
namespace {

TEST_F(LoadingTest, ListSettingsGoToTheDesktopAndComeBack) {
  ListSettings s;
  s.limit = 1000;
  s.growth = 20;
  s.searchText = "Mei#er";
  s.fromDate = s.toDate = kFriday;
  s.ignoreCase = false;
  s.isTodayList = true;
  s.advanceDays = -3;
  s.includesPast = true;
  s.fileName = "/A.TQ4"_path;
  // The leading byte shows that writing appends and that reading starts at the given position.
  std::string bytes = "x";
  writeListSettings(s, bytes);
  // Each 7 is a length byte and six characters, for "Mei#er" and "/A.TQ4". The total is 33 bytes.
  EXPECT_EQ(bytes.size(), 1u + 2 + 2 + 1 + 7 + 4 + 4 + 1 + 1 + 2 + 1 + 7);
  // Numbers are stored low byte first: 1000 is E8 03 and 20 is 14 00. The length 6 is passed
  // explicitly because the literal contains a zero byte, at which the string would otherwise end.
  EXPECT_EQ(bytes.substr(1, 6), std::string("\xE8\x03\x14\x00\x01\x06", 6));
  std::size_t pos = 1;
  ListSettings back;
  ASSERT_TRUE(readListSettings(bytes, pos, back));
  EXPECT_EQ(back, s);
  EXPECT_EQ(pos, bytes.size());
  pos = 1;
  // With the last byte missing the reading fails and leaves the position where it was.
  EXPECT_FALSE(readListSettings(bytes.substr(0, bytes.size() - 1), pos, back));
  EXPECT_EQ(pos, 1u);

  // Restored two weeks on: the stored day, and the notice counted from the new today.
  ListSettings today;
  today.fromDate = today.toDate = kFriday;
  today.isTodayList = true;
  today.advanceDays = 3;
  today.fileName = "/A.TQ4"_path;
  clock.set(kFriday + 17);
  auto list = restoreList(rig.store, today, calendars, clock);
  ASSERT_TRUE(list);
  EXPECT_EQ(texts(*list), (std::vector<std::string>{"heute frueh", "heute", "spaeter"}));
  // Rebuilding for a later today leaves the settings as they were stored, so they can be written
  // out again unchanged.
  EXPECT_EQ(settingsOf(*list), today);

  // A file whose records cannot be read any more, the reading given up: no list rather than
  // a part of the file shown as if it were all.
  ASSERT_TRUE(ensureOpen(*list->file()));
  testing::Fault f = testing::failAt(1, testing::FsOp::read, 162, true);
  f.pathContains = ".TQ4";
  fs.addFault(f);
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(restoreList(rig.store, today, calendars, clock));
  // The fault must be gone before the next case, which expects the message about a missing file.
  fs.clearFaults();

  // A file that is gone by now is named and not created anew.
  today.fileName = "/WEG.TQ4"_path;
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(restoreList(rig.store, today, calendars, clock));
  EXPECT_EQ(ui.messages().back(), "Datei /WEG.TQ4 nicht gefunden!");
  EXPECT_FALSE(fs.exists("/WEG.TQ4"));
}

}  // namespace
}  // namespace q4
