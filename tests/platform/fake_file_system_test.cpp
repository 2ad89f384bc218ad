// The fake file system is what every fault-injection test stands on, so its own faults are
// checked here.
#include "fake_file_system.h"

#include <gtest/gtest.h>

namespace q4::testing {
namespace {

// Writes one byte at offsets 0, 1, 2, ... with `count` calls and answers their codes.
std::vector<IoCode> writeCalls(FakeFileSystem& fs, const std::string& path, int count) {
  FileHandle h = kNoHandle;
  EXPECT_EQ(fs.open(path, OpenMode::create, h), 0);
  std::vector<IoCode> codes;
  // Goes on after a failed write, so the codes also show whether the fault strikes again.
  for (int i = 0; i < count; ++i) {
    std::size_t done = 0;
    codes.push_back(fs.write(h, static_cast<std::uint64_t>(i), "x", 1, done));
  }
  fs.close(h);
  return codes;
}

TEST(FakeFileSystemFaults, StrikeAtTheChosenCall) {
  struct Case {
    const char* what;
    Fault fault;
    std::vector<IoCode> codes;  // of four writes to /A.DAT
  };
  Fault persistent = failAt(2, FsOp::write, 101, true);
  Fault otherFile = failAt(1, FsOp::write, 162);
  // Limits the fault to paths containing this text, so the writes to /A.DAT pass.
  otherFile.pathContains = "B.DAT";
  // Counted over calls of every kind, the third one is the second write, hence the 5 in second
  // place.
  Fault anyCall = failAt(3, FsOp::any, 5);  // the open is call 1
  const Case cases[] = {
      {"once", failAt(2, FsOp::write, 162), {0, 162, 0, 0}},
      {"from then on", persistent, {0, 101, 101, 101}},
      {"other file", otherFile, {0, 0, 0, 0}},
      {"any call", anyCall, {0, 5, 0, 0}},
      {"other kind of call", failAt(1, FsOp::read, 162), {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs;
    fs.addFault(c.fault);
    EXPECT_EQ(writeCalls(fs, "/A.DAT", 4), c.codes) << c.what;
    EXPECT_EQ(fs.faultStruck(), c.codes != std::vector<IoCode>(4, 0)) << c.what;
    // A call that fails is counted like one that succeeds.
    EXPECT_EQ(fs.calls(FsOp::write), 4) << c.what;
    EXPECT_EQ(fs.calls(), 6) << c.what;  // with open and close
  }
}

TEST(FakeFileSystemFaults, ShortTransfers) {
  FakeFileSystem fs;
  fs.putFile("/Q", "0123456789");
  FileHandle q = kNoHandle, z = kNoHandle;
  ASSERT_EQ(fs.open("/Q", OpenMode::readWrite, q), 0);
  ASSERT_EQ(fs.open("/Z", OpenMode::create, z), 0);
  char buf[10];
  std::size_t done = 0;

  // Code 0 with shortBy set is a silent short transfer: the call answers success but moves 10 - 3
  // = 7 bytes.
  Fault silentRead = failAt(1, FsOp::read, 0);
  silentRead.shortBy = 3;
  fs.addFault(silentRead);
  EXPECT_EQ(fs.read(q, 0, buf, 10, done), 0);
  EXPECT_EQ(done, 7u);

  // With an error code the part that fits is still written before the error is answered: 6 - 4 = 2
  // bytes.
  Fault shortWrite = failAt(1, FsOp::write, 101);
  shortWrite.shortBy = 4;
  fs.addFault(shortWrite);
  EXPECT_EQ(fs.write(z, 0, "abcdef", 6, done), 101);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(fs.fileContent("/Z"), "ab");

  // Each kind of call has its own count, so this strikes the first copyRange whatever was read or
  // written before.
  Fault shortCopy = failAt(1, FsOp::copyRange, 0);
  shortCopy.shortBy = 5;
  fs.addFault(shortCopy);
  EXPECT_EQ(fs.copyRange(q, 0, z, 0, 10, done), 0);
  EXPECT_EQ(done, 5u);
  EXPECT_EQ(fs.fileContent("/Z"), "01234");
}

TEST(FakeFileSystemFaults, FreeSpaceLimitsWrites) {
  FakeFileSystem fs;
  fs.setFreeSpace(5);
  FileHandle h = kNoHandle;
  ASSERT_EQ(fs.open("/Z", OpenMode::create, h), 0);
  std::size_t done = 0;
  EXPECT_EQ(fs.write(h, 0, "abc", 3, done), 0);
  // Three of the five free bytes are used, so two of these four still fit and the call answers
  // 101.
  EXPECT_EQ(fs.write(h, 3, "defg", 4, done), 101);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(fs.write(h, 0, "ABCDE", 5, done), 0);  // overwriting needs no room
  // Starts at a wrong value, so the 0 below must come from the call.
  std::uint64_t space = 99;
  EXPECT_EQ(fs.freeSpace("/Z", space), 0);
  EXPECT_EQ(space, 0u);
}

TEST(FakeFileSystemFaults, CrashKeepsOnlyWhatWasFlushed) {
  FakeFileSystem fs;
  fs.putFile("/D", "alt");
  FileHandle h = kNoHandle;
  ASSERT_EQ(fs.open("/d", OpenMode::readWrite, h), 0);
  std::size_t done = 0;
  fs.write(h, 0, "neu", 3, done);
  fs.flush(h);
  // Written after the flush and therefore lost; without the crash the file would read "neuer".
  fs.write(h, 3, "er", 2, done);
  fs.crash();
  EXPECT_EQ(fs.openHandles(), 0);
  EXPECT_EQ(fs.fileContent("/D"), "neu");
}

TEST(FakeFileSystemFaults, DosSemantics) {
  FakeFileSystem fs;
  fs.putFile("/Daten/Privat.tq4", "p");
  FileHandle h = kNoHandle;
  EXPECT_EQ(fs.open("/DATEN/PRIVAT.TQ4", OpenMode::readOnly, h), 0);
  fs.close(h);
  EXPECT_EQ(fs.open("/daten/fehlt", OpenMode::readOnly, h), 2);
  // 3 stands for a missing directory, even when creating, and 2 above for a missing file in an
  // existing one.
  EXPECT_EQ(fs.open("/fehlt/x", OpenMode::create, h), 3);
  EXPECT_EQ(fs.rename("/daten/privat.tq4", "/DATEN/PRIVAT.TQ4"), 0);  // to itself
  fs.putFile("/daten/B", "b");
  // Renaming onto another existing file is refused rather than replacing it.
  EXPECT_EQ(fs.rename("/daten/privat.tq4", "/daten/b"), 5);
  ASSERT_EQ(fs.setCurrentDirectory("/DATEN/"), 0);
  // The directory is reported in the letter case it was created with, not the one it was asked
  // for.
  EXPECT_EQ(fs.currentDirectory().native(), "/Daten/");
  // Relative to /Daten/, this goes up to the root and down again to /Daten/B.
  EXPECT_EQ(fs.fileContent("../daten/./b"), "b");
  EXPECT_EQ(fs.setCurrentDirectory("/fehlt"), 3);
}

}  // namespace
}  // namespace q4::testing
