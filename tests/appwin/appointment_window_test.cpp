// The appointment window: its lines and status area, deleting, the text search, the status
// dialog, the clipboard in its three formats and the text paste, copying into another file,
// several windows on one file kept consistent by the store's announcements, and closing.
#include <gtest/gtest.h>

#include "appointments/exchange.h"
#include "appointments/identities.h"
#include "appwin/appointment_window.h"
#include "appointment_window_fixture.h"
#include "notes/note_files.h"
#include "recurrence/rule_dialogs.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::AppointmentWindowTest;
using testing::kFriday;

class WindowTest : public AppointmentWindowTest {
 protected:
  void SetUp() override {
    fill("/A.TQ4", {at(kFriday, "Zahnarzt", 9, 30), at(kFriday, "Einkaufen"), at(kFriday + 3, "Montag", 14, 0),
                    at(kFriday + 30, "spaeter")});
  }
};

TEST_F(WindowTest, LinesAndStatusArea) {
  auto w = open("/A.TQ4");
  ASSERT_EQ(w->lines().size(), 4u);
  EXPECT_EQ(w->lines()[0], " 7.\t 1.\t 2000\t09:30\tZahnarzt");
  EXPECT_EQ(w->lines()[1], " 7.\t 1.\t 2000\t\tEinkaufen");  // no time: an empty fifth column
  EXPECT_EQ(w->title(), "/A.TQ4");
  ASSERT_EQ(w->focusIndex(), 0);
  StatusTexts s = w->statusTexts();
  EXPECT_EQ(s.line1.substr(0, 15), "Wiedervorlage: ");
  EXPECT_NE(s.line1.find("    Notiz: (keine)"), std::string::npos);
  EXPECT_EQ(s.line2, "Raster: nein   Dauer:   30");
  EXPECT_EQ(s.line2Right, "Priorit\xE4t:   0   ");
  EXPECT_EQ(s.move, "");
  EXPECT_EQ(s.notice, "Voranzeige 0 Tag(e)");
  EXPECT_FALSE(s.weekday.empty());

  // Nothing marked yet: the focused line counts as selected, so its commands are on.
  std::map<int, bool> state;
  w->menuState([&](int id, bool on) { state[id] = on; });
  for (int id : {cmd::entryDelete, cmd::entryEdit, cmd::entryDate, cmd::ruleDaily, cmd::ruleYearly})
    EXPECT_FALSE(state.count(id) && !state.at(id)) << id;
  ASSERT_EQ(w->selectedEntries().size(), 1u);
  EXPECT_EQ(w->selectedEntries()[0]->record.text, "Zahnarzt");
  EXPECT_TRUE(w->selectedIndexes().empty());  // nothing marked: the view shows no selection
  EXPECT_TRUE(state.at(cmd::noteNewNumber));
  EXPECT_FALSE(state.at(cmd::noteDelete));
}

TEST_F(WindowTest, SyncCommandHandsTheWindowsFileToTheSyncAndBeepsWithoutOne) {
  auto w = open("/A.TQ4");
  w->command(cmd::fileSync);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, testing::Shown::Kind::beep);
  std::string synced;
  services.synchronize = [&](ExchangeWindow& window) { synced = window.target.file.dataName.heldName(); };
  w->command(cmd::fileSync);
  EXPECT_EQ(synced, "/A.TQ4");
}

TEST_F(WindowTest, WithoutMainCalendarDayNumbersAndEnterBeeps) {
  calendars.removeCalendar(*calendars.mainCalendar());
  auto w = open("/A.TQ4");
  EXPECT_EQ(w->lines()[0], std::to_string(kFriday) + "\t\t\t09:30\tZahnarzt");
  w->key(ListKey::enter);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, testing::Shown::Kind::beep);
}

TEST_F(WindowTest, TwoWindowsOnOneFileFollowEachOther) {
  auto whole = open("/A.TQ4");
  auto today = open("/A.TQ4", kFriday, kFriday);
  ASSERT_EQ(today->lines().size(), 2u);
  // Deleting in one window removes the line in the other.
  today->selectOnly(0);
  today->command(cmd::entryDelete);
  EXPECT_EQ(today->lines().size(), 1u);
  EXPECT_EQ(whole->lines().size(), 3u);
  EXPECT_EQ(whole->list().at(0).record.text, "Einkaufen");
  EXPECT_TRUE(today->isSelected(0));  // the line at the former focus is selected
  // A new appointment made in the whole window on a later date does not enter the today window.
  ListEntry later = testing::AppwinTest::at(kFriday + 5, "neu");
  later.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(later, whole->file()));
  EXPECT_EQ(whole->lines().size(), 4u);
  EXPECT_EQ(today->lines().size(), 1u);
  // One dated today enters both; the window where it was not made does not select it, so that
  // its next command takes only what the person picked there.
  ListEntry now = testing::AppwinTest::at(kFriday, "jetzt", 12, 0);
  now.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(now, whole->file()));
  ASSERT_EQ(today->lines().size(), 2u);
  EXPECT_EQ(today->list().at(0).record.text, "jetzt");
  EXPECT_FALSE(today->isSelected(0));
  EXPECT_EQ(today->selectedIndexes().size(), 1u);
  // Nothing selected: Delete beeps.
  auto empty = open("/A.TQ4", kFriday + 100, kFriday + 100);
  empty->key(ListKey::del);
  EXPECT_EQ(ui.shown().back().kind, testing::Shown::Kind::beep);
}

// Deleting several lines asks first; "Rückgängig" takes a step back at a time, since the
// opening, with every window on the file following.
TEST_F(WindowTest, DeletingSeveralLinesAsksAndUndoBringsThemBack) {
  auto w = open("/A.TQ4");
  auto other = open("/A.TQ4");
  for (std::size_t i : {0u, 1u, 3u}) w->setSelected(i, true);
  ui.answer(MessageAnswer::no);
  w->key(ListKey::del);
  EXPECT_EQ(ui.lastMessage()->text, "3 Termine l\xF6schen?");
  EXPECT_EQ(w->lines().size(), 4u);

  beginUndoStep(rig.store);
  ui.answer(MessageAnswer::yes);
  w->key(ListKey::del);
  EXPECT_EQ(texts(w->list()), (std::vector<std::string>{"Montag"}));
  EXPECT_EQ(texts(other->list()), (std::vector<std::string>{"Montag"}));
  // A later change of its own step.
  beginUndoStep(rig.store);
  ListEntry moved = w->list().at(0);
  moved.record.key.day = kFriday + 4;
  moved.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(moved, w->file()));

  std::map<int, bool> state;
  w->menuState([&](int id, bool on) { state[id] = on; });
  EXPECT_TRUE(state.at(cmd::entryUndo));
  w->key(ListKey::altBackspace);  // the move goes back
  EXPECT_EQ(w->list().at(0).record.key.day, kFriday + 3);
  w->command(cmd::entryUndo);  // the three lines come back, in both windows
  for (auto* window : {w.get(), other.get()})
    EXPECT_EQ(texts(window->list()), (std::vector<std::string>{"Zahnarzt", "Einkaufen", "Montag", "spaeter"}));
  state.clear();
  w->menuState([&](int id, bool on) { state[id] = on; });
  EXPECT_FALSE(state.at(cmd::entryUndo));  // nothing more since the opening
  w->command(cmd::entryUndo);
  EXPECT_EQ(ui.shown().back().kind, testing::Shown::Kind::beep);
}

TEST_F(WindowTest, CopyThreeLinesAndPasteIntoAnotherFile) {
  auto source = open("/A.TQ4");
  for (std::size_t i : {0u, 2u, 3u}) source->setSelected(i, true);
  source->key(ListKey::ctrlInsert);
  std::string text = *clipboard.text();
  EXPECT_EQ(text, source->lines()[0] + "\r\n" + source->lines()[2] + "\r\n" + source->lines()[3] + "\r\n");
  auto v2 = *clipboard.data(kClipboardFormatV2);
  auto v1 = *clipboard.data(kClipboardFormatV1);
  ASSERT_EQ(v2.size(), 3 * kAppointmentRecordSize);
  ASSERT_EQ(v1.size(), 3 * kOldAppointmentRecordSize);
  EXPECT_EQ(v2[2 * kAppointmentRecordSize], 0xFF);  // the end mark of the last record
  EXPECT_EQ(v2[kAppointmentRecordSize], 0x00);

  fill("/B.TQ4", {});
  auto target = open("/B.TQ4");
  target->setInputFocus(true);
  target->key(ListKey::shiftInsert);
  EXPECT_EQ(stored("/B.TQ4"), (std::vector<std::string>{"0 9:30 Zahnarzt", "3 14:0 Montag", "30 - spaeter"}));
  EXPECT_EQ(target->lines().size(), 3u);

  // The older format alone gives the same appointments.
  clipboard.set("", {{kClipboardFormatV1, v1}});
  fill("/C.TQ4", {});
  auto third = open("/C.TQ4");
  third->command(cmd::entryPaste);
  EXPECT_EQ(stored("/C.TQ4"), stored("/B.TQ4"));

  // Cut: copied, then deleted.
  source->selectOnly(1);
  source->command(cmd::entryCut);
  EXPECT_EQ(*clipboard.text(), " 7.\t 1.\t 2000\t\tEinkaufen\r\n");
  EXPECT_EQ(source->lines().size(), 3u);
}

TEST_F(WindowTest, PastingTextLines) {
  fill("/B.TQ4", {});
  auto w = open("/B.TQ4");
  // A full line, then two lines without a date: the first asks and the date is taken over.
  clipboard.setText(" 3. 5. 1993 09:30 Zahnarzt\r\n\r\n9:30 Zahnarzt\nZahnarzt 9:30\n7.1.2000 25:99 Kino");
  dates.push_back(kFriday + 1);
  ui.answer(MessageAnswer::yes);
  w->command(cmd::entryPaste);
  auto lines = stored("/B.TQ4");
  ASSERT_EQ(lines.size(), 4u);
  const CalendarDefinition& main = *calendars.mainCalendar();
  EXPECT_EQ(lines[0], std::to_string(main.toDayNumber(3, 5, 1993) - kFriday) + " 9:30 Zahnarzt");
  EXPECT_EQ(lines[1], "0 - 25:99 Kino");  // a time no clock shows stays in the text
  EXPECT_EQ(lines[2], "1 - Zahnarzt");
  EXPECT_EQ(lines[3], "1 - Zahnarzt 9:30");
  EXPECT_EQ(ui.lastMessage()->text, kTextDateForMoreLines);

  // Cancelling the date dialog ends the paste; without a main calendar nothing happens.
  clipboard.setText("ohne Datum\nnoch einer");
  dates.push_back(std::nullopt);
  w->command(cmd::entryPaste);
  calendars.removeCalendar(*calendars.mainCalendar());
  w->command(cmd::entryPaste);
  EXPECT_EQ(stored("/B.TQ4").size(), 4u);
}

TEST_F(WindowTest, LineChangesAreToldRunByRunWithSelectionAndFocusFollowing) {
  auto w = open("/A.TQ4");
  std::vector<std::string> told;
  w->onLines.inserted = [&](std::size_t first, std::size_t n) { told.push_back("+" + std::to_string(first) + "," + std::to_string(n)); };
  w->onLines.removed = [&](std::size_t first, std::size_t n) { told.push_back("-" + std::to_string(first) + "," + std::to_string(n)); };
  w->onLines.updated = [&](std::size_t first, std::size_t n) { told.push_back("~" + std::to_string(first) + "," + std::to_string(n)); };
  w->onLines.reset = [&] { told.push_back("reset"); };
  // Lines 0 "Zahnarzt", 1 "Einkaufen", 2 "Montag", 3 "spaeter": the search keeps 1 and drops
  // 0, 2 and 3, told as two runs from the back; the focus on 2 moves to the line after it
  // that is left, here the last; the selection of 1 stays with it.
  w->setFocusIndex(2);
  w->setSelected(1, true);
  ui.answerDialogAs<TextSearchDialog>([](TextSearchDialog& d) {
    d.text = "#kauf#";
    return kDialogOk;
  });
  w->command(cmd::entrySearchText);
  EXPECT_EQ(told, (std::vector<std::string>{"-2,2", "-0,1"}));
  EXPECT_EQ(w->lines(), (std::vector<std::string>{" 7.\t 1.\t 2000\t\tEinkaufen"}));
  EXPECT_EQ(w->focusIndex(), 0);
  EXPECT_EQ(w->selectedIndexes(), (std::vector<std::size_t>{0}));
  // A line rewritten in its place is one changed line; a new line is one insertion; a line
  // that moves goes and comes; packing the file makes the list anew.
  told.clear();
  ListEntry edited = w->list().at(0);
  edited.record.text = "Einkaufen!";
  edited.state = kEntryOtherChanged;
  ASSERT_TRUE(saveEntry(edited, w->file()));
  ListEntry e = testing::AppwinTest::at(kFriday, "Einkaufen am Abend", 18, 0);
  e.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(e, w->file()));
  EXPECT_EQ(w->list().at(0).record.text, "Einkaufen am Abend");
  ListEntry moved = w->list().at(0);
  moved.record.key.day = kFriday + 1;
  moved.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(moved, w->file()));
  w->file().store.events.send({StoreMessage::filePacked, &w->file(), nullptr, {}, {}});
  EXPECT_EQ(told, (std::vector<std::string>{"~0,1", "+0,1", "-0,1", "+1,1", "reset"}));
  EXPECT_EQ(w->lineCount(), w->list().size());
}

TEST_F(WindowTest, DeletingNeighboursIsToldAsOneRunWhenAllAreGone) {
  auto w = open("/A.TQ4");
  std::vector<std::pair<std::size_t, std::size_t>> told;
  std::size_t linesWhenTold = 0;
  int refreshes = 0, refreshesWhenTold = -1;
  w->onLines.removed = [&](std::size_t first, std::size_t n) {
    told.emplace_back(first, n);
    linesWhenTold = w->lineCount();
    refreshesWhenTold = refreshes;
  };
  w->onChanged = [&] { ++refreshes; };
  for (std::size_t i : {1, 2, 3}) w->setSelected(i, true);
  ui.answer(MessageAnswer::yes);  // "3 Termine löschen?"
  w->command(cmd::entryDelete);
  EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}}));
  EXPECT_EQ(linesWhenTold, 1u);
  EXPECT_EQ(refreshesWhenTold, 0);  // the view is refreshed only after it heard of the run
  EXPECT_GE(refreshes, 1);
  EXPECT_EQ(texts(w->list()), (std::vector<std::string>{"Zahnarzt"}));
}

TEST_F(WindowTest, TextSearchAndStatus) {
  auto w = open("/A.TQ4");
  ui.answerDialogAs<TextSearchDialog>([](TextSearchDialog& d) {
    d.text = "#a#";
    return kDialogOk;
  });
  w->command(cmd::entrySearchText);
  EXPECT_EQ(texts(w->list()), (std::vector<std::string>{"Zahnarzt", "Einkaufen", "Montag", "spaeter"}));
  ui.answerDialogAs<TextSearchDialog>([](TextSearchDialog& d) {
    d.text = "#arzt#";
    return kDialogOk;
  });
  w->command(cmd::entrySearchText);
  EXPECT_EQ(w->lines().size(), 1u);
  // Later additions pass the filter as well.
  ListEntry e = testing::AppwinTest::at(kFriday + 2, "Kino");
  e.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(e, w->file()));
  EXPECT_EQ(w->lines().size(), 1u);

  FileStatusDialog seen;
  ui.answerDialogAs<FileStatusDialog>([&](FileStatusDialog& d) {
    seen = d;
    return kDialogOk;
  });
  w->command(cmd::entryStatus);
  EXPECT_EQ(seen.fileName, "/A.TQ4"_path);
  EXPECT_EQ(seen.records, "enth\xE4lt 5 Datens\xE4tze und 0 gel\xF6schte S\xE4tze");
  EXPECT_EQ(seen.sizes.substr(0, 25), "Termindatei: 1872 Bytes, ");
  EXPECT_EQ(seen.list, "Liste einth\xE4lt 1 Termine an 1 Tagen");
}

TEST_F(WindowTest, CopyingTheListIntoAnotherFile) {
  auto w = open("/A.TQ4");
  w->setFocusIndex(-1);  // nothing marked and no focused line
  ui.answer(MessageAnswer::ok);
  w->command(cmd::copyListMarked);
  EXPECT_EQ(ui.lastMessage()->text, kTextNothingSelected138);
  // The copied appointment with a note takes its note file along; a number whose file is
  // missing copies nothing.
  FileContext files = rig.store.files();
  auto hint = [](NotesHintDialog&) { return kDialogOk; };  // each new note directory is announced
  ui.answerDialogAs<NotesHintDialog>(hint);
  auto sourceNotes = openNoteDirectory(files, "/A.TQ4"_path);
  ASSERT_TRUE(sourceNotes);
  ASSERT_TRUE(writeNote(files, 7, *sourceNotes, "Bohrer mitbringen"));
  for (auto [index, note] : {std::pair{0, 7}, std::pair{3, 8}}) {
    ListEntry e = w->list().at(index);
    e.record.noteNumber = note;
    e.state = kEntryOtherChanged;
    ASSERT_TRUE(saveEntry(e, w->file()));
  }
  // The copies keep their appointments' identities.
  IdentityTable ids;
  ids.set(w->list().at(0).recordNumber, w->list().at(0).record, Identity{0, {}, 0, "zahn@example.org", "", "", 2, 10});
  ASSERT_TRUE(ids.save(files, "/A.TQ4"_path));
  w->setSelected(0, true);
  w->setSelected(3, true);
  ui.answerFile("/COPY.TQ4").answerDialogAs<NotesHintDialog>(hint);
  w->command(cmd::copyListMarked);
  EXPECT_EQ(stored("/COPY.TQ4"), (std::vector<std::string>{"0 9:30 Zahnarzt", "30 - spaeter"}));
  IdentityTable copied;
  ASSERT_TRUE(copied.load(files, "/COPY.TQ4"_path));
  const std::int32_t copy = copied.find("zahn@example.org", "");
  ASSERT_NE(copy, 0);
  AppointmentFile* copyFile = openAppointmentFile(rig.store, FilePath::fromNative("/COPY.TQ4"), false);
  AppointmentRecord r;
  ASSERT_TRUE(readRecord(*copyFile, copy, r));
  releaseAppointmentFile(copyFile);
  EXPECT_EQ(r.text, "Zahnarzt");
  ASSERT_TRUE(copied.ofRecord(copy, r));
  EXPECT_EQ(copied.ofRecord(copy, r)->sequence, 2);
  NoteDirectory targetNotes = NoteDirectory::of("/COPY.TQ4"_path);
  EXPECT_EQ(readNote(files, 7, targetNotes).text, std::optional<std::string>("Bohrer mitbringen"));
  EXPECT_FALSE(noteExists(files, 8, targetNotes));
  // An existing file is overwritten after the question; one that is open is refused.
  ui.answerFile("/COPY.TQ4").answer(MessageAnswer::yes);
  w->command(cmd::copyListAll);
  EXPECT_EQ(stored("/COPY.TQ4").size(), 4u);
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  auto other = open("/COPY.TQ4");
  ui.answerFile("/COPY.TQ4").answer(MessageAnswer::ok);
  w->command(cmd::copyListAll);
  EXPECT_EQ(ui.lastMessage()->text, kTextFileLoaded137);
}

TEST_F(WindowTest, ClosingAsksOnlyForTheLastWindow) {
  auto a = open("/A.TQ4");
  auto b = open("/A.TQ4");
  a->selectOnly(0);
  a->command(cmd::entryDelete);
  a->file().modified = true;
  EXPECT_TRUE(a->mayClose());
  a.reset();
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(b->mayClose());
  EXPECT_EQ(ui.lastMessage()->text, "\xC4nderungen in Datei /A.TQ4 speichern?\n\n\x84Nein\x93 nimmt die \xC4nderung seit dem \xD6" "ffnen zur\xFC" "ck.");
  ui.answer(MessageAnswer::yes);
  EXPECT_TRUE(b->mayClose());
  b.reset();
  EXPECT_EQ(stored("/A.TQ4").size(), 3u);
}

}  // namespace
}  // namespace q4

namespace q4 {
namespace {

TEST_F(WindowTest, PackingAndSavingUnderANewNameReachEveryWindowOfTheFile) {
  auto a = open("/A.TQ4");
  auto b = open("/A.TQ4", kFriday, kFriday);
  a->selectOnly(0);
  a->command(cmd::entryDelete);
  a->command(cmd::filePack);
  EXPECT_EQ(texts(a->list()), (std::vector<std::string>{"Einkaufen", "Montag", "spaeter"}));
  EXPECT_EQ(texts(b->list()), (std::vector<std::string>{"Einkaufen"}));
  EXPECT_EQ(b->list().at(0).recordNumber, 1);  // renumbered by the packing
  int renamed = 0;
  b->onTitleChanged = [&] { ++renamed; };
  ui.answerFile("/NEU.TQ4");
  a->command(cmd::fileSaveAs);
  EXPECT_EQ(a->title(), "/NEU.TQ4");
  EXPECT_EQ(b->title(), "/NEU.TQ4");
  EXPECT_EQ(renamed, 1);
}

}  // namespace
}  // namespace q4

namespace q4 {
namespace {

TEST_F(WindowTest, RuleCommandsWriteIntoTheSelectedAppointments) {
  auto w = open("/A.TQ4");
  w->setSelected(0, true);
  w->setSelected(2, true);
  ui.answerDialogAs<DailyRuleDialog>([](DailyRuleDialog& d) {
    d.interval = "7";
    d.unlimited = true;
    return kDialogOk;
  });
  w->command(cmd::ruleDaily);
  std::vector<int> kinds;
  for (const auto& e : w->list().entries()) kinds.push_back(e->record.recurrence[5]);
  EXPECT_NE(kinds[0], 0);
  EXPECT_EQ(kinds[1], 0);
  w->setFocusIndex(0);
  EXPECT_EQ(w->statusTexts().line1.find("keine Wiedervorlage"), std::string::npos);
}

}  // namespace
}  // namespace q4
