// The sync tests' surroundings: a Radicale server of their own on 127.0.0.1 (a free port, a
// fresh storage folder, one user "q4" with the password in ~/.netrc of the test's home), a
// second client on the same collection (python3-caldav), q4 abgleich runs, and the test's own
// hand on the appointment file (add, rename, delete, list), as a person at JQW would change it.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../appointments/store_fixture.h"
#include "platform/posix_file_system.h"
#include "run_program.h"
#include "temp_directory.h"

namespace q4::testing {

class RadicaleSyncTest : public TempDirectoryTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // False (after GTEST_SKIP in the caller) when radicale or python3-caldav is missing.
  bool serverRuns() const { return pid_ > 0; }

  std::map<std::string, std::string> environment() const;
  ProgramResult sync(const std::string& file, const std::map<std::string, std::string>& extra = {},
                     const std::vector<std::string>& args = {}, const std::string& input = "");
  // The second client; its standard output.
  std::string second(const std::vector<std::string>& args);
  std::vector<std::string> serverSummaries() { return lines(second({"list"})); }

  std::string path(const std::string& name) const { return (dir / name).string(); }
  // Changes to the appointment file, each opening and closing it.
  void addLocal(const std::string& file, std::int32_t day, int hour, const std::string& text);
  void renameLocal(const std::string& file, const std::string& from, const std::string& to);
  void deleteLocal(const std::string& file, const std::string& text);
  std::vector<std::string> localTexts(const std::string& file);

  static std::vector<std::string> lines(const std::string& text);

  std::string url;
  std::string syncUrl;  // where q4 abgleich goes, when not to `url` itself
  std::string missing;  // why the server does not run
  int port() const { return port_; }

 private:
  template <class Change>
  void changeLocal(const std::string& file, const std::string& text, Change&& change);

  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace q4::testing
