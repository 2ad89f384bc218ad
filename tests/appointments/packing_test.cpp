// Packing: nothing to do without deleted records; otherwise the live records renumbered in
// their old order, the index rebuilt, the windows told, unused note files offered for deletion;
// a failure given up leaves the file as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "appointments/file_check.h"
#include "appointments/packing.h"
#include "appointments/placement_index.h"
#include "notes/note_files.h"
#include "store_fixture.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::FakeFileSystem;
using testing::ScriptedUi;
using testing::StoreRig;

class PackingTest : public ::testing::Test {
 protected:
  PackingTest() {
    fs.makeDirectory("/D");
    fs.makeDirectory("/D/PLAN");
    rig.events.subscribe([this](const StoreEvent& e) {
      if (e.message == StoreMessage::filePacked) ++packedEvents;
    });
  }
  void SetUp() override {
    file = openAppointmentFile(rig.store, FilePath::fromNative("/D/PLAN.TQ4"), false);
    ASSERT_NE(file, nullptr);
    packedEvents = 0;
  }
  void TearDown() override {
    releaseAppointmentFile(file);
    EXPECT_TRUE(ui.exhausted());
  }
  std::int32_t add(const std::string& text, std::int32_t note = 0) {
    ListEntry e = testing::makeEntry(2451545 + static_cast<int>(text.size()), 9, 0, text);
    e.record.noteNumber = note;
    e.state = kEntryChanged;
    EXPECT_TRUE(saveEntry(e, *file));
    return e.recordNumber;
  }
  void remove(std::int32_t n) {
    ListEntry e;
    e.recordNumber = n;
    e.state = kEntryDeleted;
    ASSERT_TRUE(saveEntry(e, *file));
  }
  // "number:text" in index order.
  std::vector<std::string> records() {
    std::vector<std::string> out;
    for (const auto& [number, r] : testing::recordsInIndexOrder(*file))
      out.push_back(std::to_string(number) + ":" + r.text);
    return out;
  }

  FakeFileSystem fs;
  ScriptedUi ui;
  StoreRig rig{fs, ui};
  AppointmentFile* file = nullptr;
  int packedEvents = 0;
};

TEST(NoteFiles, NamesInTheDirectoryOfTheFilesBaseName) {
  EXPECT_EQ(noteDirectoryOf("/A/TERMINE.TQ4"_path).native(), "/A/TERMINE/");
  EXPECT_EQ(noteFileName(7, NoteDirectory("/A/TERMINE/"_path)).native(), "/A/TERMINE/00000007.NTZ");
}

TEST_F(PackingTest, AFileWithoutDeletedRecordsIsLeftAsItIs) {
  add("a");
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(packAppointmentFile(*file));
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{"Packen nicht erforderlich!"}));
  EXPECT_EQ(packedEvents, 0);
}

TEST_F(PackingTest, LiveRecordsAreRenumberedAndUnusedNotesMayGo) {
  for (MessageAnswer answer : {MessageAnswer::no, MessageAnswer::yes}) {
    SCOPED_TRACE(answer == MessageAnswer::yes ? "yes" : "no");
    TearDown();
    fs.remove("/D/PLAN.TQ4");
    fs.remove("/D/PLAN.TDX");
    SetUp();
    for (int n : {1, 2, 3}) fs.putFile(noteFileName(n, NoteDirectory("/D/PLAN/"_path)).heldName(), "Notiz");
    std::int32_t gone = add("weg", 3);
    add("bb", 1);
    std::int32_t alsoGone = add("cccc");
    add("ddddd", 2);
    remove(gone);
    remove(alsoGone);
    ui.answer(answer);
    EXPECT_TRUE(packAppointmentFile(*file));
    EXPECT_EQ(ui.lastMessage()->text, "Unbenutzte Notiz-Dateien l\xF6schen?");
    EXPECT_EQ(ui.lastMessage()->caption, "");
    EXPECT_EQ(records(), (std::vector<std::string>{"1:bb", "2:ddddd"}));
    EXPECT_EQ(totalRecords(file->data), 3);
    EXPECT_EQ(packedEvents, 1);
    EXPECT_TRUE(fs.exists("/D/PLAN/00000001.NTZ"));
    EXPECT_TRUE(fs.exists("/D/PLAN/00000002.NTZ"));
    EXPECT_EQ(fs.exists("/D/PLAN/00000003.NTZ"), answer == MessageAnswer::no);
    for (const std::string& f : fs.allFiles()) EXPECT_EQ(f.find("#~$"), std::string::npos) << f;
  }
}

TEST_F(PackingTest, AProtectedFileStaysReadable) {
  file->settings.password = maskPassword("geheim");
  add("a");
  std::int32_t gone = add("bb");
  add("ccc");
  remove(gone);
  EXPECT_TRUE(packAppointmentFile(*file));
  EXPECT_EQ(records(), (std::vector<std::string>{"1:a", "2:ccc"}));
}

// Files larger than one read: the live records keep their order across the pieces, the
// rebuilt index holds each under its key, and the check finds the pair sound.
TEST_F(PackingTest, AFileOfSeveralReadsIsPackedInOrderAndChecksSound) {
  for (const char* password : {"", "geheim"}) {
    file->settings.password = *password ? maskPassword(password) : "";
    struct Live {
      std::int32_t record;
      std::int32_t day;
      std::string text;
    };
    std::vector<Live> live;
    std::vector<std::int32_t> gone;
    for (int i = 0; i < 5000; ++i) {
      ListEntry e = testing::makeEntry(2451545 + (i * 37) % 101, 9, 0, std::string(password) + std::to_string(i));
      e.state = kEntryChanged;
      ASSERT_TRUE(saveEntry(e, *file));
      if (i % 3 == 0) gone.push_back(e.recordNumber);
      else live.push_back({e.recordNumber, e.record.key.day, e.record.text});
    }
    for (std::int32_t n : gone) remove(n);
    // Renumbered in the order of their old numbers (the second case's reuse the free ones).
    std::sort(live.begin(), live.end(), [](const Live& a, const Live& b) { return a.record < b.record; });
    ASSERT_TRUE(packAppointmentFile(*file)) << password;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < live.size(); ++i) expected.push_back(std::to_string(i + 1) + ":" + live[i].text);
    std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
      return live[std::stoul(a) - 1].day < live[std::stoul(b) - 1].day;
    });
    EXPECT_EQ(records(), expected) << password;
    AppointmentCheck check = checkAppointmentFile(*file);
    EXPECT_TRUE(check.ok()) << password << ": " << check.findings.front();
    EXPECT_EQ(check.liveRecords, static_cast<std::int32_t>(live.size())) << password;
    // The next case starts from a file of deleted records only.
    for (std::int32_t n = 1; n < totalRecords(file->data); ++n) remove(n);
  }
}

// A failure given up leaves the file as it was: a read of the data file, and a flush of the
// packed file, which is made beside the data file and must reach the device before it takes
// the data file's place. Nothing is left beside the file.
TEST_F(PackingTest, AFailureGivenUpLeavesTheFileAsItWas) {
  add("a");
  std::int32_t gone = add("bb");
  add("ccc");
  remove(gone);
  closeFiles(*file);
  const std::optional<std::string> before = fs.fileContent("/D/PLAN.TQ4");
  for (auto [op, path] : {std::pair{testing::FsOp::read, "PLAN.TQ4"}, std::pair{testing::FsOp::flush, ".PK$"}}) {
    testing::Fault f = testing::failAt(1, op, 162, true);
    f.pathContains = path;
    fs.addFault(f);
    ui.answer(MessageAnswer::cancel);
    EXPECT_FALSE(packAppointmentFile(*file)) << path;
    fs.clearFaults();
    EXPECT_EQ(fs.fileContent("/D/PLAN.TQ4"), before);
    EXPECT_EQ(packedEvents, 0);
    for (const std::string& name : fs.allFiles()) EXPECT_EQ(name.find("PK$"), std::string::npos) << name;
  }
  EXPECT_EQ(records(), (std::vector<std::string>{"1:a", "3:ccc"}));
  for (const std::string& name : fs.allFiles()) EXPECT_EQ(name.find(".PK$"), std::string::npos) << name;
}

}  // namespace
}  // namespace q4

namespace q4 {
namespace {

// Every file call of the packing fails once in turn (the person cancels the retry report):
// afterwards, reopened, the file holds the same appointments, packed or not.
TEST(PackingFaults, NoAppointmentIsLostWhereverTheDiskFails) {
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    FakeFileSystem fs;
    testing::PolicyUi ui;
    bool struck = false;
    {
      StoreRig rig(fs, ui);
      AppointmentFile* file = openAppointmentFile(rig.store, FilePath::fromNative("/PLAN.TQ4"), false);
      ASSERT_NE(file, nullptr);
      std::vector<std::int32_t> numbers;
      for (const char* text : {"a", "bb", "ccc", "dddd"}) {
        ListEntry e = testing::makeEntry(2451545, 9, 0, text);
        e.state = kEntryChanged;
        ASSERT_TRUE(saveEntry(e, *file));
        numbers.push_back(e.recordNumber);
      }
      ListEntry gone;
      gone.recordNumber = numbers[1];
      gone.state = kEntryDeleted;
      ASSERT_TRUE(saveEntry(gone, *file));
      ASSERT_TRUE(ensureOpen(*file));
      fs.resetCounts();
      fs.addFault(testing::failAt(n, testing::FsOp::any, 162));
      packAppointmentFile(*file);
      struck = fs.faultStruck();
      fs.clearFaults();
      releaseAppointmentFile(file);
    }
    StoreRig again(fs, ui);
    AppointmentFile* file = openAppointmentFile(again.store, FilePath::fromNative("/PLAN.TQ4"), false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(testing::indexTexts(*file), (std::vector<std::string>{"a", "ccc", "dddd"}));
    releaseAppointmentFile(file);
    if (!struck) break;
  }
}

}  // namespace
}  // namespace q4
