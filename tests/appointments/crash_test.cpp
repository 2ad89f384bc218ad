// A run that is killed in the middle: a child process saves appointments into a real file and
// reports each one the moment saveEntry has returned; the parent kills it without warning.
// The next opening must rebuild the index (the index on disk is stale, the data file's header
// too) and find every appointment reported, and later appointments must not overwrite any.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/posix_file_system.h"
#include "store_fixture.h"

namespace q4 {
namespace {

using testing::indexTexts;
using testing::makeEntry;
using testing::PolicyUi;
using testing::StoreRig;

constexpr std::int32_t kDay = 2452000;

[[noreturn]] void childRun(const std::string& name, int out) {
  PosixFileSystem fs;
  PolicyUi ui;
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
  if (!f) _exit(3);
  for (int i = 0;; ++i) {
    ListEntry e = makeEntry(kDay + i % 40, (i / 40) % 24, i % 60, "t" + std::to_string(i));
    if (!saveEntry(e, *f)) _exit(4);
    // One report per appointment once it is final: kept (+) or saved and deleted again (-).
    std::string line = "+" + e.record.text + "\n";
    if (i % 7 == 3) {
      e.state = kEntryDeleted;
      if (!saveEntry(e, *f)) _exit(5);
      line[0] = '-';
    }
    if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(6);
  }
}

TEST(CrashTest, KilledWithoutClosingLosesNothingSaved) {
  char dirTemplate[] = "/tmp/q4crashXXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::string dir = dirTemplate;
  const std::string name = dir + "/kill.tq4";
  const char* oldTmp = getenv("TMPDIR");
  std::string savedTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", dir.c_str(), 1);  // the safety copies of the killed run stay in here

  // A file whose header carries a free chain: the killed run reuses those records, so after
  // the kill the header on disk names live records as free.
  std::set<std::string> saved, deleted;
  {
    PosixFileSystem fs;
    PolicyUi ui;
    StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 20; ++i) {
      ListEntry e = makeEntry(kDay - 2, 7, i, "base" + std::to_string(i));
      ASSERT_TRUE(saveEntry(e, *f));
      if (i % 2) {
        e.state = kEntryDeleted;
        ASSERT_TRUE(saveEntry(e, *f));
        deleted.insert(e.record.text);
      } else {
        saved.insert(e.record.text);
      }
    }
    releaseAppointmentFile(f);
  }

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    childRun(name, pipeFds[1]);
  }
  close(pipeFds[1]);
  FILE* in = fdopen(pipeFds[0], "r");
  char line[64];
  // Enough appointments for several index pages, then the kill in the middle of the work.
  while (saved.size() < 410 && std::fgets(line, sizeof line, in)) {
    std::string s(line);
    s.pop_back();
    if (s[0] == '+') saved.insert(s.substr(1));
    if (s[0] == '-') deleted.insert(s.substr(1));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  fclose(in);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
  ASSERT_GE(saved.size(), 410u);

  PosixFileSystem fs;
  PolicyUi ui;
  {
    StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
    ASSERT_NE(f, nullptr);
    AppointmentCheck check = checkAppointmentFile(*f);
    EXPECT_TRUE(check.ok()) << check.findings.front();
    std::vector<std::string> texts = indexTexts(*f);
    std::set<std::string> found(texts.begin(), texts.end());
    EXPECT_EQ(found.size(), texts.size());
    for (const auto& t : saved) EXPECT_TRUE(found.count(t)) << "lost " << t;
    for (const auto& t : deleted) EXPECT_FALSE(found.count(t)) << "came back " << t;
    // New appointments take free records only, never live ones.
    for (int i = 0; i < 30; ++i) {
      ListEntry e = makeEntry(kDay - 1, 12, i, "after" + std::to_string(i));
      ASSERT_TRUE(saveEntry(e, *f));
    }
    EXPECT_EQ(indexTexts(*f).size(), texts.size() + 30);
    EXPECT_TRUE(checkAppointmentFile(*f).ok());
    releaseAppointmentFile(f);
  }
  if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1); else unsetenv("TMPDIR");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace q4
