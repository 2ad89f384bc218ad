// What each answer to the I/O error report does at chosen steps: Yes repeats the step, Cancel
// ends the operation, No goes on as if the step had worked, except in the opening, where it
// fails like Cancel unless the step names another outcome.
#include <gtest/gtest.h>

#include "store_fixture.h"

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::Fault;
using testing::FsOp;
using testing::indexTexts;
using testing::makeEntry;
using testing::ScriptedUi;
using testing::StoreRig;

constexpr std::int32_t kDay = 2451545;

class RetryAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.putFile("/d/.keep", "");
    // The name has no extension; the store works on /d/r.tq4 and /d/r.tdx, which is what the
    // faults in these tests look for.
    testing::writeFile(fs, "/d/r", {makeEntry(kDay, 8, 0, "da")});
  }
  // Arms one fault on calls of op whose path contains the given text. atCall picks the call that
  // fails, so a value above 1 lets earlier steps succeed.
  void failOnce(FsOp op, const std::string& path, long atCall = 1) {
    Fault f;
    f.op = op;
    f.atCall = atCall;
    f.pathContains = path;
    fs.addFault(f);
  }
  FakeFileSystem fs;
  ScriptedUi ui;
};

TEST_F(RetryAnswersTest, OpeningRetriesOnYesAndFailsOnNoAndCancel) {
  struct Case {
    MessageAnswer answer;
    bool opens;
  };
  for (Case c : {Case{MessageAnswer::yes, true}, Case{MessageAnswer::no, false}, Case{MessageAnswer::cancel, false}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    StoreRig rig(fs, ui);
    failOnce(FsOp::read, "R.TQ4");
    ui.answer(c.answer);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/r"), false);
    EXPECT_EQ(f != nullptr, c.opens);
    EXPECT_EQ(ui.lastMessage()->caption, "Hardwarefehler - Wiederholen?");
    EXPECT_EQ(ui.lastMessage()->text, "/d/r.tq4");
    EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::stop);
    // The fault is removed first so that closing cannot run into it; the handle count then shows
    // that a failed opening leaves nothing open either.
    fs.clearFaults();
    releaseAppointmentFile(f);
    EXPECT_EQ(fs.openHandles(), 0);
  }
}

TEST_F(RetryAnswersTest, AnUnreadableIndexTimeAnsweredNoRebuildsTheIndex) {
  StoreRig rig(fs, ui);
  failOnce(FsOp::modificationTime, "R.TDX");
  ui.answer(MessageAnswer::no);
  // Taken after the fixture has written the file, so only this opening can raise the count.
  const long writesBefore = fs.calls(FsOp::write);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/r"), false);
  ASSERT_NE(f, nullptr);
  EXPECT_GT(fs.calls(FsOp::write), writesBefore);  // the index was written anew
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"da"}));
  releaseAppointmentFile(f);
}

TEST_F(RetryAnswersTest, SaveEntryGoesOnOnNoAndStopsOnCancel) {
  for (MessageAnswer answer : {MessageAnswer::no, MessageAnswer::cancel}) {
    SCOPED_TRACE(static_cast<int>(answer));
    StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/r"), false);
    ASSERT_NE(f, nullptr);
    int events = 0;
    // Subscribed after the opening, so only the saves count. The insertion sends 1 event and the
    // change 2 more, giving 3 after No; after Cancel the count stays at 1 because the failed
    // change announces nothing.
    rig.events.subscribe([&](const StoreEvent&) { ++events; });
    ListEntry e = makeEntry(kDay, 9, 0, "neu");
    ASSERT_TRUE(saveEntry(e, *f));
    e.record.text = "anders";
    e.state = kEntryChanged;
    // Armed only after the first save, so the fault hits the rewriting of a stored entry and not
    // its insertion.
    failOnce(FsOp::write, "R.TQ4");
    ui.answer(answer);
    bool saved = saveEntry(e, *f);
    fs.clearFaults();
    if (answer == MessageAnswer::no) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(events, 3);
      EXPECT_EQ(e.state, kEntryUnchanged);
    } else {
      EXPECT_FALSE(saved);
      EXPECT_EQ(events, 1);
      EXPECT_EQ(e.state, kEntryChanged);  // the caller can try again
      ASSERT_TRUE(saveEntry(e, *f));
    }
    releaseAppointmentFile(f);
    // Whatever was answered, the next start finds a consistent file with both appointments.
    StoreRig again(fs, ui);
    AppointmentFile* g = openAppointmentFile(again.store, FilePath::fromNative("/d/r"), false);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(checkAppointmentFile(*g).ok());
    EXPECT_EQ(indexTexts(*g).size(), 2u);
    // Deleted so that the next round starts with "da" alone; otherwise its count of 2 would come
    // out as 3.
    e.state = kEntryDeleted;
    ASSERT_TRUE(saveEntry(e, *g));
    releaseAppointmentFile(g);
  }
}

TEST_F(RetryAnswersTest, ACancelledPasswordChangeKeepsTheOldState) {
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/r"), false);
  ASSERT_NE(f, nullptr);
  const std::string before = *fs.fileContent("/d/r.tq4");
  // The first write to the .pw$ file succeeds and the second fails, so Cancel arrives when that
  // file already exists and has to be removed again.
  failOnce(FsOp::write, "R.PW$", 2);
  ui.answerInput("neu").answer(MessageAnswer::cancel);
  EXPECT_FALSE(changePassword(*f));
  fs.clearFaults();
  EXPECT_TRUE(f->settings.password.empty());
  // rawMode belongs to the store, not to one file, so it has to be off again on the failure path
  // too.
  EXPECT_FALSE(rig.store.rawMode);
  EXPECT_FALSE(fs.fileContent("/d/r.pw$"));
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"da"}));
  // Closed before the comparison, so that whatever closing still writes is covered by it.
  closeFiles(*f);
  EXPECT_EQ(*fs.fileContent("/d/r.tq4"), before);
  releaseAppointmentFile(f);
}

}  // namespace
}  // namespace q4
