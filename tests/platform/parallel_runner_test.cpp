// The waiting helper threads: every piece of a job is done once, by the caller and the helpers
// together; a caller that finds the helpers busy works alone; a forked child gets helpers of
// its own instead of waiting for its parent's.
#include "platform/parallel_runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace q4 {
namespace {

// Adds 1..n by chunks taken from a shared counter, as the file readers divide their pieces.
struct Summing {
  explicit Summing(std::size_t n) : done(n) {}
  void operator()(bool) {
    {
      std::lock_guard<std::mutex> g(m);
      threads.insert(std::this_thread::get_id());
    }
    for (;;) {
      const std::size_t from = next.fetch_add(64);
      if (from >= done.size()) return;
      for (std::size_t i = from; i < std::min(done.size(), from + 64); ++i) done[i] += 1;
    }
  }
  std::atomic<std::size_t> next{0};
  std::vector<int> done;
  std::mutex m;
  std::set<std::thread::id> threads;
};

TEST(ParallelRunner, EveryPieceOnceAndAllCallsReturnedFirst) {
  for (unsigned helpers : {0u, 1u, 4u, 4u, 40u}) {
    Summing job(100000);
    const unsigned used = runInParallel(helpers, [&](bool h) { job(h); });
    EXPECT_LE(used, helpers);
    EXPECT_LE(job.threads.size(), used + 1u);
    EXPECT_EQ(std::count(job.done.begin(), job.done.end(), 1), 100000) << helpers;
  }
}

TEST(ParallelRunner, JobsWhileHelpersAreBeingPreparedDoEveryPieceOnce) {
  for (unsigned helpers : {2u, 6u, 12u}) {
    prepareHelpers(helpers);  // the threads come up in the background, maybe during the job
    Summing job(100000);
    EXPECT_LE(runInParallel(helpers, [&](bool h) { job(h); }), helpers);
    EXPECT_EQ(std::count(job.done.begin(), job.done.end(), 1), 100000) << helpers;
  }
}

TEST(ParallelRunner, NoHelperRunsAJobAfterItsCallReturned) {
  // A helper the system runs late must find the job closed: the job lives on the caller's stack.
  static std::atomic<bool> returned{false};
  static std::atomic<int> late{0};
  for (int round = 0; round < 300; ++round) {
    returned = false;
    runInParallel(8, [](bool helper) {
      if (helper && returned) ++late;
    });
    returned = true;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(late, 0);
}

TEST(ParallelRunner, ACallerFindingTheHelpersBusyWorksAlone) {
  unsigned inner = 99;
  Summing job(1000);
  runInParallel(2, [&](bool helper) {
    if (!helper) inner = runInParallel(2, [&](bool h) { job(h); });
  });
  EXPECT_EQ(inner, 0u);
  EXPECT_EQ(std::count(job.done.begin(), job.done.end(), 1), 1000);
}

TEST(ParallelRunner, AForkedChildRunsJobsWithItsOwnHelpers) {
  runInParallel(3, [](bool) {});  // the parent's helpers exist
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);  // a child waiting for helpers it does not have would hang
    Summing job(50000);
    runInParallel(3, [&](bool h) { job(h); });
    _exit(std::count(job.done.begin(), job.done.end(), 1) == 50000 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace q4
