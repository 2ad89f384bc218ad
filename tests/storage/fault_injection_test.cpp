// I/O faults at every call of a working session: call N fails (N = 1, 2, 3 ... until the
// session runs through untouched), once or from then on, as an error code or a short
// transfer. The status must carry the fault's code, nothing may crash, a session that retries
// failed steps must end exactly like an untroubled one, and a file whose writing failed must
// still open.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "storage_fixture.h"

namespace q4::testing {
namespace {

using namespace path_literals;

struct FaultMode {
  const char* name;
  FsOp op;
  IoCode code;
  std::size_t shortBy;
  bool persistent;
  std::uint16_t expected;  // the code the status must show
};

class FaultTest : public ::testing::TestWithParam<FaultMode> {
 protected:
  static constexpr int kRecordSize = 40;

  // The files every run starts from: a data file and an index of 3000 entries, closed.
  void SetUp() override {
    auto s = initStorage(base);
    RecordFile data;
    BTreeIndex ix;
    createRecordFile(*s, data, "/F.TQ4"_path, kRecordSize);
    createIndexFile(*s, ix, "/F.TDX"_path, 6, true);
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
      std::string k = key6(rng() % 900);
      std::int32_t n = writeNewRecord(*s, data, record(k).data());
      insertKey(*s, ix, n, k);
      model.insert({k, n});
    }
    closeIndexFile(*s, ix);
    closeRecordFile(*s, data);
    ASSERT_TRUE(s->status.noError);
    dataBytes = *base.fileContent("/F.TQ4");
    indexBytes = *base.fileContent("/F.TDX");
  }

  static std::vector<std::uint8_t> record(const std::string& key) {
    std::vector<std::uint8_t> r(kRecordSize, 0);
    std::copy(key.begin(), key.end(), r.begin() + 4);
    return r;
  }

  struct Run {
    bool completed = true;     // every step worked, at the latest on its third try
    bool sawError = false;
    std::uint16_t firstCode = 0;
    std::set<Entry> expected;  // what the files must hold if completed
  };

  // One session: lookups, inserts, removes, closing; failed steps are tried again, up to
  // three times, as the retry dialog would.
  Run session(FakeFileSystem& fs) {
    Run run;
    run.expected = model;
    auto s = initStorage(fs);
    RecordFile data;
    BTreeIndex ix;
    auto step = [&](auto&& op) {
      for (int attempt = 0; attempt < 3; ++attempt) {
        op();
        if (s->status.noError) return true;
        if (!run.sawError) run.firstCode = s->status.code;
        run.sawError = true;
      }
      run.completed = false;
      return false;
    };
    bool ok = step([&] { openRecordFile(*s, data, "/F.TQ4"_path, kRecordSize); }) &&
              step([&] { openIndexFile(*s, ix, "/F.TDX"_path, 6, true); });
    std::mt19937 rng(11);
    for (int i = 0; ok && i < 60; ++i) {
      std::string k = key6(rng() % 900);
      std::int32_t rec = 0;
      ok = step([&] {
        std::string asked = k;
        findExact(*s, ix, rec, asked);
      });
    }
    for (int i = 0; ok && i < 30; ++i) {
      std::string k = key6(rng() % 900);
      std::int32_t n = 0;
      ok = step([&] { n = writeNewRecord(*s, data, record(k).data()); }) &&
           step([&] { insertKey(*s, ix, n, k); });
      if (ok) run.expected.insert({k, n});
    }
    for (int i = 0; ok && i < 30; ++i) {
      auto it = run.expected.begin();
      std::advance(it, static_cast<long>(rng() % run.expected.size()));
      Entry e = *it;
      bool removed = false;
      ok = step([&] {
        std::int32_t rec = e.second;
        std::string k = e.first;
        removeKey(*s, ix, rec, k);
        removed = removed || s->status.succeeded;
      }) && step([&] { freeRecord(*s, data, e.second); });
      if (ok) {
        EXPECT_TRUE(removed);
        run.expected.erase(e);
      }
    }
    if (ok) ok = step([&] { closeIndexFile(*s, ix); }) && step([&] { closeRecordFile(*s, data); });
    if (!ok) {
      discardIndexFile(*s, ix);
      discardRecordFile(*s, data);
    }
    EXPECT_EQ(fs.openHandles(), 0);
    return run;
  }

  // The entries of the files, and whether the check found them sound.
  std::set<Entry> reopen(FakeFileSystem& fs, bool& sound, std::string& findings) {
    auto s = initStorage(fs);
    RecordFile data;
    BTreeIndex ix;
    openRecordFile(*s, data, "/F.TQ4"_path, kRecordSize);
    EXPECT_TRUE(s->status.noError) << "the data file opens: " << s->status.code;
    openIndexFile(*s, ix, "/F.TDX"_path, 6, true);
    EXPECT_TRUE(s->status.noError) << "the index opens: " << s->status.code;
    StorageCheck ci = checkIndexFile(*s, ix);
    StorageCheck cd = checkRecordFile(*s, data);
    sound = ci.ok() && cd.ok();
    findings = checkText(ci) + checkText(cd);
    std::set<Entry> out;
    if (!sound) return out;
    std::int32_t rec = 0;
    std::string k;
    for (stepForward(*s, ix, rec, k); s->status.succeeded; stepForward(*s, ix, rec, k)) out.insert({k, rec});
    closeIndexFile(*s, ix);
    closeRecordFile(*s, data);
    return out;
  }

  FakeFileSystem base;
  std::string dataBytes, indexBytes;
  std::set<Entry> model;
};

TEST_P(FaultTest, EveryCallOfASessionMayFail) {
  const FaultMode& mode = GetParam();
  int struck = 0;
  for (long n = 1; n < 5000; ++n) {
    FakeFileSystem fs;
    fs.putFile("/F.TQ4", dataBytes);
    fs.putFile("/F.TDX", indexBytes);
    Fault f;
    f.atCall = n;
    f.op = mode.op;
    f.code = mode.code;
    f.shortBy = mode.shortBy;
    f.persistent = mode.persistent;
    fs.addFault(f);
    Run run = session(fs);
    if (!fs.faultStruck()) {
      ASSERT_TRUE(run.completed);
      ASSERT_GT(struck, 10) << "the fault reached only a few calls";
      return;
    }
    ++struck;
    fs.clearFaults();
    ASSERT_TRUE(run.sawError) << "call " << n << ": the fault went unreported";
    ASSERT_EQ(run.firstCode, mode.expected) << "call " << n;
    bool sound = false;
    std::string findings;
    std::set<Entry> found = reopen(fs, sound, findings);
    if (!mode.persistent) {
      // A single fault is overcome by trying once more, and leaves no trace.
      ASSERT_TRUE(run.completed) << "call " << n;
      ASSERT_TRUE(sound) << "call " << n << "\n" << findings;
      ASSERT_EQ(found, run.expected) << "call " << n;
    }
  }
  FAIL() << "the session never ran through";
}

INSTANTIATE_TEST_SUITE_P(
    Storage, FaultTest,
    ::testing::Values(FaultMode{"readErrorOnce", FsOp::read, 162, 0, false, 162},
                      FaultMode{"shortReadOnce", FsOp::read, 0, 1380, false, 100},
                      FaultMode{"writeErrorOnce", FsOp::write, 5, 0, false, 5},
                      FaultMode{"shortWriteOnce", FsOp::write, 0, 7, false, 101},
                      FaultMode{"anyCallOnce", FsOp::any, 162, 0, false, 162},
                      FaultMode{"writeErrorFromThenOn", FsOp::write, 162, 0, true, 162},
                      FaultMode{"anyCallFromThenOn", FsOp::any, 150, 0, true, 150}),
    [](const auto& info) { return std::string(info.param.name); });

// A power cut loses what was not closed; the files are then as they were at the last close.
TEST_F(FaultTest, CrashLeavesTheLastClosedState) {
  FakeFileSystem fs;
  fs.putFile("/F.TQ4", dataBytes);
  fs.putFile("/F.TDX", indexBytes);
  {
    auto s = initStorage(fs);
    RecordFile data;
    BTreeIndex ix;
    openRecordFile(*s, data, "/F.TQ4"_path, kRecordSize);
    openIndexFile(*s, ix, "/F.TDX"_path, 6, true);
    for (int i = 0; i < 500; ++i) {
      std::string k = key6(5000 + i);
      insertKey(*s, ix, writeNewRecord(*s, data, record(k).data()), k);
    }
    fs.crash();
  }
  bool sound = false;
  std::string findings;
  EXPECT_EQ(reopen(fs, sound, findings), model);
  EXPECT_TRUE(sound) << findings;
}

}  // namespace
}  // namespace q4::testing
