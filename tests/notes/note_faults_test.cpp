// Fault injection over the operations that write notes: every call of the file system fails in
// turn (once or from then on), under each answer to the retry report, and afterwards the note
// and the appointment that refers to it are whole: the old state or the new one, never a
// half-written note and never a number whose file is missing.
#include <gtest/gtest.h>

#include "../appointments/store_fixture.h"
#include "../recurrence/rule_test_calendars.h"
#include "notes/note_editor.h"

namespace q4 {
namespace {

using testing::Fault;
using testing::FakeFileSystem;
using testing::PolicyUi;

const MessageAnswer kPolicies[] = {MessageAnswer::yes, MessageAnswer::no, MessageAnswer::cancel};

Fault failingCall(long n, bool persistent) {
  Fault f;
  f.atCall = n;
  f.persistent = persistent;
  f.code = 162;
  return f;
}

TEST(NoteFaults, AWriteLeavesTheOldNoteOrTheNewOne) {
  const NoteDirectory dir("/A/N/");
  for (MessageAnswer policy : kPolicies) {
    for (bool persistent : {false, true}) {
      for (long n = 1;; ++n) {
        const std::string trace = std::to_string(static_cast<int>(policy)) + (persistent ? " persistent " : " once ") +
                                  std::to_string(n);
        FakeFileSystem fs;
        PolicyUi ui;
        ui.retryAnswer = policy;
        FileContext ctx{fs, ui};
        fs.putFile("/A/N/00000001.NTZ", "alt");
        fs.addFault(failingCall(n, persistent));
        const bool written = writeNote(ctx, 1, dir, "neuer Text");
        const bool struck = fs.faultStruck();
        fs.clearFaults();
        EXPECT_EQ(fs.openHandles(), 0) << trace;
        // What a power cut right now would leave.
        fs.crash();
        EXPECT_EQ(fs.fileContent("/A/N/00000001.NTZ"), written ? "neuer Text" : "alt") << trace;
        if (!persistent) {
          EXPECT_EQ(fs.allFiles().size(), 1u) << trace;  // no scratch file left
        }
        if (!struck) {
          EXPECT_TRUE(written) << trace;
          break;
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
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
  for (MessageAnswer policy : kPolicies) {
    for (bool persistent : {false, true}) {
      for (long n = 1;; ++n) {
        const std::string trace = std::to_string(static_cast<int>(policy)) + (persistent ? " persistent " : " once ") +
                                  std::to_string(n);
        FakeFileSystem fs;
        ASSERT_EQ(fs.makeDirectory("/D"), 0);
        testing::writeFile(fs, kName, {testing::makeEntry(day, 10, 0, "Termin")});
        bool struck = false;
        bool edited = false;
        {
          TypingUi ui;
          ui.retryAnswer = policy;
          testing::StoreRig rig(fs, ui);
          AppointmentFile* f = openAppointmentFile(rig.store, kName, false);
          ASSERT_NE(f, nullptr) << trace;
          ListEntry entry;
          entry.recordNumber = 1;
          entry.file = f;
          ASSERT_TRUE(readRecord(*f, 1, entry.record)) << trace;
          FixedClock clock(day);
          CalendarList calendars;
          NoteEditorServices services{{fs, ui}, calendars, clock};
          fs.resetCounts();
          fs.addFault(failingCall(n, persistent));
          edited = editNote(services, entry);
          struck = fs.faultStruck();
          fs.clearFaults();
          releaseAppointmentFile(f);
        }
        EXPECT_EQ(fs.openHandles(), 0) << trace;
        // Read back with a person who keeps everything.
        PolicyUi ui;
        testing::StoreRig rig(fs, ui);
        AppointmentFile* f = openAppointmentFile(rig.store, kName, false);
        ASSERT_NE(f, nullptr) << trace;
        AppointmentRecord r;
        ASSERT_TRUE(readRecord(*f, 1, r)) << trace;
        if (r.noteNumber != 0) {
          EXPECT_EQ(r.noteNumber, 1) << trace;
          EXPECT_EQ(fs.fileContent("/D/PLAN/00000001.NTZ"), "Notiztext") << trace;
        }
        // After No ("go on as if it worked") the store may report a record write as done that
        // never happened; otherwise a finished editing is stored.
        if (edited && policy != MessageAnswer::no) {
          EXPECT_EQ(r.noteNumber, 1) << trace;
        }
        releaseAppointmentFile(f);
        if (!struck) {
          EXPECT_TRUE(edited) << trace;
          break;
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace q4
