/*
 * Tests what happens to changed appointment files when they are closed or saved together. Closing
 * has two steps: offer asks about each changed file and collects the answers, and commit carries
 * them out, so a Cancel on a later file can still leave the earlier ones alone. The fixture opens
 * three files in the order a, c, b and changes a and b, which leaves c as the one that needs no
 * question. Answers have to be queued in opening order.
 */
#include "shell/closing_files.h"

#include <gtest/gtest.h>

#include "../appointments/store_fixture.h"

namespace q4 {
namespace {

using namespace q4::testing;

constexpr std::int32_t kDay = 2451545;

struct ClosingFilesTest : ::testing::Test {
  FakeFileSystem fs;
  ScriptedUi ui;
  std::unique_ptr<StoreRig> rig;
  AppointmentFile* a = nullptr;
  AppointmentFile* b = nullptr;
  AppointmentFile* untouched = nullptr;
  std::string aAtOpening, bAtOpening;

  void SetUp() override {
    fs.makeDirectory("/data");
    for (const char* name : {"/data/a.tq4", "/data/b.tq4", "/data/c.tq4"})
      writeFile(fs, name, {makeEntry(kDay, 8, 0, "old")});
    // The bytes are taken before the files are opened, to compare later with what No restores and
    // what the backup holds.
    aAtOpening = *fs.fileContent("/data/a.tq4");
    bAtOpening = *fs.fileContent("/data/b.tq4");
    rig = std::make_unique<StoreRig>(fs, ui);
    a = openAppointmentFile(rig->store, FilePath::fromNative("/data/a.tq4"), false);
    untouched = openAppointmentFile(rig->store, FilePath::fromNative("/data/c.tq4"), false);
    b = openAppointmentFile(rig->store, FilePath::fromNative("/data/b.tq4"), false);
    ASSERT_TRUE(a && b && untouched);
    // Each of the two now holds a saved entry beyond its opening state, which makes it count as
    // modified.
    for (AppointmentFile* f : {a, b}) {
      ListEntry e = makeEntry(kDay, 10, 0, "added");
      ASSERT_TRUE(saveEntry(e, *f));
    }
  }
  void TearDown() override {
    for (AppointmentFile* f : {a, b, untouched}) {
      // A test may have closed some files already; those are only released. For the others a No is
      // queued in case closing asks, so the added entries are not kept.
      if (!f->closed) {
        ui.answer(MessageAnswer::no);
        closeAppointmentFile(*f, true);
      }
      releaseAppointmentFile(f);
    }
  }
};

TEST_F(ClosingFilesTest, AnswersAreCollectedInOpeningOrderAndCarriedOutOnCommit) {
  // No is for a and Yes for b. The file c lies between them in opening order but is unchanged and
  // must not use up an answer.
  ui.answer(MessageAnswer::no).answer(MessageAnswer::yes);
  PendingFileAnswers answers(rig->store);
  ASSERT_TRUE(answers.offer());
  // The literals are split after some escapes because a hex escape takes in all hex digits that
  // follow: "\xD6ffnen" would swallow the two f's.
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{"\xC4nderungen in Datei /data/a.tq4 speichern?\n\n\x84Nein\x93 nimmt die \xC4nderung seit dem \xD6" "ffnen zur\xFC" "ck.",
                                                      "\xC4nderungen in Datei /data/b.tq4 speichern?\n\n\x84Nein\x93 nimmt die \xC4nderung seit dem \xD6" "ffnen zur\xFC" "ck."}));
  EXPECT_EQ(ui.lastMessage()->buttons, MessageButtons::yesNoCancel);
  // Nothing has happened yet.
  EXPECT_FALSE(a->closed);
  EXPECT_EQ(indexTexts(*a), (std::vector<std::string>{"old", "added"}));
  EXPECT_FALSE(fs.fileContent("/data/b.bak"));

  ASSERT_TRUE(answers.commit());
  EXPECT_TRUE(a->closed && b->closed);
  EXPECT_FALSE(untouched->closed);
  // No puts a back to its opening bytes. Yes keeps b's change and leaves the opening bytes in
  // b.bak.
  EXPECT_EQ(*fs.fileContent("/data/a.tq4"), aAtOpening);
  EXPECT_EQ(*fs.fileContent("/data/b.bak"), bAtOpening);
  EXPECT_NE(*fs.fileContent("/data/b.tq4"), bAtOpening);
}

TEST_F(ClosingFilesTest, CancelLeavesEveryFileAsItWas) {
  ui.answer(MessageAnswer::no).answer(MessageAnswer::cancel);
  PendingFileAnswers answers(rig->store);
  EXPECT_FALSE(answers.offer());
  // The No already collected for a is dropped as well, so no later commit could undo its change.
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(a->closed);
  EXPECT_TRUE(a->modified);
  // The file answered No before the Cancel still holds its change and can be written on.
  EXPECT_EQ(indexTexts(*a), (std::vector<std::string>{"old", "added"}));
  ListEntry e = makeEntry(kDay, 11, 0, "later");
  EXPECT_TRUE(saveEntry(e, *a));
}

TEST_F(ClosingFilesTest, AnUntitledFileAnsweredYesIsNamedAtOnce) {
  ui.answer(MessageAnswer::yes);  // "Neue Datei anlegen?"
  AppointmentFile* fresh = openAppointmentFile(rig->store, FilePath::fromNative("/data/NEU0000"), true);
  ASSERT_NE(fresh, nullptr);
  ListEntry e = makeEntry(kDay, 9, 0, "new");
  ASSERT_TRUE(saveEntry(e, *fresh));
  ui.clear();
  // The untitled file was opened last, so its Yes comes third, followed by the request for a name;
  // an empty file answer cancels that request and with it the whole offer.
  ui.answer(MessageAnswer::no).answer(MessageAnswer::no).answer(MessageAnswer::yes).answerFile(std::nullopt);
  PendingFileAnswers answers(rig->store);
  EXPECT_FALSE(answers.offer());  // the naming was cancelled
  // The same object can be asked again after a cancelled offer, and it starts over with the first
  // file.
  ui.answer(MessageAnswer::no).answer(MessageAnswer::no).answer(MessageAnswer::yes).answerFile("/data/named");
  ASSERT_TRUE(answers.offer());
  // The name is in place after offer, before commit, and has gained the extension .tq4.
  EXPECT_EQ(fresh->dataName.native(), "/data/named.tq4");
  ASSERT_TRUE(answers.commit());
  EXPECT_TRUE(fresh->closed);
  // TearDown knows only the three fixture files, so this one has to be released here.
  releaseAppointmentFile(fresh);
  // A second store on the same file system reads the file afresh, which shows that the entry was
  // really written.
  StoreRig again(fs, ui);
  AppointmentFile* g = openAppointmentFile(again.store, FilePath::fromNative("/data/named.tq4"), false);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(indexTexts(*g), std::vector<std::string>{"new"});
  releaseAppointmentFile(g);
}

TEST_F(ClosingFilesTest, SavingAllStopsAtTheFirstFailure) {
  ListEntry e = makeEntry(kDay, 12, 0, "c");
  // Without a change of its own, c would have nothing to save and the fault would not be met.
  ASSERT_TRUE(saveEntry(e, *untouched));
  Fault f = failAt(1, FsOp::open, 5, true);
  f.pathContains = "C.T";
  fs.addFault(f);
  ui.answer(MessageAnswer::cancel);  // the I/O error report
  EXPECT_FALSE(saveAllAppointmentFiles(rig->store));
  // In the order a, c, b the file a is saved, c fails and b is not reached.
  EXPECT_FALSE(a->modified);
  EXPECT_TRUE(b->modified);
  fs.clearFaults();
  // With the fault gone, a second call saves what was left over.
  ASSERT_TRUE(saveAllAppointmentFiles(rig->store));
  EXPECT_FALSE(b->modified);
  EXPECT_EQ(indexTexts(*b), (std::vector<std::string>{"old", "added"}));
}

}  // namespace
}  // namespace q4
