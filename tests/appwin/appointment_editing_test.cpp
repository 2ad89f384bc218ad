// The editing commands: parseTime, dialog 105 for new and changed appointments with its checks,
// moving and copying to another date, priorities, the time-grid settings and note numbers.
#include <gtest/gtest.h>

#include "appwin/appointment_editing.h"
#include "appointment_window_fixture.h"
#include "recurrence/calendar_for_rule.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

using testing::AppointmentWindowTest;
using testing::kFriday;

// A colon, a dot or a blank may separate hour and minute, and the hour may have one digit. An
// empty text is valid and means no time, which differs from the missing result for a text that
// cannot be read.
TEST(ParseTime, Table) {
  struct Case {
    const char* text;
    // The loop below takes a negative hour as the mark for invalid, so the row with the empty text
    // relies on kNoTime not being negative.
    int hour, minute;  // -1: invalid
  } cases[] = {{"9:30", 9, 30}, {"09.30", 9, 30}, {"9 30", 9, 30}, {"23:59", 23, 59}, {"", kNoTime, kNoTime},
               {"930", -1, 0},  {"9", -1, 0},     {"24:00", -1, 0}, {"9:60", -1, 0},  {"a:30", -1, 0}};
  for (const Case& c : cases) {
    auto t = parseTime(c.text);
    if (c.hour < 0) {
      EXPECT_FALSE(t) << c.text;
    } else {
      ASSERT_TRUE(t) << c.text;
      EXPECT_EQ(t->hour, c.hour) << c.text;
      EXPECT_EQ(t->minute, c.minute) << c.text;
    }
  }
}

class EditingTest : public AppointmentWindowTest {
 protected:
  // The file is filled before the subscription, so the writes that set it up are not counted and a
  // test starts with writes at 0.
  void SetUp() override {
    fill("/A.TQ4", {at(kFriday, "Zahnarzt", 15, 0), at(kFriday, "Einkaufen"), at(kFriday + 3, "Montag", 14, 0)});
    token = rig.events.subscribe([this](const StoreEvent& e) {
      if (e.message == StoreMessage::entryWritten) ++writes;
    });
  }
  // The subscribed lambda holds this, so it has to leave the bus before the fixture is gone.
  void TearDown() override { rig.events.unsubscribe(token); }
  int writes = 0;
  EventBus::Token token = 0;
};

TEST_F(EditingTest, NewAppointmentThroughDialog105) {
  // The window covers Friday alone. "Montag", three days later, is in the file but not among the
  // lines, hence four stored records and three lines below.
  auto w = open("/A.TQ4", kFriday, kFriday);
  AppointmentDialog shown;
  ui.answerDialogAs<AppointmentDialog>([&](AppointmentDialog& d) {
    // Copied before the fields change, so the checks further down see what the command had put
    // into the dialog.
    shown = d;
    d.text = "Friseur";
    d.time = "10:15";
    d.duration = "45";
    d.priority = "7";
    d.wakeUp = true;
    return kDialogOk;
  });
  w->setInputFocus(true);
  // The insert key leads to the same dialog as the command entryNew, which the end of this test
  // uses.
  w->key(ListKey::insert);
  ASSERT_NE(w->focusedEntry(), nullptr);
  EXPECT_EQ(w->focusedEntry()->record.text, "Friseur");  // the status area shows what was written
  EXPECT_EQ(shown.time, "");
  EXPECT_TRUE(shown.showDuration);
  EXPECT_FALSE(shown.showMoveAllowed);
  EXPECT_EQ(shown.noteText, "(keine)");
  // A stored line is the day counted from kFriday, the time without padding ("15:0") or "-", and
  // the text. Appointments without a time follow the timed ones of their day.
  EXPECT_EQ(stored("/A.TQ4"),
            (std::vector<std::string>{"0 10:15 Friseur", "0 15:0 Zahnarzt", "0 - Einkaufen", "3 14:0 Montag"}));
  ASSERT_EQ(w->lines().size(), 3u);
  EXPECT_EQ(w->list().at(0).record.priority, 7);
  EXPECT_EQ(w->list().at(0).record.duration, 45);
  EXPECT_EQ(w->list().at(0).record.alarmFlags, kAlarmWakeUp);
  EXPECT_TRUE(w->file().modified);

  // Cancelling keeps the new, empty appointment.
  ui.answerDialog([](DialogData&) { return kDialogCancel; });
  w->command(cmd::entryNew);
  // Four records were there before, so the fifth is the one whose dialog was cancelled.
  EXPECT_EQ(stored("/A.TQ4").size(), 5u);
}

TEST_F(EditingTest, EditChecksStayOpenAndUnchangedWritesNothing) {
  auto w = open("/A.TQ4");
  w->selectOnly(0);  // Zahnarzt at 15:00
  std::vector<std::string> errors;
  // Only queues an answer; the lambda runs later, inside the command. It must copy the two
  // strings, because the parameters are gone by then.
  auto answerWith = [&](std::string time, std::string duration) {
    ui.answerDialogAs<AppointmentDialog>([=](AppointmentDialog& d) {
      d.time = time;
      d.duration = duration;
      return kDialogOk;
    });
  };
  // One command uses up the whole queue: three dialogs are refused with a message each and shown
  // again, the fourth is accepted. Dialog and message answers therefore have to alternate. 600
  // minutes exceed the limit of 540.
  answerWith("15:00", "600");
  ui.answer(MessageAnswer::ok);
  answerWith("24:00", "30");
  ui.answer(MessageAnswer::ok);
  answerWith("15:00", "x");
  ui.answer(MessageAnswer::ok);
  answerWith("", "x");  // no time: the duration is not looked at
  w->command(cmd::entryEdit);
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{"Maximal zul\xE4ssige Dauer: 540 Minuten!",
                                                     kTextTimeInvalid124, kTextDurationInvalid125}));
  // Having lost its time, "Zahnarzt" moved from the head of the day to the place behind
  // "Einkaufen".
  EXPECT_EQ(stored("/A.TQ4")[1], "0 - Zahnarzt");
  // The three refused answers wrote nothing; the single write belongs to the accepted one.
  EXPECT_EQ(writes, 1);

  writes = 0;
  ui.answerDialog([](DialogData&) { return kDialogOk; });
  w->setFocusIndex(0);
  w->command(cmd::entryEdit);
  EXPECT_EQ(writes, 0);

  // The date button asks for a date and keeps the time.
  ui.clear();
  w->setFocusIndex(w->list().findRecord(w->list().at(2).recordNumber));
  // The date button does not end the edit: the date is asked for, the dialog comes again, and its
  // Ok writes the appointment.
  ui.answerDialog([](DialogData&) { return AppointmentDialog::kDateButton; });
  dates.push_back(kFriday + 10);
  ui.answerDialog([](DialogData&) { return kDialogOk; });
  w->command(cmd::entryEdit);
  EXPECT_EQ(stored("/A.TQ4").back(), "10 14:0 Montag");
}

// The file keeps texts in the DOS character set: a text with characters it lacks is shown as it
// would be stored and written only on "Ja"; "Nein" goes back to the dialog.
TEST_F(EditingTest, ATextTheFileCannotHoldIsShownAsStoredBeforeItIsWritten) {
  auto w = open("/A.TQ4");
  w->selectOnly(0);  // Zahnarzt at 15:00
  // The loop merely queues the answers. "Nein" brings the dialog back, which gives the same text
  // again, so the question appears twice before "Ja" lets it be written.
  for (MessageAnswer answer : {MessageAnswer::no, MessageAnswer::yes}) {
    ui.answerDialogAs<AppointmentDialog>([](AppointmentDialog& d) {
      // In the Windows character set these bytes are an en dash and the euro sign; they are stored
      // as "-" and "E".
      d.text = "Zahnarzt \x96 10 \x80";
      return kDialogOk;
    });
    ui.answer(answer);
  }
  w->command(cmd::entryEdit);
  const std::string asked = std::string(kTextCharactersReplaced) + "Zahnarzt - 10 E";
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{asked, asked}));
  const std::vector<std::string> records = stored("/A.TQ4");
  EXPECT_NE(std::find(records.begin(), records.end(), "0 15:0 Zahnarzt - 10 E"), records.end())
      << ::testing::PrintToString(records);
}

TEST_F(EditingTest, MoveCopyAndPriorityOfSelected) {
  auto w = open("/A.TQ4");
  for (std::size_t i = 0; i < 3; ++i) w->setSelected(i, true);
  dates.push_back(kFriday + 7);
  w->command(cmd::entryDate);
  // Once they share a day the time alone orders them, so "Montag" at 14:00 moves from the last
  // place to the first.
  EXPECT_EQ(stored("/A.TQ4"), (std::vector<std::string>{"7 14:0 Montag", "7 15:0 Zahnarzt", "7 - Einkaufen"}));

  for (std::size_t i = 0; i < 3; ++i) w->setSelected(i, true);
  dates.push_back(kFriday + 1);
  w->command(cmd::entryCopyToDate);
  // The three originals stay beside their three copies. The copies lie on day 1 and so come before
  // the originals on day 7.
  EXPECT_EQ(stored("/A.TQ4").size(), 6u);
  EXPECT_EQ(stored("/A.TQ4")[0], "1 14:0 Montag");

  for (std::size_t i = 0; i < w->lines().size(); ++i) w->setSelected(i, false);
  w->setSelected(0, true);
  // "abc" is no number and is refused with a message, while "-1" is accepted.
  ui.answerInput("abc").answer(MessageAnswer::ok).answerInput("-1");
  w->command(cmd::entryPriority);
  EXPECT_EQ(ui.lastMessage()->text, kTextPriorityInvalid142);
  w->setSelected(0, true);
  w->command(cmd::entryPriority);
  // The priority is an unsigned 16-bit value, so -1 is kept as 65536 - 1.
  EXPECT_EQ(w->list().at(0).record.priority, 65535);

  for (std::size_t i = 0; i < w->lines().size(); ++i) w->setSelected(i, false);
  w->setFocusIndex(-1);  // the focused line would count as selected
  ui.answer(MessageAnswer::ok);
  w->command(cmd::entryDate);
  EXPECT_EQ(ui.lastMessage()->text, kTextNothingSelected138);
}

TEST_F(EditingTest, TimeGridSettingsAndTheDialogThatFollows) {
  auto w = open("/A.TQ4");
  int gridEvents = 0;
  auto gridToken =
      rig.events.subscribe([&](const StoreEvent& e) { gridEvents += e.message == StoreMessage::gridChanged; });
  // With a step of 30 an empty start is refused, although parseTime itself accepts an empty text.
  // The second answer does not set the step again, yet 30 is what ends up in the settings: the
  // dialog comes back with what was typed.
  ui.answerDialogAs<TimeGridDialog>([](TimeGridDialog& d) {
    d.step = "30";
    d.start = "";
    return kDialogOk;
  });
  ui.answer(MessageAnswer::ok);
  ui.answerDialogAs<TimeGridDialog>([](TimeGridDialog& d) {
    d.start = "8:00";
    d.end = "18:00";
    d.priority = "5";
    d.defaultMoveAllowed = true;
    return kDialogOk;
  });
  w->command(cmd::entryTimeGrid);
  EXPECT_EQ(ui.messages(), std::vector<std::string>{kTextTimeInvalid124});
  const FileSettings& s = w->file().settings;
  EXPECT_EQ(s.gridStep, 30);
  // The hour is kept in the high byte: 8:00 is 2048 and 18:00 is 4608.
  EXPECT_EQ(s.gridStart, 8 * 256);
  EXPECT_EQ(s.gridEnd, 18 * 256);
  EXPECT_EQ(s.defaultPriority, 5);
  // The refused first answer announced nothing; the one event belongs to the accepted settings.
  EXPECT_EQ(gridEvents, 1);
  EXPECT_EQ(w->statusTexts().line2, "Raster: von 08:00 bis 18:00 alle  30 Minuten   Dauer:   30");
  // The new default leaves an appointment that already exists as it was.
  EXPECT_EQ(w->statusTexts().move, "Verschieben nicht erlaubt");

  AppointmentDialog shown;
  ui.answerDialogAs<AppointmentDialog>([&](AppointmentDialog& d) {
    shown = d;
    return kDialogCancel;
  });
  w->setFocusIndex(0);
  w->command(cmd::entryEdit);
  // With a grid the dialog offers the permission to move and hides the duration, the reverse of
  // what the new appointment above saw without a grid.
  EXPECT_FALSE(shown.showDuration);
  EXPECT_TRUE(shown.showMoveAllowed);

  // Cancel after a failed check changes nothing.
  ui.answerDialogAs<TimeGridDialog>([](TimeGridDialog& d) {
    d.step = "x";
    return kDialogOk;
  });
  ui.answer(MessageAnswer::ok);
  ui.answerDialog([](DialogData&) { return kDialogCancel; });
  w->command(cmd::entryTimeGrid);
  EXPECT_EQ(w->file().settings.gridStep, 30);
  // The lambda refers to the local gridEvents, so it must be off the bus before the test returns.
  rig.events.unsubscribe(gridToken);
}

// Without a grid the dialog's times mean nothing: Ok on it unchanged, or with step 0 over
// whatever times, is taken without a word and leaves no grid.
TEST_F(EditingTest, TimeGridWithStepZeroIsTakenWithoutCheckingTheTimes) {
  auto w = open("/A.TQ4");
  // A null pointer leaves the field as the dialog opened with it, whereas "" empties it. An empty
  // step counts as 0, so even "25:00" passes unread.
  struct Case {
    const char* step;
    const char* start;
    const char* end;
  } cases[] = {{nullptr, nullptr, nullptr}, {"0", "00:00", "00:00"}, {"0", "", "x"}, {"", "25:00", ""}};
  for (const Case& c : cases) {
    ui.answerDialogAs<TimeGridDialog>([c](TimeGridDialog& d) {
      if (c.step) d.step = c.step;
      if (c.start) d.start = c.start;
      if (c.end) d.end = c.end;
      return kDialogOk;
    });
    w->command(cmd::entryTimeGrid);
    // The part after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ui.messages().empty()) << (c.step ? c.step : "unchanged") << ": " << ui.messages().front();
    EXPECT_EQ(w->file().settings.gridStep, 0);
    EXPECT_EQ(w->file().settings.gridStart, 0);
  }
}

TEST_F(EditingTest, NoteNumberAndNoteDelete) {
  auto w = open("/A.TQ4");
  w->setFocusIndex(1);
  // Nine digits are too many. The same command then asks again and takes 42.
  ui.answerInput("123456789").answer(MessageAnswer::ok).answerInput("42");
  w->command(cmd::noteNewNumber);
  EXPECT_EQ(ui.lastMessage()->text, kTextNoteNumberInvalid202);
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  // Stays -1 when no line carries the number, which the assertion below catches before the value
  // is used as an index.
  long index = -1;
  for (std::size_t i = 0; i < w->lines().size(); ++i)
    if (w->list().at(i).record.noteNumber == 42) index = static_cast<long>(i);
  ASSERT_GE(index, 0);
  w->setFocusIndex(index);
  EXPECT_NE(w->statusTexts().line1.find("Notiz: (00000042)"), std::string::npos);
  w->command(cmd::noteDelete);
  for (const auto& e : w->list().entries()) EXPECT_EQ(e->record.noteNumber, 0);
}

TEST_F(EditingTest, MacroStartShowsInTheRulesCalendar) {
  // A rule made under a Julian main calendar keeps counting its macros there, even when no
  // Julian calendar is loaded now; an appointment without a rule shows the main calendar's date.
  RecurrenceRule rule;
  rule.recurrenceKind = 1;
  rule.calendarLetter = 'J';
  rule.a = 1;
  rule.macroStart = kFriday;
  ListEntry withRule = at(kFriday, "Julianisch", 8, 0);
  encodeRule(rule, withRule.record.recurrence.data());
  fill("/R.TQ4", {withRule, at(kFriday, "Ohne")});
  auto w = open("/R.TQ4");
  std::vector<std::string> labels;
  // Serves both edits. The label is pushed first, so a size of 1 means the first dialog, the one
  // of the appointment with the rule.
  auto note = [&](AppointmentDialog& d) {
    labels.push_back(d.macroText);
    d.time = labels.size() == 1 ? " 9:30 " : "10:00 ";  // blanks around a time do not make it invalid
    return kDialogOk;
  };
  ui.answerDialogAs<AppointmentDialog>(note);
  w->setFocusIndex(0);
  w->command(cmd::entryEdit);
  ui.answerDialogAs<AppointmentDialog>(note);
  // The first appointment now stands at 9:30, still ahead of the one without a time, so index 1 is
  // still "Ohne".
  w->setFocusIndex(1);
  w->command(cmd::entryEdit);
  EXPECT_EQ(ui.messages(), std::vector<std::string>{});
  RuleCalendar julian = calendarForRule(rule, calendars);
  ASSERT_TRUE(julian);
  EXPECT_EQ(labels, (std::vector<std::string>{julian->formatDate(kFriday),
                                              calendars.mainCalendar()->formatDate(kFriday)}));
  // Both labels show the same day number. Without this check the test would also pass if the two
  // calendars wrote it alike.
  EXPECT_NE(labels[0], labels[1]);
  EXPECT_EQ(stored("/R.TQ4"), (std::vector<std::string>{"0 9:30 Julianisch", "0 10:0 Ohne"}));
}

}  // namespace
}  // namespace q4
