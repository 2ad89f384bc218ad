// Fault injection over every file step of the store's writing operations: for N = 1, 2, ...
// the N-th file-system call fails (once, or from then on), the I/O error report is answered
// Yes, No or Cancel, and afterwards a fresh start must open the file, find it consistent and
// find every appointment saved before the failing operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/bytes.h"
#include "store_fixture.h"

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::Fault;
using testing::indexTexts;
using testing::makeEntry;
using testing::PolicyUi;
using testing::StoreRig;

constexpr std::int32_t kDay = 2451000;
const char* const kName = "/d/r.tq4";

// States what verify() accepts after a fault. A text found in neither list is an error; one in
// mayHave may be present or absent, since the fault can fall before or after it is written.
struct Outcome {
  std::vector<std::string> mustHave;  // saved before the failing operation
  std::vector<std::string> mayHave;   // what the operation itself may have added
  bool exactIfRetried = false;        // a retried single fault must give exactly mustHave
  std::vector<std::string> names{kName};  // where the file may be afterwards
};

// The operation under test, run on an open file whose appointments are "a", "b", "c" and
// which has had "x" saved in this session.
struct Scenario {
  const char* name;
  std::function<void(StoreRig&, PolicyUi&, AppointmentFile*&, std::vector<ListEntry>&)> run;
  Outcome outcome;
};

void buildBase(FakeFileSystem& fs) {
  fs.putFile("/d/.keep", "");
  testing::writeFile(fs, kName, {makeEntry(kDay, 8, 0, "a"), makeEntry(kDay, 9, 0, "b"), makeEntry(kDay + 1, 255, 255, "c")});
}

// Opens the file the way a fresh start would, finding which password it has.
void verify(FakeFileSystem& fs, const Outcome& want, bool retriedOnce, const std::string& trace) {
  SCOPED_TRACE(trace);
  std::string name;
  // The last existing name wins, so when saving under another name has produced the new file, that
  // one is checked rather than the old.
  for (const auto& n : want.names)
    if (fs.fileContent(n)) name = n;
  ASSERT_FALSE(name.empty()) << "the file is gone";
  PolicyUi ui;
  std::string header = *fs.fileContent(name);
  ASSERT_GE(header.size(), 94u);
  // The settings block starts at offset 60 of the header. It holds the masked password, and
  // masking it again gives the plain one to type into the dialog. Reading it from the file is
  // needed because a failed password change may leave either the old or the new one.
  std::string stored = decodeSettings(reinterpret_cast<const std::uint8_t*>(header.data()) + 60).password;
  ui.password = maskPassword(stored);
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
  ASSERT_NE(f, nullptr) << (ui.messages.empty() ? "" : ui.messages.back());
  AppointmentCheck check = checkAppointmentFile(*f);
  EXPECT_TRUE(check.ok()) << check.findings.front();
  std::vector<std::string> texts = indexTexts(*f);
  // The index and the data file must agree: a live record missing from the index, or an entry too
  // many, changes one of the two counts.
  EXPECT_EQ(static_cast<int>(texts.size()), check.liveRecords);
  for (const auto& t : want.mustHave)
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << "lost: " << t;
  for (const auto& t : texts) {
    bool known = std::find(want.mustHave.begin(), want.mustHave.end(), t) != want.mustHave.end() ||
                 std::find(want.mayHave.begin(), want.mayHave.end(), t) != want.mayHave.end();
    EXPECT_TRUE(known) << "unexpected: " << t;
  }
  // Only a single fault answered with Yes lets the operation finish as if nothing had happened, so
  // only then can the exact result be demanded.
  if (retriedOnce && want.exactIfRetried) {
    std::vector<std::string> a = texts, b = want.mustHave;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
  }
  releaseAppointmentFile(f);
}

// Runs the scenario for each of the three answers, with a single and a lasting fault, and for each
// position n. Every round starts on a new file system, so the damage of one round cannot carry
// over into the next.
void runScenario(const Scenario& sc) {
  const MessageAnswer policies[] = {MessageAnswer::yes, MessageAnswer::no, MessageAnswer::cancel};
  for (MessageAnswer policy : policies) {
    for (bool persistent : {false, true}) {
      for (long n = 1;; ++n) {
        std::string trace = std::string(sc.name) + " answer " + std::to_string(static_cast<int>(policy)) +
                            (persistent ? " persistent" : " once") + " at call " + std::to_string(n);
        FakeFileSystem fs;
        buildBase(fs);
        bool struck = false;
        {
          PolicyUi ui;
          ui.retryAnswer = policy;
          StoreRig rig(fs, ui);
          AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(kName), false);
          ASSERT_NE(f, nullptr) << trace;
          std::vector<ListEntry> entries;
          ListEntry x = makeEntry(kDay, 10, 0, "x");
          // "x" is saved before the count is reset and the fault set, so it counts as stored when
          // the tested operation begins.
          ASSERT_TRUE(saveEntry(x, *f)) << trace;
          entries.push_back(x);
          fs.resetCounts();
          Fault fault;
          fault.atCall = n;
          fault.persistent = persistent;
          fault.code = 162;
          fs.addFault(fault);
          sc.run(rig, ui, f, entries);
          struck = fs.faultStruck();
          fs.clearFaults();
          // The scenario receives f by reference and sets it to nullptr when it has released the
          // file itself; otherwise the file would be released twice.
          if (f) releaseAppointmentFile(f);
        }
        // Counted after the block, when the rig is gone too; a handle still open here was left
        // behind on an error path.
        EXPECT_EQ(fs.openHandles(), 0) << trace;
        verify(fs, sc.outcome, policy == MessageAnswer::yes && !persistent, trace);
        // The round without a struck fault is verified as well before the loop ends. After a
        // failure the loop stops too, so that one defect is not reported for every later n.
        if (::testing::Test::HasFailure() || !struck) break;
      }
    }
  }
}

const std::vector<std::string> kBefore{"a", "b", "c", "x"};

TEST(ReliabilityTest, SaveEntryOfANewAppointment) {
  runScenario({"append", [](StoreRig& rig, PolicyUi&, AppointmentFile*& f, std::vector<ListEntry>&) {
                 // With the files closed, so that the opening of saveEntry's ensureOpen counts too.
                 closeAllFiles(rig.store);
                 ListEntry y = makeEntry(kDay, 11, 0, "y");
                 saveEntry(y, *f);
               },
               {kBefore, {"y"}}});
}

TEST(ReliabilityTest, SaveEntryOfAMovedAppointment) {
  runScenario({"move", [](StoreRig&, PolicyUi&, AppointmentFile*& f, std::vector<ListEntry>& e) {
                 // Changes both the day and the text, so the index key and the record must be
                 // rewritten. The new text tells the moved version from the old one.
                 e[0].record.key.day = kDay + 5;
                 e[0].record.text = "x moved";
                 e[0].state = kEntryChanged;
                 saveEntry(e[0], *f);
               },
               {{"a", "b", "c"}, {"x", "x moved"}}});
}

TEST(ReliabilityTest, SaveEntryOfADeletedAppointment) {
  runScenario({"delete", [](StoreRig&, PolicyUi&, AppointmentFile*& f, std::vector<ListEntry>& e) {
                 e[0].state = kEntryDeleted;
                 saveEntry(e[0], *f);
               },
               {{"a", "b", "c"}, {"x"}}});
}

TEST(ReliabilityTest, ClosingWithYes) {
  runScenario({"close yes", [](StoreRig&, PolicyUi& ui, AppointmentFile*& f, std::vector<ListEntry>&) {
                 ui.closeAnswer = MessageAnswer::yes;
                 closeAppointmentFile(*f, true);
               },
               {kBefore, {}}});
}

TEST(ReliabilityTest, ClosingWithNo) {
  runScenario({"close no", [](StoreRig&, PolicyUi& ui, AppointmentFile*& f, std::vector<ListEntry>&) {
                 // Answering No discards what was saved in this session. "x" must therefore be
                 // gone after a retried fault, but may remain when the restoring itself was broken
                 // off.
                 ui.closeAnswer = MessageAnswer::no;
                 closeAppointmentFile(*f, true);
               },
               {{"a", "b", "c"}, {"x"}, true}});
}

TEST(ReliabilityTest, SavingUnderAnotherName) {
  Outcome o{kBefore, {}};
  // The name is entered in lower case, but the file is looked up in upper case. The old name stays
  // in the list because the fault may strike before the new file exists.
  o.names = {kName, "/D/NEU.TQ4"};
  runScenario({"save as", [](StoreRig&, PolicyUi& ui, AppointmentFile*& f, std::vector<ListEntry>&) {
                 ui.saveName = FilePath::fromNative("/d/neu.tq4");
                 saveAppointmentFileAs(*f);
               },
               o});
}

TEST(ReliabilityTest, Saving) {
  runScenario({"save", [](StoreRig&, PolicyUi&, AppointmentFile*& f, std::vector<ListEntry>&) {
                 // After a failed save the file is released here and f cleared, so runScenario
                 // does not touch it again.
                 if (!saveAppointmentFile(*f)) {
                   releaseAppointmentFile(f);
                   f = nullptr;
                 }
               },
               {kBefore, {}}});
}

TEST(ReliabilityTest, ChangingThePassword) {
  runScenario({"password", [](StoreRig&, PolicyUi& ui, AppointmentFile*& f, std::vector<ListEntry>&) {
                 ui.inputText = "neu";
                 changePassword(*f);
               },
               {kBefore, {}}});
}

TEST(ReliabilityTest, Opening) {
  // The opening of a file whose index must be rebuilt, with its safety copies.
  runScenario({"open", [](StoreRig& rig, PolicyUi&, AppointmentFile*& f, std::vector<ListEntry>&) {
                 releaseAppointmentFile(f);
                 f = nullptr;
                 // Gives the index an old modification time, so that it no longer fits the data
                 // file and the opening has to rebuild it.
                 rig.store.fs.setModificationTime(FilePath::fromNative("/d/r.tdx"), 5);
                 f = openAppointmentFile(rig.store, FilePath::fromNative(kName), false);
               },
               {kBefore, {}}});
}

}  // namespace
}  // namespace q4

namespace q4 {
namespace {

TEST(ReliabilityTest, UpgradingAFormat100File) {
  const Outcome want{{"Kaffee", "Geburtstag J\xF6rg", "fr\xFCh"}, {}};
  for (MessageAnswer policy : {MessageAnswer::yes, MessageAnswer::no, MessageAnswer::cancel}) {
    for (bool persistent : {false, true}) {
      for (long n = 1;; ++n) {
        std::string trace = "upgrade answer " + std::to_string(static_cast<int>(policy)) +
                            (persistent ? " persistent" : " once") + " at call " + std::to_string(n);
        testing::FakeFileSystem fs;
        fs.putFile(kName, testing::format100File());
        bool struck = false;
        {
          PolicyUi ui;
          ui.retryAnswer = policy;
          StoreRig rig(fs, ui);
          Fault fault;
          fault.atCall = n;
          fault.persistent = persistent;
          // Set before the file is opened, so that n runs through the calls of the whole upgrade,
          // beginning with the first read of the old file.
          fs.addFault(fault);
          AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(kName), false);
          struck = fs.faultStruck();
          fs.clearFaults();
          releaseAppointmentFile(f);
        }
        EXPECT_EQ(fs.openHandles(), 0) << trace;
        // Passes false even for a retried fault, so the exact comparison is left out. The three
        // appointments must all be present, and with mayHave empty no other text is accepted.
        verify(fs, want, false, trace);
        if (::testing::Test::HasFailure() || !struck) break;
      }
    }
  }
}

}  // namespace
}  // namespace q4
