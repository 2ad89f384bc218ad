// The progress line of q4 abgleich: on a terminal (a pseudo-terminal here) the counts of the
// events up and down are rewritten in one line as they go up, and the line is ended before the
// summary; where standard error is not a terminal nothing of it is written.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>

#include <array>
#include <cstdio>
#include <regex>

#include "radicale_fixture.h"

namespace q4 {
namespace {

using testing::ProgramResult;

constexpr std::int32_t kDay = 2461399;  // 24.12.2026

class ProgressLineTest : public testing::RadicaleSyncTest {
 protected:
  // q4 abgleich with all three standard streams on a pseudo-terminal; everything it wrote there.
  std::string syncOnTerminal(const std::string& file, int& exitCode) {
    std::map<std::string, std::string> env = environment();
    env["TERM"] = "dumb";
    const std::string exe = testing::binDirectory() + "/q4";
    const std::string data = path(file);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      execl(exe.c_str(), "q4", "abgleich", data.c_str(), url.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::string out;
    if (pid < 0) return out;
    char buffer[4096];
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 30000) <= 0) break;  // a run that hangs ends the test
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // EIO: the program is gone and the terminal closed
      out.append(buffer, static_cast<std::size_t>(n));
    }
    close(master);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  }
};

TEST_F(ProgressLineTest, CountsGoUpOnATerminalAndTheSummaryFollowsOnALineOfItsOwn) {
  if (!serverRuns()) GTEST_SKIP() << missing;
  for (int i = 0; i < 5; ++i) addLocal("a.tq4", kDay + i, 9, "hier " + std::to_string(i));
  for (int i = 0; i < 3; ++i)
    second({"add", "dort" + std::to_string(i) + "@example.org", "2026122" + std::to_string(i) + "T150000",
            "dort " + std::to_string(i)});

  int exitCode = -1;
  const std::string shown = syncOnTerminal("a.tq4", exitCode);
  EXPECT_EQ(exitCode, 0) << shown;

  const std::regex progress("\rAbgleich: (\\d+)/(\\d+) hochgeladen, (\\d+)/(\\d+) geholt");
  std::vector<std::array<long, 4>> steps;
  std::size_t end = 0;
  for (auto it = std::sregex_iterator(shown.begin(), shown.end(), progress); it != std::sregex_iterator(); ++it) {
    steps.push_back({std::stol((*it)[1]), std::stol((*it)[2]), std::stol((*it)[3]), std::stol((*it)[4])});
    end = static_cast<std::size_t>(it->position() + it->length());
  }
  ASSERT_FALSE(steps.empty()) << shown;
  // Never a count going down, every upload counted on its own, and at the end all of them.
  std::vector<long> uploadCounts;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(steps[i][0], steps[i - 1][0]);
      EXPECT_GE(steps[i][2], steps[i - 1][2]);
    }
    if (uploadCounts.empty() || uploadCounts.back() != steps[i][0]) uploadCounts.push_back(steps[i][0]);
  }
  EXPECT_EQ(uploadCounts, (std::vector<long>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(steps.back(), (std::array<long, 4>{5, 5, 3, 3}));
  // The progress line is ended, and the summary comes after it (the terminal shows "\n" as "\r\n").
  EXPECT_EQ(shown.substr(end), "\r\n5 hochgeladen, 3 geholt, 0 gel\xC3\xB6scht, 0 Konflikte\r\n");

  // Not on a terminal: the summary alone.
  addLocal("a.tq4", kDay + 9, 9, "noch einer");
  ProgramResult piped = sync("a.tq4");
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(lines(piped.out)[0], "1 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
}

}  // namespace
}  // namespace q4
