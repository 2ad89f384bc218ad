/*
 * Exercises the file helpers that copy, rename, back up, delete, find and resolve files, nearly
 * all of it on an in-memory file system with scripted answers in place of message boxes. A test
 * puts files in place, queues faults for chosen operations and answers for the questions they will
 * raise, calls one helper, and then compares the files left, the messages shown and the handles
 * still open. Faults and answers have to be queued before the call that meets them. One test runs
 * the helpers together on the real disk, and the last covers the splitting of a path list.
 */
#include "storage/file_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fake_file_system.h"
#include "platform/posix_file_system.h"
#include "scripted_ui.h"

namespace q4 {
namespace {

using namespace path_literals;

// The LL suffixes make this a 64-bit product: about 1.23e18, below the limit of about 9.22e18. As
// a fixed old time it shows whether a copy took over the source's time or got one of its own.
constexpr FileTime kOldTime = 1234567890LL * 1000000000LL;

using testing::Fault;
using testing::failAt;
using testing::FakeFileSystem;
using testing::FsOp;
using testing::ScriptedUi;

// Upper-case letters that step by 7 in the alphabet, so the text starts A, H, O. The term i / 997
// shifts the sequence by one letter every 997 bytes: byte 997 is 'M' where the plain step would
// give 'L'. A piece copied to the wrong offset therefore shows up, and since no byte is zero, a
// zero-filled piece cannot pass for data.
std::string pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('A' + (i * 7 + i / 997) % 26);
  return s;
}

// googletest builds a new fixture for each test, so files, faults and queued answers do not carry
// over from one to the next. Tests that loop over cases declare their own fs, ui and ctx inside
// the loop, which hide these members, for the same reason.
class FileUtils : public ::testing::Test {
 protected:
  FakeFileSystem fs;
  ScriptedUi ui;
  // Must stay below fs and ui: members are initialised in the order they are declared, and this
  // one is built from both.
  FileContext ctx{fs, ui};
};

TEST_F(FileUtils, FileExistsFindsFilesNotDirectories) {
  fs.putFile("/daten/PRIVAT.TQ4", "x");
  fs.makeDirectory("/daten/PRIVAT");
  EXPECT_TRUE(fileExists(ctx, "/DATEN/privat.tq4"_path));
  EXPECT_FALSE(fileExists(ctx, "/daten/PRIVAT"_path));
  EXPECT_FALSE(fileExists(ctx, "/daten/FEHLT.TQ4"_path));
  EXPECT_FALSE(fileExists(ctx, ""_path));
  // A pattern counts as existing when a file matches it; the same folder has nothing ending in
  // .VR3, so the next pattern fails.
  EXPECT_TRUE(fileExists(ctx, "/daten/*.TQ4"_path));
  EXPECT_FALSE(fileExists(ctx, "/daten/*.VR3"_path));
}

TEST_F(FileUtils, CopyMovesEveryPieceAndKeepsTheModificationTime) {
  // Three full pieces and a rest of 123 bytes, which makes the four copyRange calls expected
  // below. The odd rest also proves that the last piece is cut to what is left.
  const std::string data = pattern(3 * kCopyPieceSize + 123);
  fs.putFile("/a/QUELLE.TQ4", data, kOldTime);
  EXPECT_TRUE(copyFile(ctx, "/a/QUELLE.TQ4"_path, "/a/ZIEL.TQ4"_path));
  EXPECT_EQ(fs.fileContent("/a/ZIEL.TQ4"), data);
  FileTime t = 0;
  ASSERT_EQ(fs.modificationTime("/a/ZIEL.TQ4", t), 0);
  EXPECT_EQ(t, kOldTime);
  EXPECT_EQ(fs.calls(FsOp::copyRange), 4);  // the kernel copies, piece by piece
  EXPECT_EQ(fs.openHandles(), 0);
  // The hourglass comes up once for the whole copy, not once per piece, and the arrow is back at
  // the end.
  EXPECT_EQ(ui.hourglassCount(), 1);
  EXPECT_EQ(ui.pointer(), Pointer::arrow);
  EXPECT_TRUE(ui.shown().empty());
}

// The space needed is size / 512 * 512 + 1024. For 1000 bytes that is 512 + 1024 = 1536, so 1535
// is refused; for 511 bytes the first part is 0 and 1024 suffices; for 100000 bytes it is 195 *
// 512 = 99840 plus 1024. The cases sit on both sides of each limit.
TEST_F(FileUtils, CopyNeedsTheSizeRoundedDownTo512Plus1024BytesFree) {
  struct Case {
    std::size_t size;
    std::uint64_t free;
    bool copies;
  };
  const Case cases[] = {
      {1000, 1511, false}, {1000, 1535, false}, {1000, 1536, true}, {511, 1023, false},
      {511, 1024, true},   {100000, 99839 + 1024, false}, {100000, 99840 + 1024, true},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs;
    ScriptedUi ui;
    FileContext ctx{fs, ui};
    fs.putFile("/a/X.DAT", pattern(c.size));
    fs.setFreeSpace(c.free);
    // An answer is queued just for the cases that should bring up the message.
    if (!c.copies) ui.answer(MessageAnswer::ok);
    EXPECT_EQ(copyFile(ctx, "/a/X.DAT"_path, "/a/X.BAK"_path), c.copies) << c.size << " " << c.free;
    // A refused copy must not leave even an empty destination behind, so the file has to be
    // absent, not merely short.
    EXPECT_EQ(fs.fileContent("/a/X.BAK").has_value(), c.copies) << c.size << " " << c.free;
    EXPECT_EQ(fs.openHandles(), 0);
    if (!c.copies) {
      ASSERT_EQ(ui.shown().size(), 1u);
      EXPECT_EQ(ui.shown()[0].text, "Nicht gen\xFCgend Platz zum Anlegen einer .BAK - Datei!");
      EXPECT_EQ(ui.shown()[0].caption, "");
      EXPECT_EQ(ui.shown()[0].icon, MessageIcon::none);
    }
  }
}

// The second call names the source in other letters. Names resolve without regard to case, so both
// names mean one file, and opening it as the destination could destroy its content. The content
// check proves that the refusal comes before any writing.
TEST_F(FileUtils, CopyRefusesAnEmptySourceAndTheSourceItself) {
  fs.putFile("/a/LEER.DAT", "");
  fs.putFile("/a/VOLL.DAT", "inhalt");
  EXPECT_FALSE(copyFile(ctx, "/a/LEER.DAT"_path, "/a/NEU.DAT"_path));
  EXPECT_FALSE(fs.fileContent("/a/NEU.DAT"));
  EXPECT_FALSE(copyFile(ctx, "/a/VOLL.DAT"_path, "/A/voll.dat"_path));
  EXPECT_EQ(fs.fileContent("/a/VOLL.DAT"), "inhalt");
  EXPECT_EQ(fs.openHandles(), 0);
}

TEST_F(FileUtils, CopyOfAMissingSourceReportsOnTheSourceName) {
  fs.makeDirectory("/a");
  // The first answer repeats the attempt, which fails in the same way, and the second gives up.
  // That is why the source name is reported twice.
  ui.answer(MessageAnswer::yes).answer(MessageAnswer::cancel);
  EXPECT_FALSE(copyFile(ctx, "/a/FEHLT.DAT"_path, "/a/NEU.DAT"_path));
  EXPECT_EQ(ui.messages(), (std::vector<std::string>{"/a/FEHLT.DAT", "/a/FEHLT.DAT"}));
  EXPECT_EQ(ui.lastMessage()->caption, "Datei nicht gefunden - Wiederholen?");
  EXPECT_FALSE(fs.fileContent("/a/NEU.DAT"));
}

// A read error has to name the source and a write error the destination, so that the user knows
// which medium to look at. The two lie in different folders to keep the names apart.
TEST_F(FileUtils, CopyFailuresAreReportedOnTheFileTheyBelongTo) {
  // The kernel copy fails throughout, so every piece goes through read and write.
  const std::string data = pattern(2 * kCopyPieceSize);
  struct Case {
    FsOp op;
    const char* reportedOn;
    MessageAnswer answer;
    bool copies;
  };
  const Case cases[] = {
      {FsOp::read, "/q/QUELLE.DAT", MessageAnswer::yes, true},
      {FsOp::write, "/z/ZIEL.DAT", MessageAnswer::yes, true},
      {FsOp::read, "/q/QUELLE.DAT", MessageAnswer::cancel, false},
      {FsOp::write, "/z/ZIEL.DAT", MessageAnswer::cancel, false},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs;
    ScriptedUi ui;
    FileContext ctx{fs, ui};
    fs.putFile("/q/QUELLE.DAT", data);
    fs.makeDirectory("/z");
    fs.addFault(failAt(1, FsOp::copyRange, 162, true));
    // With the kernel copy out of the way each piece costs one read and one write, so the second
    // call of either belongs to the second piece. The fault strikes once: answering yes repeats
    // that piece and the copy completes after a single message. On cancel the first piece has
    // already been written, and the unfinished destination must be removed again.
    fs.addFault(failAt(2, c.op, 162));  // the second piece
    ui.answer(c.answer);
    EXPECT_EQ(copyFile(ctx, "/q/QUELLE.DAT"_path, "/z/ZIEL.DAT"_path), c.copies);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{c.reportedOn});
    EXPECT_EQ(ui.lastMessage()->caption, "Hardwarefehler - Wiederholen?");
    // Either a whole copy or none at all; the source is never touched.
    if (c.copies)
      EXPECT_EQ(fs.fileContent("/z/ZIEL.DAT"), data);
    else
      EXPECT_FALSE(fs.fileContent("/z/ZIEL.DAT"));
    EXPECT_EQ(fs.fileContent("/q/QUELLE.DAT"), data);
    EXPECT_EQ(fs.openHandles(), 0);
    EXPECT_EQ(ui.pointer(), Pointer::arrow);
  }
}

// Ignoring a read error keeps the copy going and still counts as success. The unreadable piece is
// written as zeros at its full length, so the 100 bytes after it keep their offset.
TEST_F(FileUtils, AnIgnoredReadCopiesThePieceAsZeros) {
  const std::string data = pattern(kCopyPieceSize + 100);
  fs.putFile("/q/Q.DAT", data);
  // This fault hits the first kernel copy, which sends the piece through read, where the next
  // fault waits.
  fs.addFault(failAt(1, FsOp::copyRange, 162));
  fs.addFault(failAt(1, FsOp::read, 154));
  ui.answer(MessageAnswer::no);
  EXPECT_TRUE(copyFile(ctx, "/q/Q.DAT"_path, "/q/Z.DAT"_path));
  std::string expected = std::string(kCopyPieceSize, '\0') + data.substr(kCopyPieceSize);
  EXPECT_EQ(fs.fileContent("/q/Z.DAT"), expected);
}

// Two ways for the kernel copy to fall short: an error code, and code 0 with 1000 bytes fewer than
// asked. The second can be noticed just by comparing byte counts. Both are made good by read and
// write without troubling the user.
TEST_F(FileUtils, AFailedOrShortKernelCopyIsCompletedByHand) {
  const std::string data = pattern(5000);
  Fault failed = failAt(1, FsOp::copyRange, 101);
  Fault silentlyShort = failAt(1, FsOp::copyRange, 0);
  silentlyShort.shortBy = 1000;
  for (const Fault& f : {failed, silentlyShort}) {
    FakeFileSystem fs;
    ScriptedUi ui;
    FileContext ctx{fs, ui};
    fs.putFile("/q/Q.DAT", data);
    fs.addFault(f);
    EXPECT_TRUE(copyFile(ctx, "/q/Q.DAT"_path, "/q/Z.DAT"_path));
    EXPECT_EQ(fs.fileContent("/q/Z.DAT"), data);
    EXPECT_TRUE(ui.shown().empty());
  }
}

TEST_F(FileUtils, RenameAcrossFileSystemsCopiesAndDeletes) {
  fs.putFile("/c/TERMINE.TQ4", "daten", kOldTime);
  fs.makeDirectory("/d");
  // Code 17 says that the two names lie on different drives. It is no error for the user here but
  // the signal to copy and then delete the source, hence no message, and the modification time has
  // to survive the detour.
  fs.addFault(failAt(1, FsOp::rename, 17));
  EXPECT_TRUE(renameFile(ctx, "/c/TERMINE.TQ4"_path, "/d/TERMINE.TQ4"_path));
  EXPECT_EQ(fs.allFiles(), std::vector<std::string>{"/d/TERMINE.TQ4"});
  EXPECT_EQ(fs.fileContent("/d/TERMINE.TQ4"), "daten");
  FileTime t = 0;
  fs.modificationTime("/d/TERMINE.TQ4", t);
  EXPECT_EQ(t, kOldTime);
  EXPECT_TRUE(ui.shown().empty());
}

// When the source cannot be deleted after the copy, the copy is taken back and the rename fails.
// The fault hits the first remove, the one of the source; the second, which clears away the
// destination, goes through.
TEST_F(FileUtils, RenameAcrossFileSystemsNeverLeavesTwoFiles) {
  fs.putFile("/c/T.TQ4", "daten");
  fs.makeDirectory("/d");
  fs.addFault(failAt(1, FsOp::rename, 17));
  fs.addFault(failAt(1, FsOp::remove, 5));  // the source cannot go
  EXPECT_FALSE(renameFile(ctx, "/c/T.TQ4"_path, "/d/T.TQ4"_path));
  EXPECT_EQ(fs.allFiles(), std::vector<std::string>{"/c/T.TQ4"});
}

TEST_F(FileUtils, OtherRenameErrorsGoThroughTheRetryLoopOnTheSourceName) {
  fs.putFile("/c/A.TQ4", "a");
  fs.addFault(failAt(1, FsOp::rename, 5));
  ui.answer(MessageAnswer::yes);
  EXPECT_TRUE(renameFile(ctx, "/c/A.TQ4"_path, "/c/B.TQ4"_path));
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"/c/A.TQ4"});
  EXPECT_EQ(fs.allFiles(), std::vector<std::string>{"/c/B.TQ4"});

  // For a rename, ignoring the error is no better than giving up: the file still has its old name,
  // so both answers must return false.
  for (MessageAnswer answer : {MessageAnswer::cancel, MessageAnswer::no}) {
    fs.addFault(failAt(1, FsOp::rename, 150, true));
    ui.answer(answer);
    EXPECT_FALSE(renameFile(ctx, "/c/B.TQ4"_path, "/c/C.TQ4"_path));
    // The fault was added as a lasting one and would otherwise still be in force in the next
    // round.
    fs.clearFaults();
  }
  EXPECT_EQ(fs.allFiles(), std::vector<std::string>{"/c/B.TQ4"});
}

// The backup is made by renaming, not copying: afterwards X.DAT is gone and its content is X.BAK.
// The older backup has to make way first, and with the last argument false this happens without a
// question.
TEST_F(FileUtils, BackupReplacesAnOlderBackup) {
  fs.putFile("/d/X.DAT", "neu");
  fs.putFile("/d/X.BAK", "alt");
  EXPECT_TRUE(backupBeforeOverwrite(ctx, "/d/X.DAT"_path, false));
  EXPECT_EQ(fs.allFiles(), std::vector<std::string>{"/d/X.BAK"});
  EXPECT_EQ(fs.fileContent("/d/X.BAK"), "neu");
  EXPECT_TRUE(ui.shown().empty());
}

// Answering no returns false and leaves the file where it was, so a caller must not go on to
// overwrite it. Answering yes carries on with the rename.
TEST_F(FileUtils, BackupAsksFirstWhenTold) {
  fs.putFile("/d/X.DAT", "neu");
  ui.answer(MessageAnswer::no);
  EXPECT_FALSE(backupBeforeOverwrite(ctx, "/d/X.DAT"_path, true));
  ASSERT_EQ(ui.shown().size(), 1u);
  // The literal is split because a hex escape takes in every hex digit that follows, and the 'b'
  // would become part of it.
  EXPECT_EQ(ui.shown()[0].text, "Datei /d/X.DAT \xFC" "berschreiben?");
  EXPECT_EQ(ui.shown()[0].caption, "");
  EXPECT_EQ(ui.shown()[0].icon, MessageIcon::none);
  EXPECT_EQ(ui.shown()[0].buttons, MessageButtons::yesNo);
  EXPECT_EQ(fs.allFiles(), std::vector<std::string>{"/d/X.DAT"});

  ui.answer(MessageAnswer::yes);
  EXPECT_TRUE(backupBeforeOverwrite(ctx, "/d/X.DAT"_path, true));
  EXPECT_EQ(fs.allFiles(), std::vector<std::string>{"/d/X.BAK"});
}

TEST_F(FileUtils, BackupEdgeCases) {
  // Nothing to keep: success without a question.
  EXPECT_TRUE(backupBeforeOverwrite(ctx, "/d/NEU.DAT"_path, true));
  // A .BAK file would be its own backup; it is left alone.
  fs.putFile("/d/Y.bak", "inhalt");
  // The extension is recognised in small letters too. Success here means that the caller may
  // write, not that a backup was made.
  EXPECT_TRUE(backupBeforeOverwrite(ctx, "/d/Y.bak"_path, false));
  EXPECT_EQ(fs.fileContent("/d/Y.bak"), "inhalt");
  // Giving up on deleting the old backup fails and keeps both files.
  fs.putFile("/d/Z.DAT", "neu");
  fs.putFile("/d/Z.BAK", "alt");
  fs.addFault(failAt(1, FsOp::remove, 5));
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(backupBeforeOverwrite(ctx, "/d/Z.DAT"_path, false));
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"/d/Z.BAK"});
  EXPECT_EQ(fs.fileContent("/d/Z.BAK"), "alt");
  EXPECT_EQ(fs.fileContent("/d/Z.DAT"), "neu");
}

// The name comes from creating a temporary file, as the fault on createTempFile shows, yet no file
// is left once the call returns. If the creation fails the result is an empty path, which callers
// have to test for.
TEST_F(FileUtils, TempNamesAreFreeNamesBeginningWithJQ) {
  const std::string a = makeTempName(ctx).native();
  const std::string b = makeTempName(ctx).native();
  EXPECT_EQ(a.rfind("/tmp/JQ", 0), 0u) << a;
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs.allFiles().empty());
  fs.addFault(failAt(1, FsOp::createTempFile, 5));
  EXPECT_TRUE(makeTempName(ctx).empty());
}

TEST_F(FileUtils, DeleteIgnoresErrors) {
  fs.putFile("/d/A", "");
  deleteFile(ctx, "/d/A"_path);
  deleteFile(ctx, "/d/A"_path);
  EXPECT_TRUE(fs.allFiles().empty());
  EXPECT_TRUE(ui.shown().empty());
}

// Relative names are joined to the current directory, then "." and ".." and doubled slashes are
// resolved: "../bert/./y.tq4" goes from /home/Anna up to /home and down to /home/bert/y.tq4,
// although no such folder exists. An empty name stays empty instead of becoming the current
// directory.
TEST_F(FileUtils, FullPathIsAbsoluteInTheSpellingGivenOrFound) {
  fs.putFile("/home/Anna/x", "");
  ASSERT_EQ(fs.setCurrentDirectory("/home/Anna"), 0);
  EXPECT_EQ(currentDirectory(ctx).native(), "/home/Anna/");
  const std::pair<const char*, const char*> table[] = {
      {"", ""},
      {"privat.tq4", "/home/Anna/privat.tq4"},
      {"sub/K\xE4se.vr3", "/home/Anna/sub/K\xE4se.vr3"},
      {"/daten/x.tq4", "/daten/x.tq4"},
      {"../bert/./y.tq4", "/home/bert/y.tq4"},
      {"//a//b", "/a/b"},
      // Where the exact name does not exist, the spelling of the file found in its place.
      {"/HOME/anna/X", "/home/Anna/x"},
      {"/HOME/anna/neu.tq4", "/home/Anna/neu.tq4"},
  };
  for (const auto& [in, out] : table) EXPECT_EQ(fullPath(ctx, FilePath::fromHeldName(in)).heldName(), out) << in;
}

TEST_F(FileUtils, FindOnPathLooksInTheCurrentDirectoryFirstThenAlongPath) {
  fs.putFile("/p1/KAL.VR3", "");
  fs.putFile("/p2/kal.vr3", "");
  fs.putFile("/p2/ANDERS.VR2", "");
  fs.makeDirectory("/arbeit");
  fs.setCurrentDirectory("/arbeit");
  // /leer does not exist and the empty entry is skipped, so /p2 is reached before /p1 and its file
  // wins. The result has the spelling found on the disk, not the one searched for.
  EXPECT_EQ(findOnPath(ctx, "KAL"_path, "/leer::/p2:/p1").native(), "/p2/kal.vr3");
  EXPECT_EQ(findOnPath(ctx, "KAL"_path, "/p1:/p2").native(), "/p1/KAL.VR3");
  EXPECT_EQ(findOnPath(ctx, "ANDERS"_path, "/p1:/p2").native(), "");  // ".VR3" is added
  EXPECT_EQ(findOnPath(ctx, "ANDERS.VR2"_path, "/p1:/p2").native(), "/p2/ANDERS.VR2");
  fs.putFile("/arbeit/Kal.VR3", "");
  EXPECT_EQ(findOnPath(ctx, "kal"_path, "/p1:/p2").native(), "/arbeit/Kal.VR3");
  EXPECT_EQ(findOnPath(ctx, "FEHLT"_path, "/p1:/p2").native(), "");
}

// The check works by changing into the directory, so it must change back whether that succeeds or
// fails. The last argument decides whether a failure is shown to the user; the code is returned
// either way, and the answer has a meaning when reported is set.
TEST_F(FileUtils, CheckDirectoryReturnsToThePreviousDirectory) {
  fs.makeDirectory("/start");
  fs.makeDirectory("/notizen");
  fs.setCurrentDirectory("/start");
  DirectoryCheck ok = checkDirectory(ctx, "/NOTIZEN"_path, true);
  EXPECT_EQ(ok.code, 0);
  EXPECT_FALSE(ok.reported);
  EXPECT_EQ(fs.currentDirectory().native(), "/start/");

  DirectoryCheck quiet = checkDirectory(ctx, "/fehlt"_path, false);
  EXPECT_EQ(quiet.code, 3);
  EXPECT_FALSE(quiet.reported);

  ui.answer(MessageAnswer::no);
  DirectoryCheck asked = checkDirectory(ctx, "/fehlt"_path, true);
  EXPECT_TRUE(asked.reported);
  EXPECT_EQ(asked.answer, RetryAnswer::ignore);
  EXPECT_EQ(ui.lastMessage()->caption, "Pfad nicht gefunden - Wiederholen?");
  EXPECT_EQ(ui.lastMessage()->text, "/fehlt");
  EXPECT_EQ(fs.currentDirectory().native(), "/start/");
}

// The same utilities on the real file system, through names in other letters than the files'.
TEST(FileUtilsOnDisk, CopyBackupAndSearchThroughOtherSpellings) {
  namespace stdfs = std::filesystem;
  std::string templ = (stdfs::temp_directory_path() / "q4fuXXXXXX").string();
  // mkdtemp replaces the six X in the string itself, so root can be built from it after this call
  // and not before.
  ASSERT_NE(::mkdtemp(templ.data()), nullptr);
  const std::string root = templ + "/";
  PosixFileSystem fs;
  ScriptedUi ui;
  FileContext ctx{fs, ui};
  const std::string data = pattern(200000);
  stdfs::create_directory(root + "Daten");
  // The stream is a temporary that closes at the end of the statement, so all the bytes are in the
  // file before the helpers look at it.
  std::ofstream(root + "Daten/Privat.tq4", std::ios::binary) << data;
  const FilePath real = fullPath(ctx, FilePath::fromNative(root + "DATEN/PRIVAT.TQ4"));
  EXPECT_EQ(real.native(), root + "Daten/Privat.tq4");
  ASSERT_EQ(fs.setModificationTime(real, kOldTime), 0);

  const FilePath copy = fullPath(ctx, FilePath::fromNative(root + "DATEN/Kopie.tq4"));
  EXPECT_EQ(copy.native(), root + "Daten/Kopie.tq4");  // the folder found, the new name as given
  EXPECT_TRUE(copyFile(ctx, real, copy));
  FileTime t = 0;
  fs.modificationTime(copy, t);
  EXPECT_EQ(t, kOldTime);
  EXPECT_EQ(stdfs::file_size(copy.native()), data.size());

  EXPECT_TRUE(backupBeforeOverwrite(ctx, real, false));
  EXPECT_FALSE(stdfs::exists(root + "Daten/Privat.tq4"));
  EXPECT_EQ(stdfs::file_size(root + "Daten/Privat.bak"), data.size());  // in the file's letters
  // The missing folder /nirgends is passed over, and both the folder and the file are found
  // through capitals they do not have on the disk.
  EXPECT_EQ(findOnPath(ctx, "PRIVAT.BAK"_path, "/nirgends:" + root + "DATEN").native(), root + "Daten/Privat.bak");
  EXPECT_TRUE(ui.shown().empty());
  stdfs::remove_all(root);
}

// An empty entry is dropped rather than read as the current directory; findOnPath looks there
// first anyway.
TEST(PathList, SplitsOnColonsAndDropsEmptyEntries) {
  EXPECT_EQ(splitPathList("/usr/bin::/bin:"), (std::vector<FilePath>{"/usr/bin"_path, "/bin"_path}));
  EXPECT_TRUE(splitPathList("").empty());
}

}  // namespace
}  // namespace q4
