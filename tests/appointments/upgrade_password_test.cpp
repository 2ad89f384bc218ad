/*
 * Checks two operations that rewrite a whole appointment file: the upgrade of a format 1.00 file
 * during opening, and changePassword. The tests queue their answers in a ScriptedUi before the
 * call that will ask for them, then look at messages, the index walk and the raw bytes. The fake
 * file system outlives the single StoreRig, so a file released by one store is opened afresh by
 * the next. An opened file is released before its bytes are compared, so that the comparison
 * covers what closing writes.
 */
#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "platform/codepage.h"
#include "store_fixture.h"

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::indexTexts;
using testing::makeEntry;
using testing::ScriptedUi;
using testing::StoreRig;
using testing::format100File;

// The same day as kOldFileDay in the fixture; the key expected after the upgrade depends on it.
constexpr std::int32_t kDay = 2450000;

class UpgradeTest : public ::testing::Test {
 protected:
  FakeFileSystem fs;
  ScriptedUi ui;
};

TEST_F(UpgradeTest, Format100IsUpgradedAfterOk) {
  fs.putFile("/d/alt.tq4", format100File());
  // Not a usable index, so the walk below can only succeed on one built during the opening.
  fs.putFile("/d/alt.tdx", "an index of the old generation");
  StoreRig rig(fs, ui);
  ui.answer(MessageAnswer::ok);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/alt.tq4"), false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ui.lastMessage()->text,
            "/d/alt.tq4: Dateiformat wird angepa\xDFt!\nFr\xFChere Programmversionen k\xF6nnen die Datei dann nicht mehr lesen!");
  EXPECT_EQ(ui.lastMessage()->buttons, MessageButtons::okCancel);
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  EXPECT_EQ(f->settings.gridStep, 30);
  // Live records renumbered densely, in index order; the deleted one is gone.
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"fr\xFCh", "Kaffee", "Geburtstag J\xF6rg"}));
  AppointmentRecord r;
  // Record 2 is the birthday. The old file holds it at 0:00 with 4 as the last key field; the
  // upgrade turns this into 255:255 and 6, which places it behind "Kaffee" at 14:00 on the same
  // day. Its duration goes from 0 to 1.
  ASSERT_TRUE(readRecord(*f, 2, r));
  EXPECT_EQ(r.key, (AppointmentKey{kDay, 255, 255, 6}));
  EXPECT_EQ(r.noteNumber, 0);
  EXPECT_EQ(r.duration, 1);
  AppointmentCheck check = checkAppointmentFile(*f);
  EXPECT_TRUE(check.ok()) << check.findings.front();
  EXPECT_EQ(check.liveRecords, 3);
  EXPECT_EQ(check.freeRecords, 0);
  releaseAppointmentFile(f);

  std::string data = *fs.fileContent("/d/alt.tq4");
  // The header and three live records of 312 bytes make 1248; the old file had a header and four
  // records of 296 bytes, 1480 in all.
  EXPECT_EQ(data.size(), 4 * 312u);
  EXPECT_EQ(detectFormat(data), FileFormat::format200);
  // These are the last twelve bytes of record 1, beyond the 296 that an old record had.
  for (std::size_t i = 300; i < 312; ++i) EXPECT_EQ(data[312 + i], 0) << i;
  std::vector<std::string> names;
  // Compared in capitals, so the case in which a name was created does not matter; the exact list
  // also shows that no work or backup file stayed behind.
  for (const auto& n : fs.allFiles()) names.push_back(upperAscii(n));
  EXPECT_EQ(names, (std::vector<std::string>{"/D/.ALT.TQ4.LOCK", "/D/ALT.TDX", "/D/ALT.TQ4"}));
}

TEST_F(UpgradeTest, RefusedForProtectedFilesAndOnCancel) {
  const std::string original = format100File(maskPassword("x"));
  fs.putFile("/d/alt.tq4", original);
  StoreRig rig(fs, ui);
  ui.answer(MessageAnswer::ok).answer(MessageAnswer::ok);
  EXPECT_EQ(openAppointmentFile(rig.store, FilePath::fromNative("/d/alt.tq4"), false), nullptr);
  EXPECT_EQ(ui.lastMessage()->text,
            "Sie m\xFCssen zun\xE4" "chst mit der alten Programmversion das Passwort l\xF6schen!");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::information);
  EXPECT_EQ(*fs.fileContent("/d/alt.tq4"), original);

  fs.putFile("/d/frei.tq4", format100File());
  ui.answer(MessageAnswer::cancel);
  EXPECT_EQ(openAppointmentFile(rig.store, FilePath::fromNative("/d/frei.tq4"), false), nullptr);
  EXPECT_EQ(*fs.fileContent("/d/frei.tq4"), format100File());
}

TEST_F(UpgradeTest, AFailedUpgradePutsTheOldFileBack) {
  fs.putFile("/d/alt.tq4", format100File());
  testing::Fault fault;
  // No path is set, so the second write fails whichever file it goes to, after a first one went
  // through.
  fault.atCall = 2;
  fault.op = testing::FsOp::write;
  fault.code = 101;
  fs.addFault(fault);
  StoreRig rig(fs, ui);
  ui.answer(MessageAnswer::ok).answer(MessageAnswer::cancel);
  EXPECT_EQ(openAppointmentFile(rig.store, FilePath::fromNative("/d/alt.tq4"), false), nullptr);
  EXPECT_EQ(*fs.fileContent("/d/alt.tq4"), format100File());
}

// gtest builds a new fixture for each test, so each starts from the unprotected file with three
// live records and a freed one.
class PasswordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs.putFile("/d/.keep", "");
    testing::writeFile(fs, "/d/p.tq4",
                       {makeEntry(kDay, 8, 0, "eins"), makeEntry(kDay, 9, 0, "zwei"), makeEntry(kDay, 10, 0, "drei"),
                        testing::deletedEntry(makeEntry(kDay, 11, 0, "weg"))});
  }
  // Opens with the given password typed once.
  AppointmentFile* openWith(StoreRig& rig, ScriptedUi& u, const std::string& typed) {
    // Queued behind answers already waiting, so a caller can put a wrong password in front. typed
    // is captured by value because the function runs later, from inside the opening.
    u.answerDialogAs<PasswordDialog>([typed](PasswordDialog& d) {
      d.password = typed;
      return kDialogOk;
    });
    return openAppointmentFile(rig.store, FilePath::fromNative("/d/p.tq4"), false);
  }

  FakeFileSystem fs;
  ScriptedUi quiet;
  ScriptedUi ui;
  const std::vector<std::string> all{"eins", "zwei", "drei"};
};

TEST_F(PasswordFileTest, SetChangeAndRemove) {
  const std::string plain = *fs.fileContent("/d/p.tq4");
  {
    StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/p.tq4"), false);
    ui.answerInput("P");
    ASSERT_TRUE(changePassword(*f));
    EXPECT_EQ(ui.shown().back().caption, "Datei verschl\xFCsseln");
    EXPECT_EQ(ui.shown().back().text, "Passwort");
    EXPECT_TRUE(f->modified);
    EXPECT_EQ(indexTexts(*f), all);
    EXPECT_FALSE(rig.store.rawMode);
    releaseAppointmentFile(f);
  }
  const std::string scrambled = *fs.fileContent("/d/p.tq4");
  ASSERT_EQ(scrambled.size(), plain.size());
  // Starts at 312 to skip the header and goes record by record, the freed one included. The first
  // four bytes of a record stay in clear; the other 308 must differ as a block.
  for (std::size_t r = 312; r < plain.size(); r += 312) {
    EXPECT_EQ(scrambled.substr(r, 4), plain.substr(r, 4)) << "record " << r / 312;
    EXPECT_NE(scrambled.substr(r + 4, 308), plain.substr(r + 4, 308));
  }
  {
    StoreRig rig(fs, ui);
    AppointmentFile* f = openWith(rig, ui, "P");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(checkAppointmentFile(*f).ok());
    // The current password again: nothing is rewritten.
    fs.resetCounts();
    ui.answerInput("P");
    // False here means that there was nothing to change, not that a step failed.
    EXPECT_FALSE(changePassword(*f));
    EXPECT_EQ(fs.calls(testing::FsOp::write), 0);
    ui.answerInput("Q");
    ASSERT_TRUE(changePassword(*f));
    releaseAppointmentFile(f);
  }
  {
    StoreRig rig(fs, ui);
    // The order matters: first the wrong "P", then the OK for the complaint, and last the "Q" that
    // openWith adds to the queue.
    ui.answerDialogAs<PasswordDialog>([](PasswordDialog& d) {
          d.password = "P";
          return kDialogOk;
        })
        .answer(MessageAnswer::ok);
    AppointmentFile* f = openWith(rig, ui, "Q");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{"Falsches Passwort!"}));
    EXPECT_EQ(indexTexts(*f), all);
    ui.answerInput("");
    ASSERT_TRUE(changePassword(*f));
    EXPECT_TRUE(f->settings.password.empty());
    releaseAppointmentFile(f);
  }
  StoreRig rig(fs, quiet);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/p.tq4"), false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(indexTexts(*f), all);
  releaseAppointmentFile(f);
  // The records are back to their unprotected bytes.
  EXPECT_EQ(fs.fileContent("/d/p.tq4")->substr(312), plain.substr(312));
}

// Remembers what the password command offers in its input field.
class PrefillUi : public ScriptedUi {
 public:
  bool inputLine(const InputLineSpec& request, std::string& value) override {
    // Noted before the base class runs, because value is also the output and afterwards holds the
    // typed text.
    offered.push_back(value);
    return ScriptedUi::inputLine(request, value);
  }
  std::vector<std::string> offered;
};

TEST_F(PasswordFileTest, APasswordWithUmlautsOpensTheFileAgain) {
  const std::string typed = "J\xF6rg\xDF";
  PrefillUi u;
  {
    StoreRig rig(fs, u);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/p.tq4"), false);
    u.answerInput(typed);
    ASSERT_TRUE(changePassword(*f));
    releaseAppointmentFile(f);
  }
  StoreRig rig(fs, u);
  AppointmentFile* f = openWith(rig, u, typed);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(indexTexts(*f), all);
  // Offered as typed, and typed again it is the current password: nothing is rewritten.
  fs.resetCounts();
  u.answerInput(typed);
  EXPECT_FALSE(changePassword(*f));
  EXPECT_EQ(u.offered, (std::vector<std::string>{"", typed}));
  EXPECT_EQ(fs.calls(testing::FsOp::write), 0);
  releaseAppointmentFile(f);
  // No answer is left over, so the password dialog really was shown at the second opening.
  EXPECT_TRUE(u.exhausted());
}

TEST_F(PasswordFileTest, AnIndexRebuildReadsProtectedRecords) {
  {
    StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/p.tq4"), false);
    ui.answerInput("geheim");
    ASSERT_TRUE(changePassword(*f));
    releaseAppointmentFile(f);
  }
  // An index time that does not match the data file's makes the opening rebuild the index. The
  // records are scrambled by then, so the rebuild needs the password first.
  fs.setModificationTime("/d/p.tdx", 1);
  StoreRig rig(fs, ui);
  AppointmentFile* f = openWith(rig, ui, "geheim");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(indexTexts(*f), all);
  releaseAppointmentFile(f);
}

TEST_F(PasswordFileTest, ThreeWrongPasswordsKeepTheFileClosed) {
  {
    StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/p.tq4"), false);
    ui.answerInput("P");
    ASSERT_TRUE(changePassword(*f));
    releaseAppointmentFile(f);
  }
  StoreRig rig(fs, ui);
  for (int i = 0; i < 3; ++i)
    ui.answerDialogAs<PasswordDialog>([](PasswordDialog& d) {
        d.password = "nein";
        return kDialogOk;
      }).answer(MessageAnswer::ok);
  // The seventh and last answer: three rounds of password and OK take six, and this OK is for
  // "Pech gehabt!".
  ui.answer(MessageAnswer::ok);
  EXPECT_EQ(openAppointmentFile(rig.store, FilePath::fromNative("/d/p.tq4"), false), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "Pech gehabt!");
  EXPECT_TRUE(rig.store.openFiles.nodes().empty());
  // No safety copies are left behind.
  EXPECT_EQ(fs.allFiles(), (std::vector<std::string>{"/d/.keep", "/d/.p.tq4.lock", "/d/p.tdx", "/d/p.tq4"}));
}

}  // namespace
}  // namespace q4
