// What the closing and "Speichern unter" must not lose: the closing question names what "Nein"
// would delete or take back, and a file saved under another name takes its notes along.
#include <gtest/gtest.h>

#include "notes/note_files.h"
#include "store_fixture.h"

namespace q4::testing {
namespace {

constexpr std::int32_t kDay = 2460000;

class ClosingSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override { fs.makeDirectory("/d"); }
  FakeFileSystem fs;
  PolicyUi ui;
};

TEST_F(ClosingSafetyTest, TheQuestionSaysWhatNeinDoes) {
  StoreRig rig(fs, ui);
  AppointmentFile* fresh = openAppointmentFile(rig.store, FilePath::fromNative("/d/neu0000.tq4"), false);
  ASSERT_TRUE(fresh);
  for (int i = 0; i < 3; ++i) {
    ListEntry e = makeEntry(kDay, 8 + i, 0, "t" + std::to_string(i));
    ASSERT_TRUE(saveEntry(e, *fresh));
  }
  EXPECT_EQ(closingQuestion(*fresh),
            "\xC4nderungen in Datei %s speichern?\n\n"
            "\x84Nein\x93 l\xF6scht die neue Datei und alle 3 Termine darin.");
  releaseAppointmentFile(fresh);

  writeFile(fs, "/d/alt.tq4", {makeEntry(kDay, 8, 0, "eins")});
  AppointmentFile* old = openAppointmentFile(rig.store, FilePath::fromNative("/d/alt.tq4"), false);
  ASSERT_TRUE(old);
  for (int i = 0; i < 2; ++i) {
    ListEntry e = makeEntry(kDay + 1, 8 + i, 0, "neu");
    ASSERT_TRUE(saveEntry(e, *old));
  }
  EXPECT_EQ(closingQuestion(*old),
            "\xC4nderungen in Datei %s speichern?\n\n"
            "\x84Nein\x93 nimmt 2 \xC4nderungen seit dem \xD6" "ffnen zur\xFC" "ck.");
  releaseAppointmentFile(old);
}

TEST_F(ClosingSafetyTest, NotesGoWithTheFileSavedUnderAnotherName) {
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/neu0000.tq4"), false);
  ASSERT_TRUE(f);
  ListEntry e = makeEntry(kDay, 8, 0, "mit Notiz");
  e.record.noteNumber = 1;
  ASSERT_TRUE(saveEntry(e, *f));
  fs.makeDirectory("/d/NEU0000");
  ASSERT_TRUE(writeNote(f->store.files(), 1, NoteDirectory::of(f->dataName), "Die Notiz"));
  // Another folder of the target's name already holds a note of that number: it is replaced.
  fs.makeDirectory("/d/privat");
  fs.putFile("/d/privat/00000001.NTZ", "alt");

  ui.saveName = FilePath::fromNative("/d/privat.tq4");
  ASSERT_TRUE(saveAppointmentFileAs(*f));
  EXPECT_EQ(f->dataName.native(), "/d/privat.tq4");
  NoteRead note = readNote(f->store.files(), 1, NoteDirectory::of(f->dataName));
  EXPECT_EQ(note.text, std::optional<std::string>("Die Notiz"));
  EXPECT_FALSE(fs.exists("/d/NEU0000/00000001.NTZ"));
  EXPECT_FALSE(fs.exists("/d/NEU0000"));
  releaseAppointmentFile(f);
}

}  // namespace
}  // namespace q4::testing
