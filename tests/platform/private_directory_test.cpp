// The private runtime directory: made with mode 0700, a folder of another user, one open to
// others or a link refused; XDG_RUNTIME_DIR preferred when it is private; the alarm socket
// placed inside it; and the peer user of a local socket.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/alarm_channel.h"
#include "platform/private_directory.h"
#include "temp_directory.h"

namespace q4 {
namespace {

namespace fsys = std::filesystem;

// Sets (or with nullptr unsets) an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

mode_t modeOf(const fsys::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

using PrivateDirectoryTest = testing::TempDirectoryTest;

TEST_F(PrivateDirectoryTest, MadePrivateAndEverythingElseRefused) {
  const uid_t me = ::getuid();
  const mode_t oldMask = ::umask(0);  // even a permissive umask gives nobody else a way in
  EXPECT_EQ(makePrivateDirectory(dir / "neu", me), PrivateDirectoryCheck::ok);
  ::umask(oldMask);
  EXPECT_EQ(modeOf(dir / "neu"), 0700u);
  EXPECT_EQ(makePrivateDirectory(dir / "neu", me), PrivateDirectoryCheck::ok);  // there already

  fsys::create_directory(dir / "offen");
  ::chmod((dir / "offen").c_str(), 0755);
  fsys::create_directory_symlink(dir / "neu", dir / "link");
  { std::ofstream(dir / "datei") << "x"; }
  struct Case {
    const char* name;
    uid_t owner;
    PrivateDirectoryCheck expected;
  } cases[] = {{"neu", me + 1, PrivateDirectoryCheck::foreignOwner},
               {"offen", me, PrivateDirectoryCheck::openToOthers},
               {"link", me, PrivateDirectoryCheck::notDirectory},
               {"datei", me, PrivateDirectoryCheck::notDirectory},
               {"fehlt", me, PrivateDirectoryCheck::missing}};
  for (const Case& c : cases) EXPECT_EQ(checkPrivateDirectory(dir / c.name, c.owner), c.expected) << c.name;
  // A folder that is there is only checked, never opened up or taken over.
  EXPECT_EQ(makePrivateDirectory(dir / "offen", me), PrivateDirectoryCheck::openToOthers);
  EXPECT_EQ(modeOf(dir / "offen"), 0755u);
  EXPECT_EQ(makePrivateDirectory(dir / "link", me), PrivateDirectoryCheck::notDirectory);
  EXPECT_EQ(makePrivateDirectory(dir / "fehlt" / "tiefer", me), PrivateDirectoryCheck::missing);
}

TEST_F(PrivateDirectoryTest, RuntimeDirectoryAndAlarmSocketNeverInASharedPlace) {
  const std::string own = (dir / ("q4-" + std::to_string(::getuid()))).string();
  ScopedEnv tmp("TMPDIR", dir.c_str());
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(privateRuntimeDirectory(), own);
    EXPECT_EQ(modeOf(own), 0700u);
    EXPECT_EQ(alarmServerPath(), own + "/ZELMWECKER");
  }
  fsys::create_directory(dir / "run");
  ::chmod((dir / "run").c_str(), 0700);
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", (dir / "run").c_str());
    EXPECT_EQ(alarmServerPath(), (dir / "run" / "ZELMWECKER").string());
    ::chmod((dir / "run").c_str(), 0777);  // not private after all: the own folder instead
    EXPECT_EQ(alarmServerPath(), own + "/ZELMWECKER");
  }
  // Someone opened the own folder to others: no socket anywhere rather than one in the open.
  ::chmod(own.c_str(), 0777);
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  EXPECT_EQ(privateRuntimeDirectory(), std::nullopt);
  EXPECT_EQ(alarmServerPath(), "");
  EXPECT_EQ(modeOf(own), 0777u);
}

TEST(PeerUser, TheKernelNamesTheUserAtTheOtherEnd) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(peerUser(pair[0]), ::getuid());
  EXPECT_EQ(peerUser(pair[1]), ::getuid());
  ::close(pair[0]);
  ::close(pair[1]);
  EXPECT_EQ(peerUser(pair[0]), std::nullopt);  // no longer a socket
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_EQ(peerUser(pipeEnds[0]), std::nullopt);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace q4
