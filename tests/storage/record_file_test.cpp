/*
 * Pins down the record file: its header bytes, the limits on record size, the chain of freed
 * records and the checker that walks this chain. The header takes the place of record 0, so data
 * records start at 1 and a new file already counts one record in total but none live. Freed
 * records are linked through their first four bytes, and the header keeps the head and the count
 * of the chain while the file is closed. Operations leave their result in a shared status, which
 * has to be read before the next one replaces it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "storage_fixture.h"

namespace q4::testing {
namespace {

using namespace path_literals;

using RecordFileTest = StorageTest;

TEST_F(RecordFileTest, FreshDataFileBytes) {
  // Rising values from 0xA0 up make a shifted or cut settings block visible in the comparison
  // below.
  std::uint8_t settings[kSettingsBlockBytes];
  for (std::size_t i = 0; i < sizeof settings; ++i) settings[i] = static_cast<std::uint8_t>(0xA0 + i);
  installSettingsBlock(st(), settings, sizeof settings);
  RecordFile f;
  createRecordFile(st(), f, "/T.TQ4"_path, 312);
  ASSERT_TRUE(status().noError);
  EXPECT_TRUE(status().succeeded);
  EXPECT_EQ(totalRecords(f), 1);
  EXPECT_EQ(liveRecords(f), 0);
  std::string b = *fs.fileContent("/T.TQ4");
  ASSERT_EQ(b.size(), 312u);
  std::string expected(312, '\0');
  // The free chain's head as a little-endian -1, meaning that it is empty; the count in the next
  // four bytes stays 0.
  expected.replace(0, 4, "\xFF\xFF\xFF\xFF");
  // The record size, low byte first: 0x0138 = 312.
  expected[12] = 0x38;
  expected[13] = 0x01;
  expected[19] = 0x20;
  expected.replace(20, 32, std::string("Q4 Termindatei Format 2.00     \x1a"));
  expected.replace(60, 34, std::string(reinterpret_cast<const char*>(settings), 34));
  for (std::size_t i = 0; i < 312; ++i)
    EXPECT_EQ(static_cast<int>(static_cast<std::uint8_t>(b[i])),
              static_cast<int>(static_cast<std::uint8_t>(expected[i])))
        << "byte " << i;
  closeRecordFile(st(), f);
  EXPECT_EQ(*fs.fileContent("/T.TQ4"), expected);  // closing an untouched file writes the same header
}

// Sizes from 14 to 312 are accepted, with 313 and 13 just outside. The size is judged after the
// file has been created, so a refused one leaves an empty file and succeeded set, while noError is
// false and the handle is closed again.
TEST_F(RecordFileTest, RecordSizeLimits) {
  struct Case {
    int size;
    int code;
  } cases[] = {{312, 0}, {14, 0}, {313, 1000}, {13, 1001}, {0, 1001}};
  for (const Case& c : cases) {
    RecordFile f;
    createRecordFile(st(), f, "/S.TQ4"_path, c.size);
    EXPECT_EQ(status().code, c.code) << c.size;
    EXPECT_EQ(status().noError, c.code == 0);
    EXPECT_TRUE(status().succeeded) << "the file itself was created";
    ASSERT_TRUE(fs.fileContent("/S.TQ4").has_value());
    EXPECT_EQ(fs.fileContent("/S.TQ4")->size(), c.code ? 0u : static_cast<std::size_t>(c.size));
    EXPECT_EQ(f.isOpen(), c.code == 0);
    closeRecordFile(st(), f);
    EXPECT_EQ(fs.openHandles(), 0);
  }
}

TEST_F(RecordFileTest, OpenChecksStoredSizeAndReportsMissingFile) {
  RecordFile f;
  createRecordFile(st(), f, "/A.TQ4"_path, 296);
  closeRecordFile(st(), f);
  // The size stored in the header is 296, so opening with 312 is refused with 1003. Otherwise each
  // record would be looked for at the wrong offset.
  openRecordFile(st(), f, "/A.TQ4"_path, 312);
  EXPECT_EQ(status().code, 1003);
  EXPECT_FALSE(status().noError);
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(fs.openHandles(), 0);

  openRecordFile(st(), f, "/a.tq4"_path, 296);  // names resolve without letter case
  EXPECT_TRUE(status().noError);
  EXPECT_EQ(f.recordCount, 1);
  closeRecordFile(st(), f);

  fs.putFile("/SHORT.TQ4", std::string(13, '\0'));  // not even the layer's own header bytes
  openRecordFile(st(), f, "/SHORT.TQ4"_path, 312);
  EXPECT_EQ(status().code, 100);
  EXPECT_FALSE(f.isOpen());

  openRecordFile(st(), f, "/NOPE.TQ4"_path, 312);
  EXPECT_EQ(status().code, 2);
  EXPECT_FALSE(status().succeeded);
}

// Freeing 5 writes -1 into it and makes it the head; freeing 7 writes 5 into it and moves the head
// to 7. Reserving takes 7, then 5, and with the chain empty goes on to 9 at the end of the file.
// Live records are the total less the free ones and the header: 9 - 2 - 1 = 6.
TEST_F(RecordFileTest, FreeChainIsLastInFirstOut) {
  RecordFile f;
  createRecordFile(st(), f, "/C.TQ4"_path, 20);
  std::vector<std::uint8_t> rec(20, 0);
  for (int i = 1; i <= 8; ++i) {
    rec[10] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(writeNewRecord(st(), f, rec.data()), i);
  }
  EXPECT_EQ(liveRecords(f), 8);
  freeRecord(st(), f, 5);
  freeRecord(st(), f, 7);
  EXPECT_EQ(f.freeHead, 7);
  EXPECT_EQ(f.freeCount, 2);
  EXPECT_EQ(liveRecords(f), 6);
  std::vector<std::uint8_t> got(20);
  loadRecord(st(), f, 7, got.data());
  EXPECT_EQ(getI32(got.data()), 5);
  loadRecord(st(), f, 5, got.data());
  EXPECT_EQ(getI32(got.data()), -1);
  EXPECT_EQ(reserveRecord(st(), f), 7);
  EXPECT_EQ(reserveRecord(st(), f), 5);
  EXPECT_EQ(reserveRecord(st(), f), 9);
  EXPECT_EQ(f.freeHead, -1);
  EXPECT_EQ(totalRecords(f), 10);

  // The chain survives closing: it is in the header.
  freeRecord(st(), f, 3);
  closeRecordFile(st(), f);
  std::string b = *fs.fileContent("/C.TQ4");
  EXPECT_EQ(i32At(b, 0), 3);
  EXPECT_EQ(i32At(b, 4), 1);
  openRecordFile(st(), f, "/C.TQ4"_path, 20);
  EXPECT_EQ(f.freeHead, 3);
  EXPECT_EQ(f.freeCount, 1);
  EXPECT_EQ(f.recordCount, 9);  // record 9 was reserved but never written
  EXPECT_TRUE(checkRecordFile(st(), f).ok()) << checkText(checkRecordFile(st(), f));
}

// The new file holds just record 0, so reading record 4 fails with 100. Reading record 0 then
// clears the error.
TEST_F(RecordFileTest, ReadPastEndAndUnopenedFile) {
  RecordFile f;
  createRecordFile(st(), f, "/E.TQ4"_path, 20);
  std::vector<std::uint8_t> got(20);
  loadRecord(st(), f, 4, got.data());
  EXPECT_EQ(status().code, 100);
  loadRecord(st(), f, 0, got.data());
  EXPECT_TRUE(status().noError) << "each operation starts afresh";
  closeRecordFile(st(), f);
  storeRecord(st(), f, 1, got.data());
  EXPECT_FALSE(status().noError);
}

TEST_F(RecordFileTest, RemoveDeletesTheFile) {
  RecordFile f;
  createRecordFile(st(), f, "/R.TQ4"_path, 20);
  removeRecordFile(st(), f);
  EXPECT_TRUE(status().noError);
  EXPECT_FALSE(fs.fileContent("/R.TQ4").has_value());
}

TEST_F(RecordFileTest, CheckerFindsBrokenChain) {
  RecordFile f;
  createRecordFile(st(), f, "/B.TQ4"_path, 20);
  std::vector<std::uint8_t> rec(20, 0);
  for (int i = 0; i < 4; ++i) writeNewRecord(st(), f, rec.data());
  // The chain is now 4, 2, end. Writing 4 into the link of record 2 makes it 4, 2, 4, and the
  // checker has to stop at the repeat instead of running for ever.
  freeRecord(st(), f, 2);
  freeRecord(st(), f, 4);
  putI32(rec.data(), 4);  // record 2 now links back to 4: a loop
  storeRecord(st(), f, 2, rec.data());
  StorageCheck c = checkRecordFile(st(), f);
  ASSERT_FALSE(c.ok());
  EXPECT_EQ(c.findings[0], "Freiliste: Satz 4 kommt zweimal vor");
  // Changes the count in the open file alone. With record 2 now linking to 99, beyond the five
  // records there are, the walk ends after 4 and 2, which gives two findings: the link outside the
  // file, and 2 records met against 5 counted.
  f.freeCount = 5;
  putI32(rec.data(), 99);
  storeRecord(st(), f, 2, rec.data());
  c = checkRecordFile(st(), f);
  ASSERT_EQ(c.findings.size(), 2u) << checkText(c);
  EXPECT_EQ(c.findings[0], "Freiliste: Satz 99 liegt au\xDF" "erhalb der Datei");
  EXPECT_EQ(c.findings[1], "Freiliste: 2 S\xE4tze, gez\xE4hlt sind 5");
}

}  // namespace
}  // namespace q4::testing
