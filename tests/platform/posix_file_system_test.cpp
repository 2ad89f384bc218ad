#include "platform/posix_file_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/dos_path.h"

namespace q4 {
namespace {

namespace stdfs = std::filesystem;

// A fresh directory under the temporary directory, removed afterwards.
class PosixFs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (stdfs::temp_directory_path() / "q4fsXXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root = templ + "/";
  }
  void TearDown() override {
    std::error_code ignored;
    stdfs::remove_all(root, ignored);
  }
  void make(const std::string& relative, const std::string& content = "") {
    stdfs::create_directories(stdfs::path(root + relative).parent_path());
    std::ofstream(root + relative, std::ios::binary) << content;
  }
  std::string content(const std::string& relative) {
    std::ifstream in(root + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string root;
  PosixFileSystem fs;
};

TEST_F(PosixFs, ResolvesNamesWithoutLetterCase) {
  make("Termine/Privat.tq4", "p");
  EXPECT_EQ(resolveCaseInsensitive(root + "TERMINE/PRIVAT.TQ4"), root + "Termine/Privat.tq4");
  // A missing component and everything after it stay as written.
  EXPECT_EQ(resolveCaseInsensitive(root + "TERMINE/NEU/X.TQ4"), root + "Termine/NEU/X.TQ4");

  // The exact spelling wins when both exist.
  make("Termine/a.txt", "klein");
  make("Termine/A.TXT", "gross");
  EXPECT_EQ(resolveCaseInsensitive(root + "termine/A.TXT"), root + "Termine/A.TXT");
  EXPECT_EQ(resolveCaseInsensitive(root + "termine/a.txt"), root + "Termine/a.txt");

  // Reading through the upper-cased name finds the real file; a new file is created under the
  // name as given, inside the real directory.
  FileHandle h = kNoHandle;
  ASSERT_EQ(fs.open(root + "TERMINE/PRIVAT.TQ4", OpenMode::readOnly, h), 0);
  char c = 0;
  std::size_t done = 0;
  EXPECT_EQ(fs.read(h, 0, &c, 1, done), 0);
  EXPECT_EQ(c, 'p');
  EXPECT_EQ(fs.close(h), 0);
  ASSERT_EQ(fs.open(root + "TERMINE/NEU.TQ4", OpenMode::create, h), 0);
  fs.close(h);
  EXPECT_TRUE(stdfs::exists(root + "Termine/NEU.TQ4"));
  EXPECT_TRUE(fs.exists(root + "termine/neu.tq4"));
}

TEST_F(PosixFs, RememberedResolutionsFollowRenamesAndExactNames) {
  make("Plan/Buero.tq4", "1");
  const std::string upper = root + "PLAN/BUERO.TQ4";
  EXPECT_EQ(resolveCaseInsensitive(upper), root + "Plan/Buero.tq4");
  EXPECT_EQ(resolveCaseInsensitive(upper), root + "Plan/Buero.tq4");

  // The real file gets another spelling: the remembered one is no longer trusted.
  stdfs::rename(root + "Plan/Buero.tq4", root + "Plan/buero.TQ4");
  EXPECT_EQ(resolveCaseInsensitive(upper), root + "Plan/buero.TQ4");

  // A file of the exact spelling appears: it wins over what was remembered.
  stdfs::create_directories(root + "PLAN");
  std::ofstream(upper, std::ios::binary) << "2";
  EXPECT_EQ(resolveCaseInsensitive(upper), upper);
}

TEST_F(PosixFs, ErrorsHaveTheirDosCodes) {
  make("datei", "x");
  make("ordner/.keep");
  FileHandle h = kNoHandle;
  EXPECT_EQ(fs.open(root + "fehlt", OpenMode::readOnly, h), 2);
  EXPECT_EQ(fs.open(root + "kein/ordner", OpenMode::readOnly, h), 3);
  EXPECT_EQ(fs.open(root + "kein/ordner", OpenMode::create, h), 3);
  EXPECT_EQ(fs.open(root + "ordner", OpenMode::readOnly, h), 5);
  EXPECT_EQ(fs.open(root + "datei/unter", OpenMode::readOnly, h), 3);  // ENOTDIR
  EXPECT_EQ(h, kNoHandle);
  EXPECT_EQ(fs.setCurrentDirectory(root + "fehlt"), 3);
  std::vector<DirectoryEntry> entries;
  EXPECT_EQ(fs.listDirectory(root + "fehlt", "*", entries), 3);
  EXPECT_EQ(fs.makeDirectory(root + "kein/neu"), 3);
  EXPECT_EQ(fs.remove(root + "fehlt"), 2);
  EXPECT_EQ(fs.rename(root + "fehlt", root + "neu"), 2);
  EXPECT_EQ(fs.rename(root + "datei", root + "kein/neu"), 3);

  // Writing through a handle opened for reading.
  ASSERT_EQ(fs.open(root + "datei", OpenMode::readOnly, h), 0);
  std::size_t done = 0;
  EXPECT_EQ(fs.write(h, 0, "y", 1, done), 6);
  fs.close(h);

  const std::pair<int, IoCode> table[] = {
      {0, 0},        {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},   {ENFILE, 4},  {EACCES, 5},
      {EPERM, 5},    {EISDIR, 5}, {EBADF, 6},   {EXDEV, 17},   {ENOSPC, 101}, {EROFS, 150},
      {EIO, 162},    {EEXIST, EEXIST},          {EDQUOT, 101}, {EFBIG, 101},
  };
  for (const auto& [err, code] : table) EXPECT_EQ(ioCodeFromErrno(err), code) << err;
}

TEST_F(PosixFs, RenameRefusesAnExistingTargetAndReplaceDoesNot) {
  make("a", "A");
  make("b", "B");
  EXPECT_EQ(fs.rename(root + "a", root + "B"), 5);
  EXPECT_EQ(content("a"), "A");
  EXPECT_EQ(fs.rename(root + "A", root + "c"), 0);
  EXPECT_EQ(content("c"), "A");
  EXPECT_EQ(fs.replace(root + "c", root + "B"), 0);
  EXPECT_EQ(content("b"), "A");  // the existing spelling of the target is kept
  EXPECT_FALSE(stdfs::exists(root + "c"));
}

TEST_F(PosixFs, CopyRangeCopiesAtOffsets) {
  std::string data(300000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 % 251);
  make("quelle", data);
  FileHandle in = kNoHandle, out = kNoHandle;
  ASSERT_EQ(fs.open(root + "quelle", OpenMode::readOnly, in), 0);
  ASSERT_EQ(fs.open(root + "ziel", OpenMode::create, out), 0);
  std::size_t done = 0;
  EXPECT_EQ(fs.copyRange(in, 0, out, 0, 200000, done), 0);
  EXPECT_EQ(done, 200000u);
  EXPECT_EQ(fs.copyRange(in, 200000, out, 200000, 150000, done), 0);
  EXPECT_EQ(done, 100000u);  // the source ends first
  EXPECT_EQ(fs.copyRange(in, 10, out, 300000, 5, done), 0);
  fs.close(in);
  fs.close(out);
  EXPECT_EQ(content("ziel"), data + data.substr(10, 5));
}

TEST_F(PosixFs, TimesListingsSpaceAndTemporaryFiles) {
  make("Notizen/1.NTZ", "eins");
  make("Notizen/2.ntz", "zwei");
  make("Notizen/LIES.TXT");
  const FileTime t = 1234567890123456789LL;
  ASSERT_EQ(fs.setModificationTime(root + "NOTIZEN/1.ntz", t), 0);
  FileTime back = 0;
  ASSERT_EQ(fs.modificationTime(root + "notizen/1.NTZ", back), 0);
  EXPECT_EQ(back, t);

  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(fs.listDirectory(root + "NOTIZEN", "*.NTZ", entries), 0);
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name.native(), "1.NTZ");
  EXPECT_EQ(entries[0].size, 4u);
  EXPECT_EQ(entries[0].modified, t);
  EXPECT_EQ(entries[1].name.native(), "2.ntz");

  std::uint64_t space = 0;
  EXPECT_EQ(fs.freeSpace(root + "noch/nicht/da.tq4", space), 0);  // asks the nearest directory
  EXPECT_GT(space, 0u);

  FilePath temp;
  ASSERT_EQ(fs.createTempFile("JQ", temp), 0);
  EXPECT_EQ(temp.fileName().native().rfind("JQ", 0), 0u) << temp.native();
  EXPECT_TRUE(stdfs::exists(temp.native()));
  EXPECT_EQ(fs.remove(temp), 0);

  const FilePath previous = fs.currentDirectory();
  EXPECT_EQ(previous.native().back(), '/');
  ASSERT_EQ(fs.setCurrentDirectory(root + "NOTIZEN"), 0);
  EXPECT_EQ(fs.currentDirectory().native(), stdfs::canonical(root + "Notizen").string() + "/");
  EXPECT_TRUE(fs.exists("lies.txt"));
  ASSERT_EQ(fs.setCurrentDirectory(previous), 0);
}

// Names reach the program as the system has them: one in another encoding than UTF-8 (a
// Latin-1 "Müller" copied from an old disk) is listed, opened and renamed under its own bytes.
TEST_F(PosixFs, NamesThatAreNotUtf8AreUsedAsTheyAre) {
  make("M\xFCller.tq4", "alt");
  std::vector<DirectoryEntry> entries;
  ASSERT_EQ(fs.listDirectory(FilePath::fromNative(root), "*.tq4", entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  const FilePath file = FilePath::fromNative(root) / entries[0].name;
  EXPECT_EQ(file.native(), root + "M\xFCller.tq4");
  FileHandle h = kNoHandle;
  ASSERT_EQ(fs.open(file, OpenMode::readOnly, h), 0);
  fs.close(h);
  EXPECT_EQ(fs.rename(file, file.sibling(".TQ5")), 0);
  EXPECT_EQ(content("M\xFCller.tq5"), "alt");
}

// Enough pieces that several threads read them: each piece gets its own bytes and its own
// result, a piece at the end comes back short, and a bad handle fails every piece.
TEST_F(PosixFs, ScatteredReadsGiveEveryPieceItsBytesAndResult) {
  std::string data(1 << 20, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 % 251);
  make("S.DAT", data);
  FileHandle h = kNoHandle;
  ASSERT_EQ(fs.open(root + "S.DAT", OpenMode::readOnly, h), 0);
  constexpr std::size_t kPieces = 4000, kSize = 200;
  std::vector<char> buffer(kPieces * kSize, 'x');
  std::vector<ReadPiece> pieces(kPieces);
  for (std::size_t i = 0; i < kPieces; ++i)
    pieces[i] = {(i * 7919) % (data.size() - kSize), buffer.data() + i * kSize, kSize, 0, 0};
  pieces.back().offset = data.size() - 50;  // only 50 bytes are left there
  fs.readScattered(h, pieces);
  for (std::size_t i = 0; i < kPieces; ++i) {
    const ReadPiece& p = pieces[i];
    ASSERT_EQ(p.code, 0) << i;
    ASSERT_EQ(p.done, i + 1 < kPieces ? kSize : 50u) << i;
    ASSERT_EQ(std::string(buffer.data() + i * kSize, p.done), data.substr(p.offset, p.done)) << i;
  }
  EXPECT_EQ(fs.close(h), 0);
  fs.readScattered(h, pieces);  // closed: a bad handle
  for (const ReadPiece& p : pieces) ASSERT_EQ(p.code, 6);
}

// Scratch files and safety copies: in a folder of the user's own that nobody else may enter,
// created exclusively and readable by the user alone, and what a killed program left there
// removed by the next one. Run in a child process, which starts with no scratch of its own.
TEST(PosixScratch, PrivateExclusiveAndLeftoversOfTheDeadRemoved) {
  std::string home = "/tmp/q4scratchXXXXXX";
  ASSERT_NE(mkdtemp(home.data()), nullptr);
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string tmp = home + "/tmp";
  ASSERT_EQ(mkdir(tmp.c_str(), 0755), 0);  // too open: it is made private
  const std::string leftover = tmp + "/JQ" + std::to_string(dead) + "_abcdef";
  const std::string alive = tmp + "/JQ" + std::to_string(getpid()) + "_abcdef";
  std::ofstream(leftover) << "alt";
  std::ofstream(alive) << "lebt";
  pid_t child = fork();
  if (child == 0) {
    setenv("Q4_HOME", home.c_str(), 1);
    PosixFileSystem fs;
    std::string made;
    if (fs.createTempFile("JQ", made) != 0) _exit(2);
    struct stat st {};
    if (stat(made.c_str(), &st) != 0 || (st.st_mode & 0777) != 0600) _exit(3);
    if (made.rfind(tmp + "/JQ" + std::to_string(getpid()) + "_", 0) != 0) _exit(4);
    if (stat(tmp.c_str(), &st) != 0 || (st.st_mode & 0777) != 0700) _exit(5);
    if (access(leftover.c_str(), F_OK) == 0) _exit(6);
    if (access(alive.c_str(), F_OK) != 0) _exit(7);
    _exit(0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
  stdfs::remove_all(home);
}

// Locks of two handles on one lock file conflict as two programs' would.
TEST(PosixLocks, SharedReadersOneWriter) {
  std::string dir = "/tmp/q4lockXXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  PosixFileSystem fs;
  FileHandle a = kNoHandle, b = kNoHandle;
  ASSERT_EQ(fs.openLockFile(dir + "/.A.TQ4.lock", a), 0);
  ASSERT_EQ(fs.openLockFile(dir + "/.a.tq4.lock", b), 0);  // the same file, however spelt
  EXPECT_EQ(fs.setLock(a, 0, LockKind::shared), 0);
  EXPECT_EQ(fs.setLock(b, 0, LockKind::shared), 0);
  EXPECT_EQ(fs.setLock(b, 0, LockKind::exclusive), kLockBusy);
  EXPECT_EQ(fs.setLock(a, 1, LockKind::exclusive), 0);  // another byte, another lock
  EXPECT_EQ(fs.setLock(a, 0, LockKind::none), 0);
  EXPECT_EQ(fs.setLock(b, 0, LockKind::exclusive), 0);
  EXPECT_EQ(fs.setLock(a, 0, LockKind::shared), kLockBusy);
  fs.close(b);  // closing drops its locks
  EXPECT_EQ(fs.setLock(a, 0, LockKind::exclusive), 0);
  EXPECT_EQ(fs.setLock(a, 1, LockKind::exclusive), 0);
  fs.close(a);
  stdfs::remove_all(dir);
}

}  // namespace
}  // namespace q4
