// The check of a pair on the real file system, large enough that the data file is read and the
// index walked backwards beside the forward walk: its counts and findings are those of the
// check of the open file, which runs in one thread.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "appointments/file_check.h"
#include "platform/posix_file_system.h"
#include "store_fixture.h"

namespace q4 {
namespace {

using testing::PolicyUi;
using testing::StoreRig;

TEST(FileCheckBeside, ALargePairChecksAsTheOpenFileDoes) {
  char dirTemplate[] = "/tmp/q4checkXXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::string dir = dirTemplate;
  const std::string name = dir + "/GROSS.TQ4";
  PosixFileSystem fs;
  PolicyUi ui;
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
  ASSERT_NE(f, nullptr);
  constexpr int kRecords = 20000;
  for (int i = 0; i < kRecords; ++i) {
    AppointmentRecord r;
    r.key.day = 2452000 + i % 400;
    r.key.hour = static_cast<std::uint8_t>(8 + i % 10);
    r.key.minute = static_cast<std::uint8_t>(i % 60);
    r.text = "Termin " + std::to_string(i);
    std::int32_t n = 0;
    ASSERT_TRUE(appendRecord(*f, n, r));
    ASSERT_TRUE(addIndexKey(*f, r.key, n));
  }
  // One record the index no longer names, one deleted that it still names.
  AppointmentRecord fifth;
  ASSERT_TRUE(readRecord(*f, 5, fifth));
  ASSERT_TRUE(removeIndexKey(*f, fifth.key, 5));
  ASSERT_TRUE(removeRecord(*f, 9));
  const AppointmentCheck open = checkAppointmentFile(*f);
  finishAccess(rig.store);

  const AppointmentCheck pair = checkAppointmentPair(rig.store, FilePath::fromNative(name));
  EXPECT_EQ(pair.liveRecords, kRecords - 1);
  EXPECT_EQ(pair.freeRecords, 1);
  EXPECT_EQ(pair.indexEntries, kRecords - 1);
  EXPECT_EQ(pair.findings, (std::vector<std::string>{"Indexeintrag zeigt auf Satz 9, der nicht belegt ist",
                                                     "Satz 5 fehlt im Index"}));
  EXPECT_EQ(pair.findings, open.findings);
  EXPECT_EQ(pair.liveRecords, open.liveRecords);
  EXPECT_EQ(pair.indexEntries, open.indexEntries);
  EXPECT_EQ(pair.indexPages, open.indexPages);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace q4
