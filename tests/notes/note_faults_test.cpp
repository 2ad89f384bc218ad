// Fault injection over the operations that write notes: every call of the file system fails in
// turn (once or from then on), under each answer to the retry report, and afterwards the note
// and the appointment that refers to it are whole: the old state or the new one, never a
// half-written note and never a number whose file is missing.
#include <gtest/gtest.h>

#include <functional>

#include "../appointments/store_fixture.h"
#include "../recurrence/rule_test_calendars.h"
#include "notes/note_editor.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::Fault;
using testing::FakeFileSystem;
using testing::PolicyUi;

const MessageAnswer kPolicies[] = {MessageAnswer::yes, MessageAnswer::no, MessageAnswer::cancel};

struct FaultRun {
  MessageAnswer policy;
  Fault fault;
  std::string trace;
};

// Runs the scenario with call 1, 2, ... failing, once and from then on, under each answer,
// until the scenario reports that the fault no longer struck (or a check failed).
void sweep(const std::function<bool(const FaultRun&)>& scenario) {
  for (MessageAnswer policy : kPolicies) {
    for (bool persistent : {false, true}) {
      for (long n = 1;; ++n) {
        FaultRun run{policy, {}, std::to_string(static_cast<int>(policy)) + (persistent ? " persistent " : " once ") +
                                std::to_string(n)};
        run.fault.atCall = n;
        run.fault.persistent = persistent;
        run.fault.code = 162;
        if (!scenario(run) || ::testing::Test::HasFailure()) break;
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(NoteFaults, AWriteLeavesTheOldNoteOrTheNewOne) {
  const NoteDirectory dir("/A/N/"_path);
  sweep([&](const FaultRun& run) {
    FakeFileSystem fs;
    PolicyUi ui;
    ui.retryAnswer = run.policy;
    FileContext ctx{fs, ui};
    fs.putFile("/A/N/00000001.NTZ", "alt");
    fs.addFault(run.fault);
    const bool written = writeNote(ctx, 1, dir, "neuer Text");
    const bool struck = fs.faultStruck();
    fs.clearFaults();
    EXPECT_EQ(fs.openHandles(), 0) << run.trace;
    // What a power cut right now would leave.
    fs.crash();
    EXPECT_EQ(fs.fileContent("/A/N/00000001.NTZ"), written ? "neuer Text" : "alt") << run.trace;
    if (!run.fault.persistent) {
      EXPECT_EQ(fs.allFiles().size(), 1u) << run.trace;  // no scratch file left
    }
    if (!struck) {
      EXPECT_TRUE(written) << run.trace;
    }
    return struck;
  });
}

// A Ui that also answers the note dialogs: the hint with OK, the editor by typing a text.
class TypingUi : public PolicyUi {
 public:
  int showDialog(DialogData& d) override {
    if (d.dialogId() == NotesHintDialog::kId) return kDialogOk;
    if (auto* note = dynamic_cast<NoteDialog*>(&d)) {
      TextEditField field;
      note->editor.attach(field);
      field.type("Notiztext");
      note->editor.accept();
      note->editor.detach();
      return kDialogOk;
    }
    return PolicyUi::showDialog(d);
  }
};

TEST(NoteFaults, EditingANewNoteLeavesNoDanglingNumber) {
  constexpr char kName[] = "/D/PLAN.TQ4";
  const std::int32_t day = testing::greg(6, 3, 2023);
  sweep([&](const FaultRun& run) {
    FakeFileSystem fs;
    EXPECT_EQ(fs.makeDirectory("/D"), 0);
    testing::writeFile(fs, kName, {testing::makeEntry(day, 10, 0, "Termin")});
    bool struck = false;
    bool edited = false;
    {
      TypingUi ui;
      ui.retryAnswer = run.policy;
      testing::StoreRig rig(fs, ui);
      AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(kName), false);
      if (!f) return false;
      ListEntry entry;
      entry.recordNumber = 1;
      entry.file = f;
      EXPECT_TRUE(readRecord(*f, 1, entry.record)) << run.trace;
      FixedClock clock(day);
      CalendarList calendars;
      NoteEditorServices services{{fs, ui}, calendars, clock};
      fs.resetCounts();
      fs.addFault(run.fault);
      edited = editNote(services, entry);
      struck = fs.faultStruck();
      fs.clearFaults();
      releaseAppointmentFile(f);
    }
    EXPECT_EQ(fs.openHandles(), 0) << run.trace;
    // Read back with a person who keeps everything.
    PolicyUi ui;
    testing::StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(kName), false);
    if (!f) return false;
    AppointmentRecord r;
    EXPECT_TRUE(readRecord(*f, 1, r)) << run.trace;
    if (r.noteNumber != 0) {
      EXPECT_EQ(r.noteNumber, 1) << run.trace;
      EXPECT_EQ(fs.fileContent("/D/PLAN/00000001.NTZ"), "Notiztext") << run.trace;
    }
    // After No ("go on as if it worked") the store may report a record write as done that
    // never happened; otherwise a finished editing is stored.
    if (edited && run.policy != MessageAnswer::no) {
      EXPECT_EQ(r.noteNumber, 1) << run.trace;
    }
    releaseAppointmentFile(f);
    if (!struck) {
      EXPECT_TRUE(edited) << run.trace;
    }
    return struck;
  });
}

}  // namespace
}  // namespace q4
