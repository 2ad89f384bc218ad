/*
 * Gives each test a Radicale server of its own and ways to change both sides of a sync: the
 * appointment file directly through the store, the server through a Python script as second
 * client. SetUp writes the login files, starts the server, waits until it accepts connections and
 * runs the script once before the test body. The files, the server's storage and the HOME of the
 * started programs lie in the test's temporary directory. If a needed package is absent, no server
 * is started and missing holds the reason, which a test can give when it skips.
 */
#include "radicale_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "appointments/exchange_run.h"
#include "free_port.h"
#include "sync/sync_call.h"
#include "sync/sync_command.h"

namespace q4::testing {

namespace {

// A full path, since runProgram looks for names without a slash in the build directory.
constexpr char kPython[] = "/usr/bin/python3";

// The window's sync command runs the sync linked into the tests.
[[maybe_unused]] const bool linked = (setSyncSource(linkedSync), true);

bool accepts(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// Needs a shell because "command -v" is built into it. The name goes in unquoted, so pass plain
// program names only.
bool installed(const std::string& command) {
  return runProgram("/bin/sh", {"-c", "command -v " + command}).exitCode == 0;
}

}  // namespace

void RadicaleSyncTest::SetUp() {
  TempDirectoryTest::SetUp();
  if (!installed("radicale")) {
    missing = "radicale ist nicht installiert";
    return;
  }
  if (runProgram(kPython, {"-c", "import caldav"}).exitCode != 0) {
    missing = "python3-caldav ist nicht installiert";
    return;
  }
  // Both streams are temporaries that close at the end of their statement, so the files are
  // complete before the server starts. The login must match the one second passes to its script.
  std::ofstream(dir / "users") << "q4:geheim\n";
  std::ofstream(dir / ".netrc") << "machine 127.0.0.1 login q4 password geheim\n";
  port_ = freePort();
  const std::string hosts = "--server-hosts=127.0.0.1:" + std::to_string(port_);
  const std::string storage = "--storage-filesystem-folder=" + path("storage");
  const std::string users = "--auth-htpasswd-filename=" + path("users");
  const std::string log = path("radicale.log");
  pid_ = fork();
  if (pid_ == 0) {
    freopen(log.c_str(), "w", stdout);
    freopen(log.c_str(), "a", stderr);
    execlp("radicale", "radicale", "-C", "", storage.c_str(), hosts.c_str(), "--auth-type=htpasswd", users.c_str(),
           "--auth-htpasswd-encryption=plain", "--rights-type=owner_only", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Up to 200 tries with 50 ms between them, so about 10 seconds at most; the first accepted
  // connection ends the wait.
  for (int i = 0; i < 200 && !accepts(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(accepts(port_)) << "Radicale antwortet nicht";
  // The first path segment is the login name, because the owner_only rights give a user access
  // only below his own name. The second is the running test's name.
  url = "http://127.0.0.1:" + std::to_string(port_) + "/q4/" +
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
  ASSERT_EQ(second({"mk"}), "");
}

void RadicaleSyncTest::TearDown() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waits for the server to end before the base class removes the directory with its storage.
    waitpid(pid_, nullptr, 0);
  }
  TempDirectoryTest::TearDown();
}

std::map<std::string, std::string> RadicaleSyncTest::environment() const {
  return {{"HOME", dir.string()}, {"TZ", "Europe/Berlin"}, {"Q4_HOME", path("home")}, {"TMPDIR", dir.string()},
          {"DBUS_SESSION_BUS_ADDRESS", ""}};
}

// Entries in extra replace those of environment(), and a non-empty syncUrl takes the place of url.
// The further arguments come after "--statistik".
ProgramResult RadicaleSyncTest::sync(const std::string& file, const std::map<std::string, std::string>& extra,
                                     const std::vector<std::string>& args, const std::string& input) {
  std::map<std::string, std::string> env = environment();
  for (const auto& [k, v] : extra) env[k] = v;
  std::vector<std::string> all = {"abgleich", path(file), syncUrl.empty() ? url : syncUrl, "--statistik"};
  all.insert(all.end(), args.begin(), args.end());
  return runProgram("q4", all, input, env);
}

// A failing script marks the test as failed, but its output is still returned.
std::string RadicaleSyncTest::second(const std::vector<std::string>& args) {
  std::vector<std::string> all = {std::string(Q4_SOURCE_DIR) + "/tests/sync/second_client.py", url, "q4", "geheim"};
  all.insert(all.end(), args.begin(), args.end());
  ProgramResult r = runProgram(kPython, all, "", environment());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// Empty lines are dropped, so index 0 is the first line with text.
std::vector<std::string> RadicaleSyncTest::lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// Writes through a store of its own inside the test process and releases the file before it
// returns, so that a following sync finds it no longer held here.
void RadicaleSyncTest::addLocal(const std::string& file, std::int32_t day, int hour, const std::string& text) {
  PosixFileSystem fs;
  PolicyUi ui;
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(path(file)), false);
  ASSERT_NE(f, nullptr);
  ListEntry e = makeEntry(day, hour, 0, text);
  e.file = f;
  EXPECT_TRUE(saveEntry(e, *f));
  releaseAppointmentFile(f);
}

// The text is compared with the record as stored, whereas localTexts answers in UTF-8; with
// umlauts the two differ. If no record matches, found keeps number 0 and the assertion ends the
// change before anything is saved.
template <class Change>
void RadicaleSyncTest::changeLocal(const std::string& file, const std::string& text, Change&& change) {
  PosixFileSystem fs;
  PolicyUi ui;
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(path(file)), false);
  ASSERT_NE(f, nullptr);
  ListEntry found;
  walkInKeyOrder(*f, [&](std::int32_t n, const AppointmentRecord& r) {
    if (r.text != text) return true;
    found = {n, r, kEntryUnchanged, f};
    return false;
  });
  ASSERT_NE(found.recordNumber, 0) << text;
  change(found);
  EXPECT_TRUE(saveEntry(found, *f));
  releaseAppointmentFile(f);
}

void RadicaleSyncTest::renameLocal(const std::string& file, const std::string& from, const std::string& to) {
  changeLocal(file, from, [&](ListEntry& e) {
    e.record.text = to;
    // changeLocal hands the entry over as kEntryUnchanged, so the change has to set the state as
    // well as the text.
    e.state = kEntryChanged;
  });
}

void RadicaleSyncTest::deleteLocal(const std::string& file, const std::string& text) {
  changeLocal(file, text, [](ListEntry& e) { e.state = kEntryDeleted; });
}

std::vector<std::string> RadicaleSyncTest::localTexts(const std::string& file) {
  PosixFileSystem fs;
  PolicyUi ui;
  StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(path(file)), false);
  std::vector<std::string> out;
  // A file that cannot be opened gives the same empty list as one without entries.
  if (!f) return out;
  for (const std::string& t : indexTexts(*f)) out.push_back(ansiToUtf8(t));
  releaseAppointmentFile(f);
  // Sorted after the conversion, so expected lists must be in the byte order of the UTF-8 texts,
  // not in the order of the days.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace q4::testing
