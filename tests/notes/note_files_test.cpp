/*
 * Exercises the note files kept beside an appointment file, from naming, numbering and directory
 * creation to reading, writing, copying and deleting, against a fake file system and a user
 * interface that gives scripted answers. A test queues its faults and answers first and then makes
 * the call, which consumes an answer for each question it puts. The result is checked on both
 * sides: what the call returned and what the file system holds afterwards. Loops over several
 * faults build their own file system and interface for each pass, so that call counts and answers
 * do not carry over.
 */
#include "notes/note_files.h"

#include <gtest/gtest.h>

#include "fake_file_system.h"
#include "notes/note_texts.h"
#include "scripted_ui.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::failAt;
using testing::FakeFileSystem;
using testing::FsOp;
using testing::ScriptedUi;

struct NoteFilesTest : ::testing::Test {
  FakeFileSystem fs;
  ScriptedUi ui;
  // Built from fs and ui, so it has to stay declared after them: members are initialised in the
  // order of their declaration.
  FileContext ctx{fs, ui};
  NoteDirectory dir{"/A/TERMINE/"_path};

  // An answer that was queued but never asked for fails the test, so queuing one also checks that
  // its question was put.
  void TearDown() override { EXPECT_TRUE(ui.exhausted()); }
  // The retry reports shown, as their captions.
  std::vector<std::string> retryCaptions() const {
    std::vector<std::string> out;
    // The stop icon separates the retry reports from other messages, such as the question about
    // shortening a note, which has the question icon.
    for (const auto& s : ui.shown())
      if (s.kind == testing::Shown::Kind::message && s.icon == MessageIcon::stop) out.push_back(s.caption);
    return out;
  }
};

// The directory is the appointment file's path without its extension, and the number is padded
// with zeros to eight digits: 7 gives 00000007, while 99999999 fills the name completely.
TEST(NoteNames, DirectoryAndFileNames) {
  struct Case {
    const char* appointmentFile;
    std::int32_t number;
    const char* expected;
  } cases[] = {
      {"/A/TERMINE.TQ4", 7, "/A/TERMINE/00000007.NTZ"},
      {"/PLAN/BUERO.TQ4", 42, "/PLAN/BUERO/00000042.NTZ"},
      {"/PLAN/BUERO.TQ4", 99999999, "/PLAN/BUERO/99999999.NTZ"},
      {"/PLAN/OHNE", 1, "/PLAN/OHNE/00000001.NTZ"},            // no extension
      {"/PLAN/V1.2/X.TQ4", 12345678, "/PLAN/V1.2/X/12345678.NTZ"},  // a dot in the directory
  };
  for (const Case& c : cases) {
    const NoteDirectory directory = NoteDirectory::of(FilePath::fromNative(c.appointmentFile));
    EXPECT_EQ(noteFileName(c.number, directory).native(), c.expected) << c.appointmentFile;
  }
  EXPECT_EQ(noteDirectoryOf("/A/TERMINE.TQ4"_path).native(), "/A/TERMINE/");
  // A path given without its closing slash names the same directory as one with it.
  EXPECT_EQ(NoteDirectory("/A/TERMINE"_path).path().native(), "/A/TERMINE/");
}

// The reverse of noteFileName, and strict: exactly eight decimal digits and the extension in
// either letter case. 00000000 has the right shape but is refused, because 0 stands for an
// appointment without a note.
TEST(NoteNames, NumbersOfFileNames) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> number;
  } cases[] = {
      {"00000042.NTZ", 42},         {"/A/B/00000001.ntz", 1},     {"99999999.NTZ", 99999999},
      {"00000000.NTZ", std::nullopt}, {"42.NTZ", std::nullopt},   {"0000004a.NTZ", std::nullopt},
      {"00000042.NT$", std::nullopt}, {"000000042.NTZ", std::nullopt}, {"00000042.TXT", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(noteNumberOfFileName(c.name), c.number) << c.name;
}

// The upper limit comes from the file name: 100000000 would need a ninth digit, and
// noteNumberOfFileName refuses such a name.
TEST(NoteNames, ValidNumbers) {
  EXPECT_FALSE(isValidNoteNumber(0));
  EXPECT_FALSE(isValidNoteNumber(-5));
  EXPECT_TRUE(isValidNoteNumber(1));
  EXPECT_TRUE(isValidNoteNumber(99999999));
  EXPECT_FALSE(isValidNoteNumber(100000000));
}

TEST_F(NoteFilesTest, AnExistingDirectoryOpensWithoutAskingAnything) {
  fs.putFile("/A/TERMINE/00000001.NTZ", "x");
  auto opened = openNoteDirectory(ctx, "/A/TERMINE.TQ4"_path);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->path().native(), "/A/TERMINE/");
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(NoteFilesTest, AMissingDirectoryIsCreatedAfterTheHint) {
  fs.putFile("/A/TERMINE.TQ4", "");
  // Any dialog other than the hint gets -1, so a wrong dialog is not confirmed by accident.
  ui.answerDialog([](DialogData& d) { return d.dialogId() == NotesHintDialog::kId ? kDialogOk : -1; });
  auto opened = openNoteDirectory(ctx, "/A/TERMINE.TQ4"_path);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(fs.exists("/A/TERMINE"));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].dialogId, 146);
}

TEST_F(NoteFilesTest, CreatingTheDirectoryGoesThroughTheRetryLoop) {
  struct Case {
    // Neither answer may open the directory. No usually means going on as if the call had worked,
    // but here there would be no directory to go on with.
    MessageAnswer lastAnswer;
    bool opened;
  } cases[] = {{MessageAnswer::cancel, false}, {MessageAnswer::no, false}};
  for (const Case& c : cases) {
    FakeFileSystem local;
    ScriptedUi localUi;
    FileContext lctx{local, localUi};
    local.putFile("/A/TERMINE.TQ4", "");
    local.addFault(failAt(1, FsOp::makeDirectory, 5, true));
    // The order in which the questions come: OK to the hint, Yes to the first failure, and the
    // last answer to the failure of the second attempt.
    localUi.answerDialog([](DialogData&) { return kDialogOk; }).answer(MessageAnswer::yes).answer(c.lastAnswer);
    EXPECT_EQ(openNoteDirectory(lctx, "/A/TERMINE.TQ4"_path).has_value(), c.opened);
    EXPECT_TRUE(localUi.exhausted());
    // The hint is a dialog and is not counted among the messages.
    EXPECT_EQ(localUi.messages().size(), 2u);  // the retry report twice
  }
  // A transient fault: Yes, and the second attempt works.
  fs.putFile("/A/TERMINE.TQ4", "");
  fs.addFault(failAt(1, FsOp::makeDirectory, 162));
  ui.answerDialog([](DialogData&) { return kDialogOk; }).answer(MessageAnswer::yes);
  EXPECT_TRUE(openNoteDirectory(ctx, "/A/TERMINE.TQ4"_path));
  EXPECT_EQ(retryCaptions(), std::vector<std::string>{"Hardwarefehler - Wiederholen?"});
}

TEST_F(NoteFilesTest, FirstFreeNumberFillsTheFirstGap) {
  EXPECT_EQ(firstFreeNoteNumber(ctx, dir), 1);  // no directory yet
  fs.putFile("/A/TERMINE/00000001.NTZ", "a");
  fs.putFile("/A/TERMINE/00000003.NTZ", "c");
  // Neither this file nor the scratch file below occupies number 2, although both names contain
  // it, so 2 is still the first gap.
  fs.putFile("/A/TERMINE/2.NTZ", "not a note name");
  fs.putFile("/A/TERMINE/00000002.NT$", "a scratch file");
  EXPECT_EQ(firstFreeNoteNumber(ctx, dir), 2);
  // The third argument is where the search begins: 3 is in use, so the answer is 4, and the gap at
  // 2 is passed over.
  EXPECT_EQ(firstFreeNoteNumber(ctx, dir, 3), 4);
  fs.putFile("/A/TERMINE/00000002.ntz", "b");  // letter case does not matter
  EXPECT_EQ(firstFreeNoteNumber(ctx, dir), 4);
  EXPECT_EQ(existingNoteNumbers(ctx, dir), (std::vector<std::int32_t>{1, 2, 3}));

  // A directory that cannot be listed is asked number by number, never taking a used one.
  fs.addFault(failAt(1, FsOp::listDirectory, 162, true));
  EXPECT_EQ(firstFreeNoteNumber(ctx, dir), 4);
  // No value at all, rather than an empty list: an empty list would say that the directory holds
  // no notes and that every number is free.
  EXPECT_FALSE(existingNoteNumbers(ctx, dir).has_value());
}

TEST_F(NoteFilesTest, ReadingNotes) {
  // The text must come back byte for byte, with the line ends untranslated and the umlaut as its
  // single byte.
  fs.putFile("/A/TERMINE/00000007.NTZ", "Zeile 1\r\nZeile 2 \xFC");
  NoteRead r = readNote(ctx, 7, dir);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.text, "Zeile 1\r\nZeile 2 \xFC");
  EXPECT_FALSE(r.shortened);

  r = readNote(ctx, 8, dir);  // no such file: success without text
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.text.has_value());
  r = readNote(ctx, 0, dir);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.text.has_value());

  // An empty file is a note with an empty text, which the optional keeps apart from the missing
  // note above.
  fs.putFile("/A/TERMINE/00000009.NTZ", "");
  r = readNote(ctx, 9, dir);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.text, "");
}

TEST_F(NoteFilesTest, ANoteLongerThanTheFieldIsShortenedOnlyWhenThePersonAgrees) {
  // Two characters over the limit. The ZZ at the end shows where the cut falls: after shortening,
  // just the letters a remain.
  std::string longText(kMaxNoteLength, 'a');
  longText += "ZZ";
  fs.putFile("/A/TERMINE/00000001.NTZ", longText);
  fs.putFile("/A/TERMINE/00000002.NTZ", std::string(kMaxNoteLength, 'b'));  // exactly fits

  ui.answer(MessageAnswer::no);
  NoteRead r = readNote(ctx, 1, dir);
  // Refusing to shorten counts as a failed read, so a caller that checks ok does not take the note
  // for a missing one.
  EXPECT_FALSE(r.ok);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "Datei /A/TERMINE/00000001.NTZ zu gro\xDF!\nK\xFCrzen?");
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::question);
  EXPECT_EQ(ui.lastMessage()->buttons, MessageButtons::yesNo);

  ui.answer(MessageAnswer::yes);
  r = readNote(ctx, 1, dir);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.shortened);
  EXPECT_EQ(r.text, std::string(kMaxNoteLength, 'a'));

  // Forgets the two questions above, so that the check below sees only what reading the note of
  // exactly the maximum length shows.
  ui.clear();
  r = readNote(ctx, 2, dir);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.shortened);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(NoteFilesTest, ReadErrorsGoThroughTheRetryLoop) {
  struct Case {
    // Each case needs one answer per failed attempt: a fault that strikes once is over after Yes,
    // a persistent one is reported again until Cancel or No ends the loop.
    testing::Fault fault;
    std::vector<MessageAnswer> answers;
    bool ok;
  } cases[] = {
      {failAt(1, FsOp::read, 162), {MessageAnswer::yes}, true},
      {failAt(1, FsOp::open, 5), {MessageAnswer::yes}, true},
      {failAt(1, FsOp::read, 162, true), {MessageAnswer::yes, MessageAnswer::cancel}, false},
      {failAt(1, FsOp::open, 5, true), {MessageAnswer::no}, false},  // No cannot make it readable
  };
  for (const Case& c : cases) {
    FakeFileSystem local;
    ScriptedUi localUi;
    FileContext lctx{local, localUi};
    local.putFile("/A/TERMINE/00000005.NTZ", "Text");
    local.addFault(c.fault);
    for (MessageAnswer a : c.answers) localUi.answer(a);
    NoteRead r = readNote(lctx, 5, dir);
    EXPECT_EQ(r.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(r.text, "Text");
    }
    EXPECT_TRUE(localUi.exhausted());
    // The file must be closed on the failing paths too, for instance when the open succeeded and
    // the read was then given up.
    EXPECT_EQ(local.openHandles(), 0);
  }
}

TEST_F(NoteFilesTest, WritingReplacesTheWholeNote) {
  fs.putFile("/A/TERMINE/00000004.NTZ", "alter, l\xE4ngerer Text");
  // The new text is shorter than the old one, so any remainder of the old note would show up here.
  EXPECT_TRUE(writeNote(ctx, 4, dir, "neu\r\n"));
  EXPECT_EQ(fs.fileContent("/A/TERMINE/00000004.NTZ"), "neu\r\n");
  // Writing an empty text leaves an empty note and does not delete the file.
  EXPECT_TRUE(writeNote(ctx, 5, dir, ""));
  EXPECT_EQ(fs.fileContent("/A/TERMINE/00000005.NTZ"), "");
  EXPECT_FALSE(writeNote(ctx, 0, dir, "x"));
  // Nothing but the notes is left behind.
  EXPECT_EQ(fs.allFiles(), (std::vector<std::string>{"/A/TERMINE/00000004.NTZ", "/A/TERMINE/00000005.NTZ"}));
}

TEST_F(NoteFilesTest, AFailedWriteKeepsThePreviousNote) {
  // Every call that can fail, failing persistently and given up: the old note survives whole.
  for (FsOp op : {FsOp::open, FsOp::write, FsOp::flush, FsOp::replace}) {
    FakeFileSystem local;
    ScriptedUi localUi;
    FileContext lctx{local, localUi};
    local.putFile("/A/TERMINE/00000004.NTZ", "bisher");
    // The new text goes to a scratch file that replaces the note as the last step. Whichever step
    // fails, the note itself has not been touched yet.
    local.addFault(failAt(1, op, 101, true));
    localUi.answer(MessageAnswer::cancel);
    EXPECT_FALSE(writeNote(lctx, 4, dir, "neuer Text")) << static_cast<int>(op);
    EXPECT_EQ(local.fileContent("/A/TERMINE/00000004.NTZ"), "bisher") << static_cast<int>(op);
    // One file means that the scratch file was removed after giving up.
    EXPECT_EQ(local.allFiles().size(), 1u) << static_cast<int>(op);
    // The report names the note the person knows, not the scratch file being written.
    EXPECT_EQ(localUi.messages(), std::vector<std::string>{"/A/TERMINE/00000004.NTZ"});
  }
  // A full disk that is cleared up: Yes, and the note is written.
  fs.putFile("/A/TERMINE/00000004.NTZ", "bisher");
  fs.addFault(failAt(1, FsOp::write, 101));
  ui.answer(MessageAnswer::yes);
  EXPECT_TRUE(writeNote(ctx, 4, dir, "neuer Text"));
  EXPECT_EQ(fs.fileContent("/A/TERMINE/00000004.NTZ"), "neuer Text");
  EXPECT_EQ(retryCaptions(), std::vector<std::string>{"Fehler beim Schreiben - Wiederholen?"});
}

TEST_F(NoteFilesTest, ASilentShortWriteIsRetriedForTheRest) {
  testing::Fault f;
  f.atCall = 1;
  f.op = FsOp::write;
  // Code 0 with shortBy set means a write that claims success but stores three bytes too few. Of
  // the 11 bytes of this text 8 would arrive, so writeNote has to compare the count and send the
  // last 3 again.
  f.code = 0;
  f.shortBy = 3;
  fs.addFault(f);
  // Only here so that the directory exists.
  fs.putFile("/A/TERMINE/x", "");
  EXPECT_TRUE(writeNote(ctx, 1, dir, "vollst\xE4ndig"));
  EXPECT_EQ(fs.fileContent("/A/TERMINE/00000001.NTZ"), "vollst\xE4ndig");
}

TEST_F(NoteFilesTest, CopyingNotes) {
  NoteDirectory other("/B/ZIEL/"_path);
  // The last argument is the modification time, which the copy has to take over.
  fs.putFile("/A/TERMINE/00000003.NTZ", "Notiz drei", 5000);
  fs.putFile("/A/TERMINE/00000006.NTZ", "");
  fs.putFile("/A/TERMINE/00000008.NTZ", std::string(kMaxNoteLength + 10, 'x'));
  fs.putFile("/B/ZIEL/00000001.NTZ", "schon da");

  EXPECT_EQ(copyNote(ctx, 3, dir, 3, other), NoteCopy::copied);
  EXPECT_EQ(fs.fileContent("/B/ZIEL/00000003.NTZ"), "Notiz drei");
  FileTime t = 0;
  ASSERT_EQ(fs.modificationTime("/B/ZIEL/00000003.NTZ", t), 0);
  EXPECT_EQ(t, 5000);
  EXPECT_EQ(copyNote(ctx, 3, dir, 1, other), NoteCopy::copied);  // replaces what was there
  EXPECT_EQ(fs.fileContent("/B/ZIEL/00000001.NTZ"), "Notiz drei");
  EXPECT_EQ(copyNote(ctx, 6, dir, 2, other), NoteCopy::copied);  // an empty note is a note
  EXPECT_EQ(fs.fileContent("/B/ZIEL/00000002.NTZ"), "");
  // A long note is copied whole, without the editor's question.
  EXPECT_EQ(copyNote(ctx, 8, dir, 8, other), NoteCopy::copied);
  EXPECT_EQ(fs.fileContent("/B/ZIEL/00000008.NTZ")->size(), kMaxNoteLength + 10);
  EXPECT_EQ(copyNote(ctx, 4, dir, 4, other), NoteCopy::sourceMissing);
  EXPECT_EQ(copyNote(ctx, 0, dir, 4, other), NoteCopy::sourceMissing);
  // Copying a note onto itself must leave its text intact.
  EXPECT_EQ(copyNote(ctx, 3, dir, 3, dir), NoteCopy::copied);
  EXPECT_EQ(fs.fileContent("/A/TERMINE/00000003.NTZ"), "Notiz drei");

  // Into a directory that does not exist: the write is reported and given up.
  ui.answer(MessageAnswer::cancel);
  // copyNote does not create the target directory. Failed is kept apart from sourceMissing, where
  // there was nothing to copy.
  EXPECT_EQ(copyNote(ctx, 3, dir, 3, NoteDirectory("/C/FEHLT/"_path)), NoteCopy::failed);
  EXPECT_EQ(retryCaptions(), std::vector<std::string>{"Pfad nicht gefunden - Wiederholen?"});
}

TEST_F(NoteFilesTest, DeletingNotes) {
  fs.putFile("/A/TERMINE/00000003.NTZ", "weg");
  deleteNote(ctx, 3, dir);
  deleteNote(ctx, 3, dir);  // already gone: nothing happens
  deleteNote(ctx, 0, dir);
  EXPECT_FALSE(noteExists(ctx, 3, dir));
  // The directory stays even when its last note is gone.
  EXPECT_TRUE(fs.exists("/A/TERMINE"));
}

TEST_F(NoteFilesTest, DeletingTheNotesNoAppointmentUses) {
  for (const char* name : {"00000001.NTZ", "00000002.NTZ", "00000003.ntz", "00000010.NTZ", "LIESMICH.NTZ", "notiz.txt"})
    fs.putFile(std::string("/A/TERMINE/") + name, "x");
  // The numbers in use may be unsorted, repeated or without a file, like 77. Notes 1 and 3 are
  // deleted, and names that are not note numbers stay.
  EXPECT_EQ(deleteUnusedNotes(ctx, dir, {10, 2, 2, 77}), 2);
  EXPECT_EQ(fs.allFiles(), (std::vector<std::string>{"/A/TERMINE/00000002.NTZ", "/A/TERMINE/00000010.NTZ",
                                                     "/A/TERMINE/LIESMICH.NTZ", "/A/TERMINE/notiz.txt"}));
  EXPECT_EQ(deleteUnusedNotes(ctx, NoteDirectory("/A/FEHLT/"_path), {}), 0);
  // An unlistable directory loses nothing.
  fs.addFault(failAt(1, FsOp::listDirectory, 162, true));
  // With no number in use, a successful listing would have deleted notes 2 and 10 as well.
  EXPECT_EQ(deleteUnusedNotes(ctx, dir, {}), 0);
  fs.clearFaults();
  EXPECT_EQ(fs.allFiles().size(), 4u);
}

}  // namespace
}  // namespace q4
