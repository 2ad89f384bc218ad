/*
 * Drives the appointment store through its public calls over a fake file system: opening and
 * sharing files, saving entries by their state, closing with and without the changes, saving under
 * another name and rebuilding an index that does not fit its data. A StoreRig ties the file system
 * to a scripted user interface, and answers have to be queued before the call that asks for them.
 * The file system outlives the rigs, so a second rig on the same files shows what really reached
 * them. Files opened in a test are released by it, because the release of the last user is what
 * ends a file's stay in the store. The event bus is tested on its own, without files.
 */
#include <gtest/gtest.h>

#include "appointments/file_check.h"
#include "platform/bytes.h"
#include "store_fixture.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::FakeFileSystem;
using testing::indexTexts;
using testing::makeEntry;
using testing::ScriptedUi;
using testing::StoreRig;

// The day most entries fall on; tests add 1 or 2 to it to get keys that sort behind it.
constexpr std::int32_t kDay = 2451545;

// Offers two user interfaces: quiet for runs in which no question may come up, and ui for runs
// that queue answers. The file system is shared by all rigs of a test, so one rig can reopen what
// another left.
class AppointmentFileTest : public ::testing::Test {
 protected:
  // Puts a file into /data so that the folder is there before a test opens or creates appointment
  // files in it.
  AppointmentFileTest() { fs.putFile("/data/.keep", "x"); }

  // A file with three appointments, closed again with its changes kept.
  void makeFile(const std::string& name, std::vector<ListEntry> entries) { testing::writeFile(fs, name, entries); }
  // The entries are handed over as b, a, c, so a later index order of a, b, c can only come from
  // the keys and not from the order of writing. The time 255:255 marks c as an entry without a
  // time.
  void makeStandardFile() {
    makeFile("/data/t.tq4", {makeEntry(kDay, 9, 0, "b"), makeEntry(kDay, 8, 0, "a"), makeEntry(kDay + 1, 255, 255, "c")});
  }

  FakeFileSystem fs;
  ScriptedUi quiet;  // expects nothing
  ScriptedUi ui;
};

// Names are matched without regard to letter case and a missing extension is filled in, so
// "/data/Privat" and "/DATA/privat.tq4" lead to the same object with a count of 2.
TEST_F(AppointmentFileTest, SharedByNameWithReferenceCounts) {
  StoreRig rig(fs, ui);
  ui.answer(MessageAnswer::yes);  // "Neue Datei anlegen?"
  AppointmentFile* a = openAppointmentFile(rig.store, FilePath::fromNative("/data/Privat"), true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->dataName.native(), "/data/Privat.TQ4");
  EXPECT_EQ(a->indexName.native(), "/data/Privat.TDX");
  EXPECT_TRUE(a->isNew);
  EXPECT_EQ(ui.lastMessage()->text, "Neue Datei /data/Privat.TQ4 anlegen?");  // the name it makes
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  AppointmentFile* b = openAppointmentFile(rig.store, FilePath::fromNative("/DATA/privat.tq4"), true);
  EXPECT_EQ(a, b);
  EXPECT_EQ(referenceCount(*a), 2);
  EXPECT_FALSE(isLastUser(*a));
  // The first release only lowers the count from 2 to 1 and the node stays in the list; the second
  // one removes it.
  releaseAppointmentFile(b);
  EXPECT_EQ(rig.store.openFiles.nodes().size(), 1u);
  EXPECT_TRUE(isLastUser(*a));
  releaseAppointmentFile(a);
  EXPECT_TRUE(rig.store.openFiles.nodes().empty());
  // Never changed: the new file disappears with its last user.
  EXPECT_FALSE(fs.fileContent("/data/privat.tq4"));
  EXPECT_FALSE(fs.fileContent("/data/privat.tdx"));

  // Declining the question gives a null pointer and must leave no file of that name behind.
  ui.answer(MessageAnswer::no);
  EXPECT_EQ(openAppointmentFile(rig.store, FilePath::fromNative("/data/other"), true), nullptr);
  EXPECT_FALSE(fs.fileContent("/data/other.tq4"));
}

TEST_F(AppointmentFileTest, NewFileHeaderCarriesSignatureAndSettings) {
  makeFile("/data/neu.tq4", {makeEntry(kDay, 8, 0, "x")});
  std::string data = *fs.fileContent("/data/neu.tq4");
  // Two records of 312 bytes, 624 in all: the header takes the first and the single appointment
  // the second.
  ASSERT_EQ(data.size(), 2 * 312u);
  EXPECT_EQ(detectFormat(data), FileFormat::format200);
  EXPECT_EQ(detectFormat(*fs.fileContent("/data/neu.tdx")), FileFormat::format200);
}

// Walks one file through the entry states (new, changed, unchanged, deleted) and checks after each
// step the index order, the events sent and the record numbers.
TEST_F(AppointmentFileTest, SaveEntryByStateWithItsEvents) {
  StoreRig rig(fs, quiet);
  // With false as the last argument a missing file is created without a question, which is why the
  // quiet interface is enough here.
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/t.tq4"), false);
  ASSERT_NE(f, nullptr);
  std::vector<std::pair<StoreMessage, std::string>> seen;
  // Copies text and day at the moment of the event, since e.entry is only a pointer and the entry
  // is changed later in the test.
  rig.events.subscribe([&](const StoreEvent& e) {
    seen.emplace_back(e.message, e.entry->record.text + "@" + std::to_string(e.entry->record.key.day));
    // A window reacting may open another file; saveEntry must open its own again.
    closeAllFiles(rig.store);
  });

  ListEntry late = makeEntry(kDay, 23, 59, "late");
  ListEntry untimed = makeEntry(kDay, 255, 255, "untimed");
  ListEntry early = makeEntry(kDay, 8, 0, "early");
  ListEntry next = makeEntry(kDay + 1, 0, 0, "next");
  // Saved in the order untimed, next, late, early. The index must give early, late, untimed, next:
  // 255:255 sorts behind 23:59 of its own day but before 0:00 of the following one.
  for (ListEntry* e : {&untimed, &next, &late, &early}) ASSERT_TRUE(saveEntry(*e, *f));
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"early", "late", "untimed", "next"}));
  // saveEntry writes the record number back into the caller's entry; 0 is the number of an entry
  // not stored yet. The later steps rely on this, as they pass the same objects again.
  EXPECT_NE(early.recordNumber, 0);
  EXPECT_EQ(seen.size(), 4u);
  for (const auto& s : seen) EXPECT_EQ(s.first, StoreMessage::entryWritten);

  // A changed entry whose date moved: old key out, record rewritten in place, new key in.
  seen.clear();
  // Kept for comparison: moving an entry to another day must change its key only, not the record
  // it lives in.
  std::int32_t number = early.recordNumber;
  early.record.key.day = kDay + 2;
  early.record.text = "moved";
  early.state = kEntryChanged;
  ASSERT_TRUE(saveEntry(early, *f));
  EXPECT_EQ(early.recordNumber, number);
  EXPECT_EQ(early.state, kEntryUnchanged);
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"late", "untimed", "next", "moved"}));
  ASSERT_EQ(seen.size(), 2u);
  // The removal event carries the stored version, text "early" on the old day, although the entry
  // passed in already holds "moved". A listener can thus find what it has to take off its display.
  EXPECT_EQ(seen[0], std::make_pair(StoreMessage::entryRemoved, "early@" + std::to_string(kDay)));
  EXPECT_EQ(seen[1], std::make_pair(StoreMessage::entryWritten, "moved@" + std::to_string(kDay + 2)));

  // An unchanged state with a record number rewrites the record only.
  seen.clear();
  // Since its first save this entry has a record number and the unchanged state, and its key stays
  // the same, so its place in the index must not move.
  late.record.text = "later";
  ASSERT_TRUE(saveEntry(late, *f));
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"later", "untimed", "next", "moved"}));
  // Listeners get two messages here as well, although no key has changed.
  EXPECT_EQ(seen.size(), 2u);

  // A deleted entry sends only 0x408, with the stored version.
  seen.clear();
  next.state = kEntryDeleted;
  ASSERT_TRUE(saveEntry(next, *f));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, StoreMessage::entryRemoved);
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"later", "untimed", "moved"}));
  // A deleted entry that was never stored writes nothing.
  ListEntry ghost = makeEntry(kDay, 1, 0, "ghost");
  // Its record number is still 0, so there is neither a record to free nor a key to remove, and no
  // event may be sent.
  ghost.state = kEntryDeleted;
  seen.clear();
  ASSERT_TRUE(saveEntry(ghost, *f));
  EXPECT_TRUE(seen.empty());

  EXPECT_TRUE(f->modified);
  AppointmentCheck check = checkAppointmentFile(*f);
  EXPECT_TRUE(check.ok()) << check.findings.front();
  // Four entries were stored and one of them deleted: 3 live records and 1 free one. The ghost
  // entry adds to neither number.
  EXPECT_EQ(check.liveRecords, 3);
  EXPECT_EQ(check.freeRecords, 1);
  // The freed record is reused by the next appointment.
  ListEntry reuse = makeEntry(kDay, 12, 0, "reuse");
  // The new appointment takes the record number that "next" had, so the file does not grow while a
  // free record is available.
  ASSERT_TRUE(saveEntry(reuse, *f));
  EXPECT_EQ(reuse.recordNumber, next.recordNumber);
  releaseAppointmentFile(f);
}

// One pass for each answer to the closing question. The order matters: "no" and "cancel" must
// leave the files as they were, so the next pass starts from the same state, and "yes", which
// changes them, comes last.
TEST_F(AppointmentFileTest, ClosingNoRestoresTheOpeningStateAndYesKeepsABackup) {
  makeStandardFile();
  // Both files are compared byte by byte later, so taking back the change has to restore the index
  // too and not just the data.
  const std::string dataAtOpening = *fs.fileContent("/data/t.tq4");
  const std::string indexAtOpening = *fs.fileContent("/data/t.tdx");
  fs.putFile("/data/t.bak", "an older backup");

  for (MessageAnswer answer : {MessageAnswer::no, MessageAnswer::cancel, MessageAnswer::yes}) {
    SCOPED_TRACE(static_cast<int>(answer));
    StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/t.tq4"), false);
    ASSERT_NE(f, nullptr);
    ListEntry e = makeEntry(kDay, 10, 0, "added");
    ASSERT_TRUE(saveEntry(e, *f));
    ui.answer(answer);
    bool closed = closeAppointmentFile(*f, true);
    // With exactly one change the question uses the singular and gives no number.
    EXPECT_EQ(ui.lastMessage()->text, "\xC4nderungen in Datei /data/t.tq4 speichern?\n\n\x84Nein\x93 nimmt die \xC4nderung seit dem \xD6" "ffnen zur\xFC" "ck.");
    EXPECT_EQ(ui.lastMessage()->buttons, MessageButtons::yesNoCancel);
    // After "cancel" the closing reports false and the file is still open with its change, so it
    // has to be closed a second time, now with "no", before it is released.
    if (answer == MessageAnswer::cancel) {
      EXPECT_FALSE(closed);
      ui.answer(MessageAnswer::no);
      ASSERT_TRUE(closeAppointmentFile(*f, true));
    } else {
      EXPECT_TRUE(closed);
    }
    releaseAppointmentFile(f);
    if (answer != MessageAnswer::yes) {
      EXPECT_EQ(*fs.fileContent("/data/t.tq4"), dataAtOpening);
      EXPECT_EQ(*fs.fileContent("/data/t.tdx"), indexAtOpening);
      EXPECT_EQ(*fs.fileContent("/data/t.bak"), "an older backup");
    } else {
      // The backup now holds the data as it was at the opening and has replaced the older backup;
      // the other two answers leave that older one alone.
      EXPECT_EQ(*fs.fileContent("/data/t.bak"), dataAtOpening);
      StoreRig again(fs, quiet);
      AppointmentFile* g = openAppointmentFile(again.store, FilePath::fromNative("/data/t.tq4"), false);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(indexTexts(*g), (std::vector<std::string>{"a", "b", "added", "c"}));
      releaseAppointmentFile(g);
    }
    // No safety copy is left behind in the temporary directory.
    for (const auto& name : fs.allFiles()) EXPECT_EQ(name.find("/tmp/JQ"), std::string::npos) << name;
  }
}

// Data and index belong together when their file times are equal. Here the index gets a foreign
// time and is cut to its first 1385 bytes, one index record, so the three entries can only come
// from a rebuild out of the data file.
TEST_F(AppointmentFileTest, AnIndexWithAnotherTimeIsRebuilt) {
  makeStandardFile();
  // An index from another moment: it holds nothing of the data.
  fs.putFile("/data/t.tdx", fs.fileContent("/data/t.tdx")->substr(0, 1385), 12345);
  std::string stale = *fs.fileContent("/data/t.tdx");
  StoreRig rig(fs, quiet);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/t.tq4"), false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"a", "b", "c"}));
  std::int32_t n = 0;
  // The last value of a key is its length in bytes: 6 for a day of 4 bytes plus hour and minute.
  // An exact search has to be given the same form the index stores.
  std::string key = AppointmentKey{kDay, 9, 0, 6}.bytes();
  // The search puts the record number into n and reports through the storage status, which is
  // therefore checked before n is used to read.
  findExact(*rig.storage, f->index, n, key);
  EXPECT_TRUE(rig.storage->status.succeeded);
  AppointmentRecord r;
  ASSERT_TRUE(readRecord(*f, n, r));
  EXPECT_EQ(r.text, "b");
  EXPECT_TRUE(checkAppointmentFile(*f).ok());
  releaseAppointmentFile(f);
}

// Damages the data file beneath an intact index and expects the check to tell two cases apart: an
// entry pointing to a free record and an entry whose key differs from that of its record.
TEST_F(AppointmentFileTest, TheCheckHoldsEveryIndexEntryAgainstItsRecord) {
  makeStandardFile();
  StoreRig rig(fs, quiet);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/t.tq4"), false);
  ASSERT_NE(f, nullptr);
  auto byKey = testing::recordsInIndexOrder(*f);  // a, b, c
  ASSERT_EQ(byKey.size(), 3u);
  // Behind the index's back: a record moved to another time, and one freed.
  AppointmentRecord moved = byKey[1].second;
  moved.key = {kDay, 10, 0, 6};
  // writeRecord and removeRecord touch the data file only, unlike saveEntry. The index keeps its
  // three entries while just two records are still live, with b now at 10:00 and indexed at 9:00.
  ASSERT_TRUE(writeRecord(*f, byKey[1].first, moved));
  ASSERT_TRUE(removeRecord(*f, byKey[0].first));
  AppointmentCheck check = checkAppointmentFile(*f);
  EXPECT_EQ(check.liveRecords, 2);
  EXPECT_EQ(check.indexEntries, 3);
  // The findings come in index order: a, whose record was freed, stands before b, whose key no
  // longer fits.
  EXPECT_EQ(check.findings,
            (std::vector<std::string>{
                "Indexeintrag zeigt auf Satz " + std::to_string(byKey[0].first) + ", der nicht belegt ist",
                "Indexeintrag f\xFCr Satz " + std::to_string(byKey[1].first) + " hat einen anderen Schl\xFCssel"}));
  releaseAppointmentFile(f);
}

// Two ways to be refused: 400 bytes are enough for a 312 byte record, so the content is judged,
// while 100 bytes already fail in the reading and lead to the question whether to retry.
TEST_F(AppointmentFileTest, NotAnAppointmentFile) {
  fs.putFile("/data/x.tq4", std::string(400, 'x'));
  fs.putFile("/data/short.tq4", std::string(100, '\0'));
  StoreRig rig(fs, ui);
  ui.answer(MessageAnswer::ok);
  EXPECT_EQ(openAppointmentFile(rig.store, FilePath::fromNative("/data/x.tq4"), true), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "/data/x.tq4: Keine g\xFCltige Termindatei!");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  // Shorter than a record: the read error, and giving up fails the opening.
  ui.answer(MessageAnswer::cancel);
  EXPECT_EQ(openAppointmentFile(rig.store, FilePath::fromNative("/data/short.tq4"), true), nullptr);
  EXPECT_EQ(ui.lastMessage()->caption, "Fehler beim Lesen - Wiederholen?");
  // A file that was refused must keep its content, so that opening a wrong file by mistake does no
  // damage to it.
  EXPECT_EQ(*fs.fileContent("/data/x.tq4"), std::string(400, 'x'));
}

// Saving moves the point to which "no" returns. "kept" was added before the save and stays;
// "dropped" came after it and is taken back at the closing.
TEST_F(AppointmentFileTest, SaveKeepsChangesAndTakesFreshCopies) {
  makeStandardFile();
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/t.tq4"), false);
  ASSERT_NE(f, nullptr);
  ListEntry e = makeEntry(kDay, 10, 0, "kept");
  ASSERT_TRUE(saveEntry(e, *f));
  ASSERT_TRUE(saveAppointmentFile(*f));
  // The file counts as unchanged but stays open for use, so the next saveEntry works without
  // opening it again.
  EXPECT_FALSE(f->modified);
  EXPECT_FALSE(f->closed);
  ListEntry g = makeEntry(kDay, 11, 0, "dropped");
  ASSERT_TRUE(saveEntry(g, *f));
  ui.answer(MessageAnswer::no);
  ASSERT_TRUE(closeAppointmentFile(*f, true));
  releaseAppointmentFile(f);
  StoreRig again(fs, quiet);
  AppointmentFile* h = openAppointmentFile(again.store, FilePath::fromNative("/data/t.tq4"), false);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(indexTexts(*h), (std::vector<std::string>{"a", "b", "kept", "c"}));
  releaseAppointmentFile(h);
}

// Two proposals fail before a third is accepted: a target that is loaded is refused outright, and
// one that merely exists is replaced only after a "yes".
TEST_F(AppointmentFileTest, SaveAsMovesThePairAndAnnouncesIt) {
  makeStandardFile();
  makeFile("/data/busy.tq4", {makeEntry(kDay, 1, 0, "busy")});
  fs.putFile("/data/old.tq4", "to be replaced");
  StoreRig rig(fs, ui);
  AppointmentFile* busy = openAppointmentFile(rig.store, FilePath::fromNative("/data/busy.tq4"), false);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/t.tq4"), false);
  ASSERT_NE(f, nullptr);
  std::vector<std::string> renames;
  rig.events.subscribe([&](const StoreEvent& e) {
    if (e.message == StoreMessage::fileRenamed) renames.push_back(e.oldName.native() + ">" + e.newName.native());
  });
  ui.answerFile("/data/busy")          // loaded: refused, asked again
      .answer(MessageAnswer::ok)
      .answerFile("/data/old.tq4")     // exists: "überschreiben?" No, asked again
      .answer(MessageAnswer::no)
      .answerFile("/data/old.tq4")
      .answer(MessageAnswer::yes);
  // The whole chain of answers is used up within this one call, which keeps asking for a name
  // until one is usable or the dialog is cancelled.
  ASSERT_TRUE(saveAppointmentFileAs(*f));
  EXPECT_TRUE(ui.exhausted());
  std::vector<std::string> texts = ui.messages();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Datei ist bereits geladen und kann jetzt nicht \xFC" "berschrieben werden!");
  EXPECT_EQ(texts[1], "Datei /data/old.tq4 \xFC" "berschreiben?");
  // Exactly one event, for the name finally taken; the refused names must not be announced.
  EXPECT_EQ(renames, (std::vector<std::string>{"/data/t.tq4>/data/old.tq4"}));
  EXPECT_EQ(f->dataName.native(), "/data/old.tq4");
  EXPECT_EQ(f->indexName.native(), "/data/old.tdx");
  EXPECT_FALSE(fs.fileContent("/data/t.tq4"));
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"a", "b", "c"}));
  // No name chosen means the dialog was cancelled: the call returns false and the file keeps the
  // name it has.
  ui.answerFile(std::nullopt);
  EXPECT_FALSE(saveAppointmentFileAs(*f));
  releaseAppointmentFile(f);
  releaseAppointmentFile(busy);
}

// Saved under a name, a new file is the person's: "Nein" at the closing takes back only what
// came after the saving and never deletes the file.
TEST_F(AppointmentFileTest, ANewFileSavedAsIsKeptByNein) {
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/NEU0000.TQ4"), false);
  ASSERT_NE(f, nullptr);
  ListEntry e = makeEntry(kDay, 8, 0, "gesichert");
  ASSERT_TRUE(saveEntry(e, *f));
  ui.answerFile("/data/praxis");
  ASSERT_TRUE(saveAppointmentFileAs(*f));
  // Once the file has a chosen name it is no longer new, and that is what keeps "no" from deleting
  // it at the closing.
  EXPECT_FALSE(f->isNew);
  EXPECT_FALSE(f->modified);
  ListEntry later = makeEntry(kDay, 9, 0, "danach");
  ASSERT_TRUE(saveEntry(later, *f));
  // The question must not speak of deleting, since only "danach" will be taken back; the message
  // after << shows the full text on failure.
  EXPECT_EQ(closingQuestion(*f).find("l\xF6scht"), std::string::npos) << closingQuestion(*f);
  ui.answer(MessageAnswer::no);
  ASSERT_TRUE(closeAppointmentFile(*f, true));
  releaseAppointmentFile(f);
  StoreRig again(fs, ui);
  AppointmentFile* g = openAppointmentFile(again.store, FilePath::fromNative("/data/praxis.tq4"), false);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(indexTexts(*g), std::vector<std::string>{"gesichert"});
  releaseAppointmentFile(g);
}

// An untitled name is NEU, exactly four digits and the data extension. Three digits, a letter
// among the digits or the index extension each make it an ordinary name.
TEST_F(AppointmentFileTest, UntitledNames) {
  EXPECT_TRUE(isUntitledName("/DATA/NEU0001.TQ4"_path));
  EXPECT_FALSE(isUntitledName("/DATA/NEU001.TQ4"_path));
  EXPECT_FALSE(isUntitledName("/DATA/NEUX001.TQ4"_path));
  EXPECT_FALSE(isUntitledName("/DATA/NEU0001.TDX"_path));
}

// The untitled name is recognised in lower case too, and "yes" alone is not enough for it: a file
// name has to follow.
TEST_F(AppointmentFileTest, ClosingAnUntitledFileWithYesAsksForAName) {
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/neu0003.tq4"), false);
  ASSERT_NE(f, nullptr);
  ListEntry e = makeEntry(kDay, 8, 0, "x");
  ASSERT_TRUE(saveEntry(e, *f));
  ui.answer(MessageAnswer::yes).answerFile(std::nullopt);
  EXPECT_FALSE(closeAppointmentFile(*f, true));  // the naming was cancelled
  // The cancelled attempt left the file open and changed, so the same question comes again; this
  // time the pair moves to the new name and the old one is gone.
  ui.answer(MessageAnswer::yes).answerFile("/data/named");
  EXPECT_TRUE(closeAppointmentFile(*f, true));
  releaseAppointmentFile(f);
  EXPECT_TRUE(fs.fileContent("/data/named.tq4"));
  EXPECT_FALSE(fs.fileContent("/data/neu0003.tq4"));
}

// The proposal is the file's own full name, as it can be used: taken unchanged, the file stays
// where it is under that name.
TEST_F(AppointmentFileTest, TheSaveAsProposalAcceptedUnchangedKeepsTheFile) {
  fs.putFile("/home/nutzer/termine/.keep", "");
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/home/nutzer/termine/NEU0000.TQ4"), false);
  ASSERT_NE(f, nullptr);
  ListEntry e = makeEntry(kDay, 8, 0, "x");
  ASSERT_TRUE(saveEntry(e, *f));
  ui.answer(MessageAnswer::yes).acceptProposedFile();
  EXPECT_TRUE(closeAppointmentFile(*f, true));
  EXPECT_EQ(ui.shown().back().proposal, "/home/nutzer/termine/NEU0000.TQ4");
  // The list holds the closing question and nothing else: choosing the file's own name must not
  // lead to the question whether to overwrite it, though a file of that name exists.
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"\xC4nderungen in Datei /home/nutzer/termine/NEU0000.TQ4 speichern?\n\n\x84Nein\x93 l\xF6scht die neue Datei und den Termin darin."});
  releaseAppointmentFile(f);
  AppointmentFile* again =
      openAppointmentFile(rig.store, FilePath::fromNative("/home/nutzer/termine/NEU0000.TQ4"), false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(indexTexts(*again), std::vector<std::string>{"x"});
  releaseAppointmentFile(again);
}

// A new file that was never changed disappears with its last user. Here saveEntry returns false,
// yet the appointment was written, so the file has to count as changed and survive the release.
TEST_F(AppointmentFileTest, ANewFileKeepsAnEntryWhoseSaveFailedAfterItWasWritten) {
  testing::PolicyUi policy;  // gives up on the I/O error report
  {
    StoreRig rig(fs, policy);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/neu.tq4"), false);
    ASSERT_NE(f, nullptr);
    // A window that shows the written entry opens another file, and the index cannot be opened
    // again afterwards: the save fails although the appointment is in the file and on screen.
    rig.events.subscribe([&](const StoreEvent& e) {
      if (e.message != StoreMessage::entryWritten) return;
      closeAllFiles(rig.store);
      // The fault is limited to paths containing TDX, so the data file can still be opened and
      // only the index fails. It is set inside the event, after the record has been written.
      testing::Fault fault = testing::failAt(1, testing::FsOp::open, 162, true);
      fault.pathContains = "TDX";
      fs.addFault(fault);
    });
    ListEntry e = makeEntry(kDay, 9, 0, "gezeigt");
    EXPECT_FALSE(saveEntry(e, *f));
    // The faults end before the release, so that the closing itself runs on a working file system.
    fs.clearFaults();
    releaseAppointmentFile(f);
  }
  StoreRig rig(fs, quiet);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/data/neu.tq4"), false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(indexTexts(*f), std::vector<std::string>{"gezeigt"});
  releaseAppointmentFile(f);
}

// The first handler changes the list of subscribers while an event is being delivered: it removes
// the second and adds a new one. Only 1 and 3 may be called for this event.
TEST(EventBusTest, DeliversInSubscriptionOrderWhileHandlersComeAndGo) {
  EventBus bus;
  std::vector<int> calls;
  // Declared ahead and captured by reference, because the first handler needs a token that exists
  // only once the second has been subscribed.
  EventBus::Token second = 0;
  bus.subscribe([&](const StoreEvent&) {
    calls.push_back(1);
    bus.unsubscribe(second);                                     // not called any more
    bus.subscribe([&](const StoreEvent&) { calls.push_back(9); });  // only from the next event on
  });
  second = bus.subscribe([&](const StoreEvent&) { calls.push_back(2); });
  bus.subscribe([&](const StoreEvent&) { calls.push_back(3); });
  StoreEvent e;
  e.message = StoreMessage::entryWritten;
  bus.send(e);
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

// A smaller fixture with a folder of its own, for tests of how the store opens and closes the
// files on disk beneath its objects.
class OneOpenFileTest : public ::testing::Test {
 protected:
  OneOpenFileTest() { fs.putFile("/d/.keep", ""); }
  FakeFileSystem fs;
  ScriptedUi ui;
};

// Saves to two files in turn. Both objects stay loaded, but each save has to open its own pair and
// close the other one, and no entry may land in the wrong file.
TEST_F(OneOpenFileTest, OnlyOneFileHasItsFilesOpen) {
  StoreRig rig(fs, ui);
  AppointmentFile* a = openAppointmentFile(rig.store, FilePath::fromNative("/d/a"), false);
  AppointmentFile* b = openAppointmentFile(rig.store, FilePath::fromNative("/d/b"), false);
  ASSERT_TRUE(a && b);
  for (int i = 0; i < 5; ++i) {
    ListEntry ea = makeEntry(2451545, 8, i, "a" + std::to_string(i));
    ASSERT_TRUE(saveEntry(ea, *a));
    EXPECT_TRUE(a->filesOpen);
    EXPECT_FALSE(b->filesOpen);
    ListEntry eb = makeEntry(2451545, 9, i, "b" + std::to_string(i));
    ASSERT_TRUE(saveEntry(eb, *b));
    EXPECT_FALSE(a->filesOpen);
    // Two handles are the data file and the index of b; a third would mean that a part of a was
    // left open.
    EXPECT_EQ(fs.openHandles(), 2);
  }
  EXPECT_EQ(indexTexts(*a), (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4"}));
  EXPECT_EQ(indexTexts(*b), (std::vector<std::string>{"b0", "b1", "b2", "b3", "b4"}));
  // Closes the files on disk without giving up the references: a and b remain valid and still have
  // to be released below.
  closeAllFiles(rig.store);
  EXPECT_EQ(fs.openHandles(), 0);
  // Closed files carry equal times: the next opening takes the index as it is.
  FileTime data = 0, index = 0;
  fs.modificationTime("/d/a.tq4", data);
  fs.modificationTime("/d/a.tdx", index);
  EXPECT_EQ(data, index);
  releaseAppointmentFile(a);
  releaseAppointmentFile(b);
}

TEST_F(OneOpenFileTest, AnIndexOfTheWrongShapeIsRebuiltWhenOpened) {
  {
    StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/a"), false);
    ListEntry e = makeEntry(2451545, 8, 0, "eins");
    ASSERT_TRUE(saveEntry(e, *f));
    releaseAppointmentFile(f);
  }
  // An index written for another key length, with the data file's time.
  std::string bad = *fs.fileContent("/d/a.tdx");
  // 1385 is 0x569 and 1512 is 0x5E8, so with the low byte stored first it is enough to replace
  // this one byte.
  bad[12] = static_cast<char>(0xE8);  // record size 1512 instead of 1385
  FileTime t = 0;
  fs.modificationTime("/d/a.tq4", t);
  // Given the data file's time, the index passes the comparison of times, so only the wrong record
  // size can cause the rebuild.
  fs.putFile("/d/a.tdx", bad, t);
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/a"), false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(indexTexts(*f), (std::vector<std::string>{"eins"}));
  EXPECT_TRUE(checkAppointmentFile(*f).ok());
  releaseAppointmentFile(f);
}

// An old record is known to the index by its day alone, while reading it yields a full key.
// Deleting it must still find the short key, or an entry without a record would stay in the index.
TEST_F(OneOpenFileTest, DateOnlyKeysOfOldRecordsAreFoundForRemoval) {
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative("/d/a"), false);
  // A record of the old generation, indexed under its 4-byte key as an older index holds it.
  AppointmentRecord old;
  // Length 4 means that only the day counts; the hour and minute of 0 are not part of the key.
  old.key = {2451545, 0, 0, 4};
  old.text = "alt";
  std::int32_t n = 0;
  // Record and key are added one by one instead of through saveEntry, so that the short key gets
  // into the index exactly as given.
  ASSERT_TRUE(appendRecord(*f, n, old));
  ASSERT_TRUE(addIndexKey(*f, old.key, n));
  ListEntry e;
  e.recordNumber = n;
  ASSERT_TRUE(readRecord(*f, n, e.record));
  // Reading turns the key of the day alone into the 6 byte form with 255:255, the same form that
  // an entry without a time has.
  EXPECT_EQ(e.record.key, (AppointmentKey{2451545, 255, 255, 6}));
  e.state = kEntryDeleted;
  ASSERT_TRUE(saveEntry(e, *f));
  AppointmentCheck check = checkAppointmentFile(*f);
  EXPECT_TRUE(check.ok()) << check.findings.front();
  // No entry left shows that the 4 byte key was removed, even though the entry passed to saveEntry
  // carried the 6 byte one.
  EXPECT_EQ(check.indexEntries, 0);
  releaseAppointmentFile(f);
}

}  // namespace
}  // namespace q4
