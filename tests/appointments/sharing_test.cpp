// Two programs on one appointment file, each with a store of its own over one file system
// (the fake keeps locks per handle as the kernel keeps them per open file), and a writer that
// is cut short with the index time equal to the data file's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "store_fixture.h"

namespace q4::testing {
namespace {

constexpr std::int32_t kDay = 2460000;

class SharingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("Q4_LOCK_WAIT_MS", "20", 1);
    fs.makeDirectory("/d");
    writeFile(fs, "/d/a.tq4", {makeEntry(kDay, 8, 0, "eins")});
  }
  void TearDown() override { unsetenv("Q4_LOCK_WAIT_MS"); }

  FakeFileSystem fs;
  PolicyUi windowsUi, otherUi;
};

TEST_F(SharingTest, AFileTheWindowsHoldIsReadButNeverChangedByAnotherProgram) {
  StoreRig windows(fs, windowsUi);
  windows.store.access = AccessMode::hold;
  AppointmentFile* shown = openAppointmentFile(windows.store, FilePath::fromNative("/d/a.tq4"), false);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(ensureOpen(*shown));

  // While the windowed program works on the file, others wait and then give up.
  StoreRig reader(fs, otherUi);
  reader.store.access = AccessMode::read;
  reader.store.safetyCopies = false;
  EXPECT_EQ(openAppointmentFile(reader.store, FilePath::fromNative("/d/a.tq4"), false), nullptr);
  ASSERT_FALSE(otherUi.messages.empty());
  EXPECT_NE(otherUi.messages.back().find("von einem anderen Programm benutzt"), std::string::npos);

  // Waiting for the person, it lets them read; a writer is refused and writes nothing.
  finishAccess(windows.store);
  AppointmentFile* read = openAppointmentFile(reader.store, FilePath::fromNative("/d/a.tq4"), false);
  ASSERT_TRUE(read);
  EXPECT_EQ(indexTexts(*read), (std::vector<std::string>{"eins"}));
  releaseAppointmentFile(read);

  StoreRig writer(fs, otherUi);
  writer.store.safetyCopies = false;
  const std::string before = *fs.fileContent("/d/a.tq4");
  EXPECT_EQ(openAppointmentFile(writer.store, FilePath::fromNative("/d/a.tq4"), false), nullptr);
  EXPECT_NE(otherUi.messages.back().find("ist in JQW ge\xF6" "ffnet"), std::string::npos);
  EXPECT_EQ(*fs.fileContent("/d/a.tq4"), before);
  // A reader's file turned writer is refused as well, when it would write.
  AppointmentFile* other = openAppointmentFile(reader.store, FilePath::fromNative("/d/a.tq4"), false);
  ASSERT_TRUE(other);
  ListEntry e = makeEntry(kDay, 9, 0, "zwei");
  EXPECT_FALSE(saveEntry(e, *other));
  EXPECT_NE(otherUi.messages.back().find("ist in JQW ge\xF6" "ffnet"), std::string::npos);
  releaseAppointmentFile(other);
  EXPECT_EQ(*fs.fileContent("/d/a.tq4"), before);

  // Its own change and the closing question's "Nein" take back only what it did itself.
  ListEntry mine = makeEntry(kDay, 10, 0, "drei");
  ASSERT_TRUE(saveEntry(mine, *shown));
  windowsUi.closeAnswer = MessageAnswer::no;
  ASSERT_TRUE(closeAppointmentFile(*shown, true));
  releaseAppointmentFile(shown);
  StoreRig later(fs, otherUi);
  AppointmentFile* again = openAppointmentFile(later.store, FilePath::fromNative("/d/a.tq4"), false);
  ASSERT_TRUE(again);
  EXPECT_EQ(indexTexts(*again), (std::vector<std::string>{"eins"}));
  // Once the windows let the file go, the other program may write.
  ListEntry now = makeEntry(kDay, 11, 0, "vier");
  EXPECT_TRUE(saveEntry(now, *again));
  releaseAppointmentFile(again);
}

TEST_F(SharingTest, TwoWritersTakeTurnsAndTheSecondSeesTheFirstsAppointments) {
  StoreRig first(fs, windowsUi), second(fs, otherUi);
  AppointmentFile* a = openAppointmentFile(first.store, FilePath::fromNative("/d/a.tq4"), false);
  ASSERT_TRUE(a);
  ListEntry e = makeEntry(kDay, 9, 0, "zwei");
  ASSERT_TRUE(saveEntry(e, *a));
  // The first is still at work: the second gets no access.
  EXPECT_EQ(openAppointmentFile(second.store, FilePath::fromNative("/d/a.tq4"), false), nullptr);
  finishAccess(first.store);
  AppointmentFile* b = openAppointmentFile(second.store, FilePath::fromNative("/d/a.tq4"), false);
  ASSERT_TRUE(b);
  ListEntry f = makeEntry(kDay, 10, 0, "drei");
  ASSERT_TRUE(saveEntry(f, *b));
  EXPECT_EQ(indexTexts(*b), (std::vector<std::string>{"eins", "zwei", "drei"}));
  releaseAppointmentFile(b);
  releaseAppointmentFile(a);
}

TEST_F(SharingTest, AnIndexLeftByAWriterCutShortIsRebuiltAlthoughItsTimeMatches) {
  {
    StoreRig rig(fs, windowsUi);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/a.tq4"), false);
    ASSERT_TRUE(f);
    for (int i = 0; i < 120; ++i) {
      ListEntry e = makeEntry(kDay + 1 + i, 9, 0, "neu" + std::to_string(i));
      ASSERT_TRUE(saveEntry(e, *f));
    }
    // Cut short: the index pages in the cache never reach the file; the data did, and the
    // next record only in part.
    fs.crash();
    f->filesOpen = false;
    f->writing = false;
  }
  fs.putFile("/d/a.tq4", *fs.fileContent("/d/a.tq4") + std::string(100, 'x'));
  FileTime t = 0;
  fs.modificationTime("/d/a.tq4", t);
  fs.setModificationTime("/d/a.tdx", t);
  StoreRig rig(fs, otherUi);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/a.tq4"), false);
  ASSERT_TRUE(f);
  EXPECT_EQ(indexTexts(*f).size(), 121u);
  AppointmentCheck check = checkAppointmentFile(*f);
  EXPECT_TRUE(check.ok()) << (check.findings.empty() ? "" : check.findings.front());
  EXPECT_EQ(fs.fileContent("/d/a.tq4")->size() % kAppointmentRecordSize, 0u);
  releaseAppointmentFile(f);
}

TEST_F(SharingTest, ReadingLeavesThePairAsItIsAndCopiesComeOnlyAfterThePassword) {
  StoreRig reader(fs, otherUi);
  reader.store.access = AccessMode::read;
  reader.store.safetyCopies = false;
  const std::string data = *fs.fileContent("/d/a.tq4"), index = *fs.fileContent("/d/a.tdx");
  FileTime before = 0, after = 0;
  fs.modificationTime("/d/a.tdx", before);
  AppointmentFile* f = openAppointmentFile(reader.store, FilePath::fromNative("/d/a.tq4"), false);
  ASSERT_TRUE(f);
  EXPECT_EQ(indexTexts(*f).size(), 1u);
  releaseAppointmentFile(f);
  EXPECT_EQ(*fs.fileContent("/d/a.tq4"), data);
  EXPECT_EQ(*fs.fileContent("/d/a.tdx"), index);
  fs.modificationTime("/d/a.tdx", after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(fs.calls(FsOp::createTempFile), 0);

  // A protected file whose password is not given: no copy is taken.
  {
    StoreRig setter(fs, windowsUi);
    AppointmentFile* p = openAppointmentFile(setter.store, FilePath::fromNative("/d/a.tq4"), false);
    ASSERT_TRUE(p);
    windowsUi.inputText = "abc";
    ASSERT_TRUE(changePassword(*p));
    releaseAppointmentFile(p);
  }
  StoreRig windows(fs, windowsUi);
  windowsUi.password = "falsch";
  fs.resetCounts();
  EXPECT_EQ(openAppointmentFile(windows.store, FilePath::fromNative("/d/a.tq4"), false), nullptr);
  EXPECT_EQ(fs.calls(FsOp::createTempFile), 0);
}

}  // namespace
}  // namespace q4::testing
