// The alarm hand-over: which of today's entries go to the alarm program, the 260-byte
// records byte by byte, and the conversation with the alarm program (found, started, refusing)
// over a scripted channel.
#include <gtest/gtest.h>

#include "appwin/alarms.h"
#include "appwin/loading.h"
#include "appwin_fixture.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::AppwinTest;
using testing::kFriday;

// An alarm program that does what the test says and logs what it was asked.
class ScriptedChannel : public AlarmChannel {
 public:
  // What findListener answers. startProgram turns it to true when both flags below are set, so the
  // second "find" in a log can succeed where the first one failed.
  bool running = true;
  bool startWorks = true;      // startProgram succeeds
  bool startBringsIt = true;   // and the program then listens
  // In these tests 1 is the answer that gets the records sent; 0, 2 and no answer at all end as
  // notReady.
  std::optional<std::uint32_t> readyAnswer = 1;

  // The tests compare the log as a whole, so an extra, missing or reordered call fails them.
  std::vector<std::string> log;
  std::string startedPath;
  // The bytes of the latest sendRecords. They stay when nothing new is sent, so a test that hands
  // over twice must empty the block to tell the second result from the first.
  std::vector<std::uint8_t> block;

  bool findListener() override {
    log.push_back("find");
    return running;
  }
  bool startProgram(const FilePath& path) override {
    log.push_back("start");
    startedPath = path.native();
    if (startWorks && startBringsIt) running = true;
    return startWorks;
  }
  void yieldToOthers() override { log.push_back("yield"); }
  std::optional<std::uint32_t> askReady() override {
    log.push_back("ready?");
    return readyAnswer;
  }
  void sendRecords(const std::vector<std::uint8_t>& b) override {
    log.push_back("take");
    block = b;
  }
  void sendComplete() override { log.push_back("complete"); }

  // Reads the block back with the decoder that AlarmRecordTest checks against literal bytes; the
  // other tests lean on that check.
  std::vector<AlarmRecord> records() const { return decodeAlarmRecords(block.data(), block.size()); }
};

using Log = std::vector<std::string>;

class AlarmsTest : public AppwinTest {
 protected:
  ListEntry alarm(int hour, int minute, std::uint8_t flags, const std::string& text,
                  std::int32_t day = kFriday) {
    ListEntry e = at(day, text, hour, minute);
    e.record.alarmFlags = flags;
    return e;
  }
  // Copies the entries into a list through insert, so the list's order and not the order of the
  // argument decides that of the records.
  AlarmHandOverResult handOver(const std::vector<ListEntry>& entries) {
    AppointmentList list(nullptr);
    for (const ListEntry& e : entries) list.insert(std::make_unique<ListEntry>(e));
    return handOverAlarms(alarms, list);
  }

  ScriptedChannel channel;
  // The context works on the member channel itself. A test can therefore assign a fresh
  // ScriptedChannel to it without building the context again.
  AlarmContext alarms{ui, clock, calendars, channel, FilePath::fromNative("/opt/q4/")};
};

TEST(AlarmRecordTest, LayoutByteByByteAndBack) {
  std::vector<AlarmRecord> records = {{kAlarmWakeUp, 9, 5, "Zahnarzt"},
                                      {kAlarmWakeUp | kAlarmRunProgram, 23, 59, std::string(300, 'x')}};
  std::vector<std::uint8_t> b = encodeAlarmRecords(records);
  ASSERT_EQ(b.size(), 2 * kAlarmRecordSize);
  // Five leading bytes (last mark, flags, hour, minute, text length) and up to 255 bytes of text
  // make up the 260 of a record.
  EXPECT_EQ(b[0], 0);  // not the last
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 9);
  EXPECT_EQ(b[3], 5);
  EXPECT_EQ(b[4], 8);
  EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 13), "Zahnarzt");
  // The eight letters of "Zahnarzt" fill the bytes 5 to 12; the rest of the record must be zero.
  for (std::size_t i = 13; i < kAlarmRecordSize; ++i) ASSERT_EQ(b[i], 0) << i;
  const std::uint8_t* second = b.data() + kAlarmRecordSize;
  EXPECT_EQ(second[0], 1);  // the last
  EXPECT_EQ(second[1], 3);
  EXPECT_EQ(second[2], 23);
  EXPECT_EQ(second[3], 59);
  EXPECT_EQ(second[4], 255);  // the text is cut to what the length byte can say

  // The 45 characters cut from the 300 are lost, so the expected text is shortened before the
  // round trip is compared.
  records[1].text.resize(255);
  EXPECT_EQ(decodeAlarmRecords(b.data(), b.size()), records);
  // Reading ends at the record marked last, whatever follows, and ignores a torn tail.
  b.resize(b.size() + kAlarmRecordSize + 7, 0xEE);
  EXPECT_EQ(decodeAlarmRecords(b.data(), b.size()), records);
  // 360 bytes are one whole record, not marked last, and 100 bytes of the second. The incomplete
  // one is dropped.
  EXPECT_EQ(decodeAlarmRecords(b.data(), kAlarmRecordSize + 100).size(), 1u);
}

TEST_F(AlarmsTest, OnlyFlaggedTimedEntriesStrictlyAheadOfNowGoInListOrder) {
  // At 10:00:30 the entry of 10:00 is out and that of 10:01 is in, though it is just 30 seconds
  // ahead: whole minutes are compared.
  clock.set(kFriday, {10, 0, 30});
  // Two of the eight entries go. The other six fail on one point apiece: the current minute, a
  // past minute, no flag, no time, another day, an hour out of range.
  EXPECT_EQ(handOver({alarm(10, 0, kAlarmWakeUp, "genau jetzt"),
                      alarm(10, 1, kAlarmWakeUp, "eine Minute spaeter"),
                      alarm(9, 59, kAlarmWakeUp, "vorbei"),
                      alarm(11, 0, 0, "ohne Wecken"),
                      alarm(kNoTime, kNoTime, kAlarmWakeUp, "ohne Zeit"),
                      alarm(12, 0, kAlarmRunProgram, "/bin/true"),
                      alarm(11, 0, kAlarmWakeUp, "morgen", kFriday + 1),
                      alarm(30, 0, kAlarmWakeUp, "kaputte Stunde")}),
            AlarmHandOverResult::handedOver);
  EXPECT_EQ(channel.records(), (std::vector<AlarmRecord>{{kAlarmWakeUp, 10, 1, "eine Minute spaeter"},
                                                         {kAlarmRunProgram, 12, 0, "/bin/true"}}));
  EXPECT_EQ(channel.log, (Log{"find", "ready?", "take", "complete"}));  // running: not started again

  // An hour ahead counts even with a smaller minute.
  clock.set(kFriday, {10, 30});
  channel.log.clear();
  EXPECT_EQ(handOver({alarm(11, 0, kAlarmWakeUp, "elf"), alarm(10, 30, kAlarmWakeUp, "jetzt")}),
            AlarmHandOverResult::handedOver);
  EXPECT_EQ(channel.records(), (std::vector<AlarmRecord>{{kAlarmWakeUp, 11, 0, "elf"}}));
}

TEST_F(AlarmsTest, NothingDueLeavesTheAlarmProgramAlone) {
  clock.set(kFriday, {18, 0});
  EXPECT_EQ(handOver({alarm(17, 0, kAlarmWakeUp, "vorbei"), alarm(19, 0, 0, "ohne")}),
            AlarmHandOverResult::nothingDue);
  // Not even "find" is logged: the due entries are known before the channel is touched.
  EXPECT_TRUE(channel.log.empty());
}

TEST_F(AlarmsTest, TextsGoWithTheirMacrosExpanded) {
  clock.set(kFriday, {8, 0});
  ListEntry e = alarm(9, 15, kAlarmWakeUp, "%ZEIT bis %ZEIT2: 100%%");
  // The end time comes from the start and this duration: 9:15 plus 45 minutes gives 10:00.
  e.record.duration = 45;
  handOver({e});
  ASSERT_EQ(channel.records().size(), 1u);
  EXPECT_EQ(channel.records()[0].text, "09:15 bis 10:00: 100%");
}

TEST_F(AlarmsTest, ANotRunningAlarmProgramIsStartedFromTheProgramDirectory) {
  channel.running = false;
  clock.set(kFriday, {8, 0});
  EXPECT_EQ(handOver({alarm(9, 0, kAlarmWakeUp, "neun")}), AlarmHandOverResult::handedOver);
  EXPECT_EQ(channel.startedPath, "/opt/q4/buzo");
  // The first search fails, the start succeeds, and a second search must find the program before
  // it is asked whether it is ready.
  EXPECT_EQ(channel.log, (Log{"find", "start", "find", "ready?", "take", "complete"}));
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(AlarmsTest, NotStartedOrNotReadyShowsMessage188AndHandsNothingOver) {
  struct Case {
    const char* name;
    bool running, startWorks, startBringsIt;
    std::optional<std::uint32_t> ready;
    AlarmHandOverResult result;
    Log log;
  };
  // After a failed start there is no second search. Both notStarted cases end with a yield, the
  // notReady ones do not, and in no case is "take" reached.
  const Case cases[] = {
      {"cannot be started", false, false, false, 1, AlarmHandOverResult::notStarted,
       {"find", "start", "yield"}},
      {"started but never listens", false, true, false, 1, AlarmHandOverResult::notStarted,
       {"find", "start", "find", "yield"}},
      {"answers not ready", true, true, true, 0, AlarmHandOverResult::notReady, {"find", "ready?"}},
      {"answers something else", true, true, true, 2, AlarmHandOverResult::notReady, {"find", "ready?"}},
      {"gone before asked", true, true, true, std::nullopt, AlarmHandOverResult::notReady,
       {"find", "ready?"}},
  };
  clock.set(kFriday, {8, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log and the running flag of the previous case would otherwise carry over into this one.
    channel = ScriptedChannel{};
    channel.running = c.running;
    channel.startWorks = c.startWorks;
    channel.startBringsIt = c.startBringsIt;
    channel.readyAnswer = c.ready;
    ui.clear();
    ui.answer(MessageAnswer::ok);
    EXPECT_EQ(handOver({alarm(9, 0, kAlarmWakeUp, "neun")}), c.result);
    EXPECT_EQ(channel.log, c.log);
    ASSERT_EQ(ui.messages(), (Log{kTextAlarmProgramNotStarted188}));
    EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
    EXPECT_EQ(ui.lastMessage()->caption, "");
  }
}

TEST_F(AlarmsTest, TodayListsHandOverTodaysAlarmsButNotThoseOfTheAdvanceNotice) {
  ListEntry tomorrow = alarm(11, 0, kAlarmWakeUp, "morgen", kFriday + 1);
  // This notice brings tomorrow's appointment into today's window, where it must be shown without
  // its alarm being handed over.
  tomorrow.record.advanceNotice = 5;
  fill("/W.TQ4", {alarm(11, 0, kAlarmWakeUp, "heute"), tomorrow});
  clock.set(kFriday, {10, 0});
  ctx.askPast = false;
  ctx.handOverAlarms = [this](const AppointmentList& list) { handOverAlarms(alarms, list); };
  ASSERT_TRUE(showToday(ctx, "/W.TQ4"_path, 0));
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(texts(*windows[0]), (Log{"heute", "morgen"}));
  EXPECT_EQ(channel.records(), (std::vector<AlarmRecord>{{kAlarmWakeUp, 11, 0, "heute"}}));

  // A list that already holds the advance notice still gives tomorrow's alarm no chance today.
  channel.block.clear();
  // This list holds both entries and tomorrow's 11:00 is later than 10:00 by the clock, so it is
  // the check of the day in handOverAlarms that keeps "morgen" out.
  handOverAlarms(alarms, *windows[0]);
  EXPECT_EQ(channel.records(), (std::vector<AlarmRecord>{{kAlarmWakeUp, 11, 0, "heute"}}));
}

}  // namespace
}  // namespace q4
