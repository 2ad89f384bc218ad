// The whole note editor flow for an appointment of a real appointment file on the fake file
// system: directory, questions, dialog 143, writing the note and the entry back.
#include <gtest/gtest.h>

#include "../appointments/store_fixture.h"
#include "../recurrence/rule_test_calendars.h"
#include "appointments/identities.h"
#include "notes/note_editor.h"

namespace q4 {
namespace {

using testing::failAt;
using testing::FsOp;
using testing::greg;

constexpr char kPlan[] = "/D/PLAN.TQ4";

struct EditNoteTest : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(fs.makeDirectory("/D"), 0);
    testing::writeFile(fs, kPlan, {testing::makeEntry(greg(6, 3, 2023), 10, 30, "Termin")});
    rig = std::make_unique<testing::StoreRig>(fs, ui);
    file = openAppointmentFile(rig->store, FilePath::fromNative(kPlan), false);
    ASSERT_NE(file, nullptr);
    entry.recordNumber = 1;
    ASSERT_TRUE(readRecord(*file, 1, entry.record));
    entry.file = file;
  }
  void TearDown() override {
    EXPECT_TRUE(ui.exhausted());
    if (file) releaseAppointmentFile(file);
  }

  // Gives the entry a note number in the file, as an earlier editing would have.
  void storeNoteNumber(std::int32_t number) {
    entry.record.noteNumber = number;
    entry.state = kEntryChanged;
    ASSERT_TRUE(saveEntry(entry, *file));
  }
  std::int32_t storedNoteNumber() {
    AppointmentRecord r;
    EXPECT_TRUE(readRecord(*file, 1, r));
    return r.noteNumber;
  }
  // Answers dialog 143: attaches a field, lets `act` work on it and closes with `button`.
  void answerEditor(std::function<void(NoteEditor&, TextEditField&)> act, int button = kDialogOk) {
    ui.answerDialogAs<NoteDialog>(std::function<int(NoteDialog&)>([this, act, button](NoteDialog& d) {
      TextEditField field;
      d.editor.attach(field);
      shownText = field.text();
      caption = d.editor.caption().native();
      act(d.editor, field);
      if (button == kDialogOk) d.editor.accept();
      d.editor.detach();
      return button;
    }));
  }
  void answerHint() {
    ui.answerDialog([](DialogData& d) { return d.dialogId() == NotesHintDialog::kId ? kDialogOk : -1; });
  }
  bool edit() { return editNote(services, entry); }

  testing::FakeFileSystem fs;
  testing::ScriptedUi ui;
  std::unique_ptr<testing::StoreRig> rig;
  FixedClock clock{greg(1, 6, 2023)};
  CalendarList calendars;
  NoteEditorServices services{{fs, ui}, calendars, clock};
  AppointmentFile* file = nullptr;
  ListEntry entry;
  std::string shownText, caption;
};

TEST_F(EditNoteTest, ClosingANewNoteUntypedWritesNothing) {
  answerHint();
  answerEditor([](NoteEditor&, TextEditField&) {});
  EXPECT_TRUE(edit());
  EXPECT_EQ(caption, "/D/PLAN/00000001.NTZ");
  EXPECT_EQ(shownText, "");
  EXPECT_TRUE(fs.exists("/D/PLAN"));  // the directory was made after the hint
  EXPECT_FALSE(fs.exists("/D/PLAN/00000001.NTZ"));
  EXPECT_EQ(entry.record.noteNumber, 0);
  EXPECT_EQ(storedNoteNumber(), 0);
  EXPECT_FALSE(file->modified);
}

TEST_F(EditNoteTest, ATypedNewNoteGetsTheFirstFreeNumber) {
  fs.putFile("/D/PLAN/00000001.NTZ", "eins");
  fs.putFile("/D/PLAN/00000003.NTZ", "drei");
  int announced = 0;
  rig->events.subscribe([&](const StoreEvent&) { ++announced; });
  answerEditor([](NoteEditor&, TextEditField& f) { f.type("Zeile 1\r\nZeile 2"); });
  EXPECT_TRUE(edit());
  EXPECT_EQ(caption, "/D/PLAN/00000002.NTZ");
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000002.NTZ"), "Zeile 1\r\nZeile 2");
  EXPECT_EQ(entry.record.noteNumber, 2);
  EXPECT_EQ(entry.state, kEntryUnchanged);
  EXPECT_EQ(storedNoteNumber(), 2);
  EXPECT_EQ(entry.record.text, "Termin");
  EXPECT_EQ(announced, 2);  // rewritten: the stored version, then the saved one
  EXPECT_TRUE(file->modified);
}

TEST_F(EditNoteTest, AnExistingNoteIsShownAndRewritten) {
  fs.putFile("/D/PLAN/00000007.NTZ", "alt");
  storeNoteNumber(7);
  answerEditor([](NoteEditor&, TextEditField& f) {
    f.setSelection(3, 3);
    f.type(" und neu");
  });
  EXPECT_TRUE(edit());
  EXPECT_EQ(shownText, "alt");
  EXPECT_EQ(caption, "/D/PLAN/00000007.NTZ");
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000007.NTZ"), "alt und neu");
  EXPECT_EQ(storedNoteNumber(), 7);
}

TEST_F(EditNoteTest, ANewNoteTextIsANewVersionOfTheAppointment) {
  fs.putFile("/D/PLAN/00000007.NTZ", "alt");
  storeNoteNumber(7);
  IdentityTable table;
  Identity id;
  id.uid = "notiz@example.org";
  table.set(1, entry.record, id);
  ASSERT_TRUE(table.save(rig->store.files(), FilePath::fromNative(kPlan)));
  answerEditor([](NoteEditor&, TextEditField& f) { f.type("neu "); });
  EXPECT_TRUE(edit());
  ASSERT_TRUE(table.load(rig->store.files(), FilePath::fromNative(kPlan)));
  const Identity* edited = table.ofRecord(1, entry.record);
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->sequence, 1);  // once: the record itself stayed as it was
}

TEST_F(EditNoteTest, CancelWritesNothing) {
  fs.putFile("/D/PLAN/00000007.NTZ", "alt");
  storeNoteNumber(7);
  answerEditor([](NoteEditor& e, TextEditField& f) {
    f.type("weg damit");
    e.command(note_cmd::newNote);
    f.type("auch weg");
  }, kDialogCancel);
  EXPECT_FALSE(edit());
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000007.NTZ"), "alt");
  EXPECT_FALSE(fs.exists("/D/PLAN/00000001.NTZ"));
  EXPECT_EQ(storedNoteNumber(), 7);
}

TEST_F(EditNoteTest, NewNoteInTheEditorKeepsThePreviousFile) {
  fs.putFile("/D/PLAN/00000001.NTZ", "erste");
  storeNoteNumber(1);
  answerEditor([](NoteEditor& e, TextEditField& f) {
    e.command(note_cmd::newNote);
    f.type("zweite");
  });
  EXPECT_TRUE(edit());
  EXPECT_EQ(caption, "/D/PLAN/00000001.NTZ");
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000001.NTZ"), "erste");
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000002.NTZ"), "zweite");
  EXPECT_EQ(storedNoteNumber(), 2);
}

TEST_F(EditNoteTest, AMissingNoteFileIsCreatedOnlyWhenThePersonWants) {
  ASSERT_EQ(fs.makeDirectory("/D/PLAN"), 0);
  storeNoteNumber(5);
  ui.answer(MessageAnswer::no);
  EXPECT_FALSE(edit());
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "Datei /D/PLAN/00000005.NTZ nicht gefunden!\nAnlegen?");
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  EXPECT_EQ(ui.lastMessage()->buttons, MessageButtons::yesNo);

  ui.answer(MessageAnswer::yes);
  answerEditor([](NoteEditor&, TextEditField& f) { f.type("wieder da"); });
  EXPECT_TRUE(edit());
  EXPECT_EQ(caption, "/D/PLAN/00000005.NTZ");
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000005.NTZ"), "wieder da");
}

TEST_F(EditNoteTest, ATooLongNoteIsShownAndSavedShortened) {
  std::string content;
  for (std::size_t i = 0; i < kMaxNoteLength + 100; ++i) content += static_cast<char>('a' + i % 26);
  fs.putFile("/D/PLAN/00000004.NTZ", content);
  storeNoteNumber(4);

  ui.answer(MessageAnswer::no);
  EXPECT_FALSE(edit());  // the editor does not open
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000004.NTZ"), content);

  ui.answer(MessageAnswer::yes);
  answerEditor([](NoteEditor&, TextEditField& f) {
    f.setSelection(0, 1);
    f.type("");
  });
  EXPECT_TRUE(edit());
  EXPECT_EQ(shownText, content.substr(0, kMaxNoteLength));
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000004.NTZ"), content.substr(1, kMaxNoteLength - 1));
}

TEST_F(EditNoteTest, ANoteDirectoryThatCannotBeMadeKeepsTheEditorClosed) {
  fs.addFault(failAt(1, FsOp::makeDirectory, 5, true));
  answerHint();
  ui.answer(MessageAnswer::cancel);  // the retry report
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(edit());
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{"/D/PLAN", "Zuwenig Speicherplatz!"}));
}

testing::Fault onNotes(FsOp op, IoCode code) {
  testing::Fault f = failAt(1, op, code, true);
  f.pathContains = ".NT";
  return f;
}

TEST_F(EditNoteTest, AnUnreadableNoteKeepsTheEditorClosed) {
  fs.putFile("/D/PLAN/00000002.NTZ", "wichtig");
  storeNoteNumber(2);
  fs.addFault(onNotes(FsOp::open, 5));
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(edit());
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"/D/PLAN/00000002.NTZ"});
  EXPECT_EQ(fs.fileContent("/D/PLAN/00000002.NTZ"), "wichtig");
}

TEST_F(EditNoteTest, AFailedWriteLeavesTheEntryWithoutTheNumber) {
  ASSERT_EQ(fs.makeDirectory("/D/PLAN"), 0);
  fs.addFault(onNotes(FsOp::write, 101));
  answerEditor([](NoteEditor&, TextEditField& f) { f.type("geht verloren"); });
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(edit());
  EXPECT_EQ(entry.record.noteNumber, 0);
  EXPECT_EQ(storedNoteNumber(), 0);
  EXPECT_EQ(fs.exists("/D/PLAN/00000001.NTZ"), false);
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"/D/PLAN/00000001.NTZ"});
}

}  // namespace
}  // namespace q4
