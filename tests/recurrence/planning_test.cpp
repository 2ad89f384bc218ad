// Planning rules into appointments through placement, in the interactive and the start-up
// mode, the planning commands, the preview and the clearing of rules.
#include <gtest/gtest.h>

#include "../appointments/store_fixture.h"
#include "appointments/identities.h"
#include "appointments/placement_dialogs.h"
#include "appointments/placement_index.h"
#include "recurrence/planning.h"
#include "rule_test_calendars.h"

namespace q4 {
namespace {

using testing::greg;
using testing::testRule;

// Each test works on a fresh appointment file in a fake file system, with dialogs and messages
// answered from a script. add stores an appointment, planFile or a related call plans it, and plan
// reads the whole file back for comparison.
class PlanningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calendars.addCalendar(testing::germanDefinition(clock));
    file = openAppointmentFile(rig.store, FilePath::fromNative("/P.TQ4"), false);
    ASSERT_NE(file, nullptr);
  }
  void TearDown() override {
    releaseAppointmentFile(file);
    // Answers left over mean that an expected dialog or message never came, which fails the test
    // even if the plan is right.
    EXPECT_TRUE(ui.exhausted());
  }
  std::int32_t add(DayNumber day, const RecurrenceRule& rule, const std::string& text = "Termin", int hour = 9) {
    ListEntry e = testing::makeEntry(day, hour, 0, text);
    // plan checks these two values on every record, so each occurrence created must have taken
    // them over from its source. Appointments stored by other means have to set them too.
    e.record.priority = 4;
    e.record.noteNumber = 12;
    encodeRule(rule, e.record.recurrence.data());
    e.state = kEntryChanged;
    EXPECT_TRUE(saveEntry(e, *file));
    // Saving fills in the record number, by which tests find the appointment again.
    return e.recordNumber;
  }
  // "day-offset:count" of every appointment in key order, days counted from today.
  std::vector<std::string> plan() {
    // An entry such as "7:0" is an appointment a week from today with no repetitions left; -1
    // after the colon means unlimited.
    std::vector<std::string> out;
    for (const auto& [number, r] : testing::recordsInIndexOrder(*file)) {
      EXPECT_EQ(r.priority, 4);
      EXPECT_EQ(r.noteNumber, 12);
      out.push_back(std::to_string(r.key.day - today) + ":" +
                    std::to_string(decodeRule(r.recurrence.data()).remainingCount));
    }
    return out;
  }
  // Built anew for each call because it refers to the open file, which one test closes and
  // replaces.
  PlanningTarget target() { return {PlacementTarget{*file, calendars.mainCalendar(), {}}, calendars}; }
  // Stands in for the date prompt: it notes the caption it was asked with and always answers with
  // the given limit.
  PlanningDateInput until(DayNumber limit) {
    return [this, limit](const std::string& caption) {
      asked.push_back(caption);
      return std::optional<DayNumber>(limit);
    };
  }

  const DayNumber today = greg(5, 6, 2024);  // a Wednesday
  // Members are initialised in the order of declaration, so today must precede the clock, and the
  // file system and the script must precede the rig that uses them.
  FixedClock clock{today};
  testing::FakeFileSystem fs;
  testing::ScriptedUi ui;
  testing::StoreRig rig{fs, ui};
  CalendarList calendars;
  AppointmentFile* file = nullptr;
  std::vector<std::string> asked;
};

TEST_F(PlanningTest, AWeeklyRuleWithCountThreeStopsWhenTheCountIsUsedUp) {
  add(today, testRule(kRuleWeekly, 1, 2, 0, 0, 3));  // every week on Wednesday
  planFile(target(), until(today + 35));
  EXPECT_EQ(asked, (std::vector<std::string>{"\xDC" "bertragen bis wann?"}));
  // The limit would allow 28 and 35 days as well, but the count of 3 ends the series after three
  // new appointments. The source gives its count away and ends with 0.
  EXPECT_EQ(plan(), (std::vector<std::string>{"0:0", "7:0", "14:0", "21:0"}));
}

TEST_F(PlanningTest, TheAppointmentWhoseRuleMovesOnGoesOutAsANewerVersion) {
  std::int32_t n = add(today, testRule(kRuleWeekly, 1, 2, 0, 0, 3));
  AppointmentRecord r;
  // The identity is stored under the number and the content of the record, so the record must be
  // read before it is set.
  ASSERT_TRUE(readRecord(*file, n, r));
  IdentityTable table;
  Identity id;
  id.uid = "plan@example.org";
  table.set(n, r, id);
  ASSERT_TRUE(table.save(rig.store.files(), file->dataName));
  planFile(target(), until(today + 35));
  ASSERT_TRUE(table.load(rig.store.files(), file->dataName));
  // Planning has rewritten the record, so it is read again; the lookup must find the identity with
  // the new content. The uid stays and only the sequence moves on.
  ASSERT_TRUE(readRecord(*file, n, r));
  const Identity* planned = table.ofRecord(n, r);
  ASSERT_TRUE(planned);
  EXPECT_EQ(planned->uid, "plan@example.org");
  EXPECT_EQ(planned->sequence, 1);
  EXPECT_EQ(planned->lastModified.size(), 16u);
}

TEST_F(PlanningTest, AnUnlimitedDailyRuleCarriesItsCountToTheLastOne) {
  std::int32_t n = add(today, testRule(kRuleDays, 1));
  ListEntry e;
  e.recordNumber = n;
  readRecord(*file, n, e.record);
  planEntries({&e}, target(), until(today + 2));
  // The live rule sits on the latest appointment alone, so planning again continues from there and
  // does not repeat earlier days.
  EXPECT_EQ(plan(), (std::vector<std::string>{"0:0", "1:0", "2:-1"}));
}

TEST_F(PlanningTest, ANextOccurrenceAfterTheLimitChangesNothing) {
  add(today, testRule(kRuleWeekly, 1, 2, 0, 0, 5));
  // The next Wednesday is 7 days away, one more than the limit, so the source keeps its full
  // count.
  planFile(target(), until(today + 6));
  EXPECT_EQ(plan(), (std::vector<std::string>{"0:5"}));
}

TEST_F(PlanningTest, TheStartUpModeCreatesTheDaysUpToAndIncludingToday) {
  std::int32_t n = add(today - 3, testRule(kRuleDays, 1, 0, 0, 0, 10));
  EXPECT_EQ(planAppointments({n}, target(), today, true), 0);
  // Three days are created and use up 3 of the 10 repetitions; today's appointment carries the
  // other 7.
  EXPECT_EQ(plan(), (std::vector<std::string>{"-3:0", "-2:0", "-1:0", "0:7"}));
}

TEST_F(PlanningTest, ASkippedOccurrenceDoesNotUseUpTheCount) {
  add(today, testRule(kRuleDays, 1, 0, 0, 0, 2));
  add(today + 1, RecurrenceRule{}, "besetzt");
  // Day 1 is occupied at the same hour, which brings up the collision dialog, and this answer
  // skips the occurrence. The two repetitions then fall on days 2 and 3; the entry "1:0" is the
  // appointment in the way.
  ui.answerDialogAs<CollisionDialog>([](CollisionDialog&) { return kDialogOk; });  // "Übergehen"
  planFile(target(), until(today + 10));
  EXPECT_EQ(plan(), (std::vector<std::string>{"0:0", "1:0", "2:0", "3:0"}));
}

TEST_F(PlanningTest, ARunEndingBeforeTheLastOccurrenceLeavesTheRestOnTheLatestOneCreated) {
  // A daily rule from today, an appointment in the way on day `taken`, its collision answered.
  struct Case {
    std::int16_t count;
    int taken;
    DayNumber limit;
    int button;  // O&k skips the occurrence, Abbruch cancels the run
    std::vector<std::string> want;
  };
  // In the first row day 1 was created and took the remaining 4 of 5 with it before the collision
  // on day 2 stopped the run. In the last row the limit is day 2 itself, so the unlimited rule has
  // to go back to day 1.
  const Case cases[] = {
      {5, 2, 10, kDialogCancel, {"0:0", "1:4", "2:0"}},  // the run stops; day 2 is offered again
      {5, 1, 10, kDialogCancel, {"0:5", "1:0"}},         // nothing created: the source keeps all
      {-1, 2, 2, kDialogOk, {"0:0", "1:-1", "2:0"}},     // the skipped one was to carry the rule
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want.front() + " " + c.want[1]);
    // Each row starts with an empty file: the old one is released before both of its files are
    // removed, then a new one is opened under the same name.
    releaseAppointmentFile(file);
    fs.remove("/P.TQ4");
    fs.remove("/P.TDX");
    file = openAppointmentFile(rig.store, FilePath::fromNative("/P.TQ4"), false);
    ASSERT_NE(file, nullptr);
    add(today, testRule(kRuleDays, 1, 0, 0, 0, c.count));
    add(today + c.taken, RecurrenceRule{}, "besetzt");
    ui.answerDialogAs<CollisionDialog>([&](CollisionDialog&) { return c.button; });
    planFile(target(), until(today + c.limit));
    EXPECT_EQ(plan(), c.want);
  }
}

TEST_F(PlanningTest, AnOccurrenceWrittenBeforeItsMovesWereRefusedUsesUpTheCount) {
  // The grid runs from 08:00 to 12:00 in hourly steps, which leaves later slots for the
  // appointment that is to give way.
  file->settings.gridStart = gridTime(8, 0);
  file->settings.gridEnd = gridTime(12, 0);
  file->settings.gridStep = 60;
  file->settings.moveLaterFirst = 1;
  add(today, testRule(kRuleDays, 1, 0, 0, 0, 3));
  ListEntry movable = testing::makeEntry(today + 1, 9, 0, "weicht");
  // Set by hand because this entry bypasses add, and plan expects the same values on every record.
  movable.record.priority = 4;
  movable.record.noteNumber = 12;
  movable.record.moveAllowed = 1;
  ASSERT_TRUE(saveEntry(movable, *file));
  // The new appointment takes 09:00, the confirmation to move the other one on is refused.
  ui.answerDialogAs<ConfirmMoveDialog>([](ConfirmMoveDialog&) { return ConfirmMoveDialog::kIgnore; });
  planFile(target(), until(today + 2));
  // Both appointments of day 1 are present, the new one and the one that was not moved. Two of the
  // three repetitions are used by days 1 and 2, and day 2 carries the last.
  EXPECT_EQ(plan(), (std::vector<std::string>{"0:0", "1:0", "1:0", "2:1"}));
}

TEST_F(PlanningTest, NothingToPlanAndARuleRunningOutOfTheCalendar) {
  add(today, RecurrenceRule{});
  ui.answer(MessageAnswer::ok);
  planFile(target(), until(today + 10));
  EXPECT_EQ(ui.lastMessage()->text, kTextNothingToPlan161);
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");

  // 31 December 2399 is the calendar's last day, so the daily rule has no next date. That brings a
  // different message from the one for a file without rules.
  add(greg(31, 12, 2399), testRule(kRuleDays, 1), "am Ende");
  ui.answer(MessageAnswer::ok);
  planFile(target(), until(greg(31, 12, 2399)));
  EXPECT_EQ(ui.lastMessage()->text, kTextPeriodInvalid67);
}

TEST_F(PlanningTest, TheFileCommandLeavesOutUntimedAppointmentsOfTheLimitDate) {
  std::vector<std::int32_t> numbers;
  std::int32_t timed = add(today, testRule(kRuleDays, 1), "mit Zeit", 9);
  add(today, testRule(kRuleDays, 1), "ohne Zeit", kNoTime);
  add(today - 1, RecurrenceRule{}, "ohne Regel");
  ASSERT_TRUE(collectLiveRules(*file, lastKeyOfDay(today), numbers));
  // The limit is a key and not just a day: the untimed appointment has the same rule and date as
  // the timed one but is not within it. Yesterday's is within the limit but has no rule.
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{timed}));
}

TEST_F(PlanningTest, ThePreviewOfA29FebruaryRuleFallsOn28FebruaryInCommonYears) {
  std::optional<std::string> text = previewText(testRule(kRuleYearly, 29, 2, 1), greg(29, 2, 2024), calendars);
  ASSERT_TRUE(text);
  // Each line takes 17 characters including the carriage return, so 51 cover three years. In 2028
  // the rule is back on the 29th, so the earlier 28ths must not have replaced the day in the rule.
  EXPECT_EQ(text->substr(0, 51), "Fr., 28. 2. 2025\rSa., 28. 2. 2026\rSo., 28. 2. 2027\r");
  EXPECT_NE(text->find("Di., 29. 2. 2028\r"), std::string::npos);
  EXPECT_EQ(std::count(text->begin(), text->end(), '\r'), 10);

  std::optional<std::string> newYear = previewText(testRule(kRuleYearly, 1, 1, 1), greg(1, 1, 2024), calendars);
  ASSERT_TRUE(newYear);
  // A single-digit day is padded with a blank, and a holiday's name follows in parentheses. The
  // final D begins the next line, Thursday ("Do.") in 2026.
  EXPECT_EQ(newYear->substr(0, 28), "Mi.,  1. 1. 2025 (Neujahr)\rD");
}

TEST_F(PlanningTest, ThePreviewDialogAndARecordWithoutRule) {
  AppointmentRecord r;
  r.key = {today, 9, 0, 6};
  // Without a rule a message appears in place of the preview dialog, so one plain answer is queued
  // first.
  ui.answer(MessageAnswer::ok);
  showPreview(ui, r, calendars);
  EXPECT_EQ(ui.lastMessage()->text, kTextNoRule156);
  encodeRule(testRule(kRuleDays, 1), r.recurrence.data());
  std::string shown;
  ui.answerDialogAs<PreviewDialog>([&](PreviewDialog& d) { shown = d.text; return kDialogOk; });
  showPreview(ui, r, calendars);
  // The preview begins with the day after the appointment, 6 June, and not with the appointment
  // itself.
  EXPECT_EQ(shown.substr(0, 17), "Do.,  6. 6. 2024\r");
}

// A window of two appointments, the second selected, for "&Löschen".
class TwoRules : public RuleTargetWindow {
 public:
  std::vector<RecurrenceRule> rules{testRule(kRuleDays, 1), testRule(kRuleWeekly, 1, 2)};
  std::optional<RecurrenceRule> focusedRule() const override { return rules[1]; }
  std::vector<int> ruleTargets() const override { return {1}; }
  RecurrenceRule ruleOf(int target) const override { return rules[static_cast<std::size_t>(target)]; }
  // Writes the rule back into the list, where the test can see which target was changed.
  bool storeRule(int target, const RecurrenceRule& rule) override {
    rules[static_cast<std::size_t>(target)] = rule;
    return true;
  }
};

TEST_F(PlanningTest, ClearingTakesTheRulesOfTheSelectedAppointments) {
  TwoRules window;
  EXPECT_TRUE(clearRules(window, calendars));
  // The first appointment is not among the targets and must keep its daily rule.
  EXPECT_EQ(window.rules[0].recurrenceKind, kRuleDays);
  EXPECT_EQ(window.rules[1].recurrenceKind, kRuleNone);
  EXPECT_FALSE(isRuleLive(window.rules[1]));
}

}  // namespace
}  // namespace q4
