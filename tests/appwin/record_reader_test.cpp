// Reading the records a walk found: every record once, in file order, with its position; close
// record numbers in one read, scattered ones one by one; protected files; a failed read.
#include <gtest/gtest.h>

#include <algorithm>

#include "appwin/record_reader.h"
#include "appwin_fixture.h"

namespace q4 {
namespace {

using testing::AppwinTest;
using testing::kFriday;

class RecordReaderTest : public AppwinTest {
 protected:
  void SetUp() override {
    std::vector<ListEntry> entries;
    for (int i = 1; i <= 600; ++i) entries.push_back(at(kFriday + i % 7, "Nr. " + std::to_string(i)));
    fill("/R.TQ4", entries);
    file = openAppointmentFile(rig.store, FilePath::fromNative("/R.TQ4"), false);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(ensureOpen(*file));
  }
  void TearDown() override { releaseAppointmentFile(file); }
  // The texts handed over, as "position:text", and the number of data file reads it took.
  std::pair<std::vector<std::string>, long> read(const std::vector<std::int32_t>& numbers) {
    std::vector<std::string> got;
    fs.resetCounts();
    EXPECT_TRUE(readRecords(*file, numbers, [&](std::size_t i, StoredRecord stored) {
      got.push_back(std::to_string(i) + ":" + recordFrom(*file, stored).text);
      return true;
    }));
    return {got, fs.calls(testing::FsOp::read)};
  }
  AppointmentFile* file = nullptr;
};

TEST_F(RecordReaderTest, EveryRecordOnceInFileOrderWithItsPosition) {
  auto [got, reads] = read({5, 3, 20, 4});
  EXPECT_EQ(got, (std::vector<std::string>{"1:Nr. 3", "3:Nr. 4", "0:Nr. 5", "2:Nr. 20"}));
  EXPECT_EQ(reads, 2);  // 3..5 lie close enough for one read, 20 does not
}

TEST_F(RecordReaderTest, ThousandsOfNumbersInAnyOrderComeInFileOrder) {
  // Past a few hundred numbers they are sorted by digits; record numbers above 2047 take a
  // second pass.
  std::vector<ListEntry> entries;
  for (int i = 1; i <= 2500; ++i) entries.push_back(at(kFriday, "Nr. " + std::to_string(i)));
  fill("/G.TQ4", entries);
  AppointmentFile* big = openAppointmentFile(rig.store, FilePath::fromNative("/G.TQ4"), false);
  ASSERT_NE(big, nullptr);
  std::vector<std::int32_t> numbers;
  for (int i = 0; i < 2500; ++i) numbers.push_back((i * 1237) % 2500 + 1);  // every number once
  std::vector<std::int32_t> order;
  EXPECT_TRUE(readRecords(*big, numbers, [&](std::size_t i, StoredRecord stored) {
    EXPECT_EQ(recordFrom(*big, stored).text, "Nr. " + std::to_string(numbers[i]));
    order.push_back(numbers[i]);
    return true;
  }));
  releaseAppointmentFile(big);
  ASSERT_EQ(order.size(), 2500u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(RecordReaderTest, ScatteredRecordsAreReadOneByOneAndLongRunsInPieces) {
  EXPECT_EQ(read({1, 100, 200, 300}).second, 4);
  std::vector<std::int32_t> all;
  for (int n = 1; n <= 600; ++n) all.push_back(n);
  auto [got, reads] = read(all);
  EXPECT_EQ(got.size(), 600u);
  EXPECT_EQ(got.back(), "599:Nr. 600");
  EXPECT_EQ(reads, (600 + kMaxRecordsPerRead - 1) / kMaxRecordsPerRead);
}

TEST_F(RecordReaderTest, RecordsOfAProtectedFileAreUnscrambled) {
  releaseAppointmentFile(file);
  fill("/P.TQ4", {});
  file = openAppointmentFile(rig.store, FilePath::fromNative("/P.TQ4"), false);
  file->settings.password = maskPassword("abc");
  for (const char* text : {"eins", "zwei"}) {
    ListEntry e = at(kFriday, text);
    e.state = kEntryChanged;
    ASSERT_TRUE(saveEntry(e, *file));
  }
  EXPECT_EQ(read({2, 1}).first, (std::vector<std::string>{"1:eins", "0:zwei"}));
}

TEST_F(RecordReaderTest, AFailedReadGivenUpAndANumberOutsideTheFileFail) {
  testing::Fault f = testing::failAt(1, testing::FsOp::read, 162, true);
  f.pathContains = "R.TQ4";
  fs.addFault(f);
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(readRecords(*file, {1, 2}, [](std::size_t, StoredRecord) { return true; }));
  fs.clearFaults();
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(readRecords(*file, {1, 5000}, [](std::size_t, StoredRecord) { return true; }));
}

// Reads are handed to the file system in batches; a piece that fails there is asked about as
// a read of its own would be, and after the retry every record comes once, those around it too.
TEST_F(RecordReaderTest, AFailedPieceOfABatchIsRetriedAfterTheQuestion) {
  testing::Fault f = testing::failAt(2, testing::FsOp::read, 162, false);
  f.pathContains = "R.TQ4";
  fs.addFault(f);
  ui.answer(MessageAnswer::yes);  // retry
  auto [got, reads] = read({1, 100, 200, 300});
  EXPECT_EQ(got, (std::vector<std::string>{"0:Nr. 1", "1:Nr. 100", "2:Nr. 200", "3:Nr. 300"}));
  EXPECT_EQ(reads, 5);
  EXPECT_EQ(ui.messages().size(), 1u);
}

}  // namespace
}  // namespace q4
