// The server password through the Secret Service: a private session bus with a keyring daemon
// of its own (unlocked with a password of the test), a run with -i that keeps the typed
// password there, and later runs that take it from there without asking; the password in the
// clear in no file the runs leave behind. JQW's command finds it there as well.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/clock.h"
#include "platform/profile.h"
#include "radicale_fixture.h"
#include "scripted_ui.h"
#include "sync/sync_command.h"

namespace q4 {
namespace {

using testing::ProgramResult;
namespace fs = std::filesystem;

constexpr std::int32_t kDay = 2461399;  // 24.12.2026
constexpr char kKeyringPassword[] = "Schl\xC3\xBCsselbund-Test";

class SecretServiceTest : public testing::RadicaleSyncTest {
 protected:
  void SetUp() override {
    RadicaleSyncTest::SetUp();
    if (!serverRuns()) return;
    fs::create_directories(dir / "schluessel" / "laufzeit");
    fs::permissions(dir / "schluessel" / "laufzeit", fs::perms::owner_all);
    startBus();
    if (!bus_.empty()) startKeyring();
  }

  void TearDown() override {
    if (keyring_ > 0) {
      kill(keyring_, SIGTERM);
      waitpid(keyring_, nullptr, 0);
    }
    if (busPid_ > 0) kill(busPid_, SIGTERM);  // forked away from us: not ours to wait for
    RadicaleSyncTest::TearDown();
  }

  // JQW's "Datei → Abgleichen..." on the file with its settings in q4.ini, in a process of its
  // own (its connection to the session bus would end the test's process when the bus stops).
  // The dialog is answered, no password may be asked; the exit code 0 when the run went through
  // with `summary`.
  int windowsCommand(const std::string& file, const std::string& summary) {
    std::map<std::string, std::string> env = environment();  // the runs' time zone
    for (const auto& [k, v] : keyringEnvironment()) env[k] = v;
    pid_t child = fork();
    if (child == 0) {
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      tzset();
      fs::create_directories(dir / "home");
      PosixFileSystem files;
      testing::ScriptedUi ui;
      testing::StoreRig rig(files, ui);
      AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(path(file)), false);
      if (!f) _exit(2);
      SystemClock clock;
      ExchangeWindow window{PlacementTarget{*f, nullptr, {}}, clock};
      IniProfile profile(FilePath::fromNative(path("home/q4.ini")));
      ui.answerDialogAs<SyncDialog>([&](SyncDialog& d) {
          d.collection = url;
          d.user = "q4";
          return kDialogOk;
        })
          .answer(MessageAnswer::ok);
      synchronizeFile(window, profile, {});
      const std::vector<std::string> shown = ui.messages();
      for (const std::string& m : shown) std::fprintf(stderr, "%s\n", m.c_str());
      const bool ok = ui.exhausted() && shown.size() == 1 && shown[0] == summary;
      releaseAppointmentFile(f);
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Why the keyring cannot be used; empty when it runs.
  const std::string& keyringMissing() const { return keyringMissing_; }

  // The keyring's home holds no ~/.netrc: a password can only come from the keyring or the terminal.
  std::map<std::string, std::string> keyringEnvironment(bool withBus = true) const {
    return {{"HOME", path("schluessel")},
            {"XDG_RUNTIME_DIR", path("schluessel/laufzeit")},
            {"DBUS_SESSION_BUS_ADDRESS", withBus ? bus_ : ""}};
  }

 private:
  void startBus() {
    ProgramResult r = testing::runProgram("/usr/bin/dbus-daemon", {"--session", "--fork", "--print-address=1",
                                                                   "--print-pid=1"},
                                          "", keyringEnvironment(false));
    std::vector<std::string> out = lines(r.out);
    if (r.exitCode != 0 || out.size() < 2) {
      keyringMissing_ = "dbus-daemon startet nicht: " + r.err;
      return;
    }
    bus_ = out[0];
    busPid_ = std::stoi(out[1]);
  }

  void startKeyring() {
    int in[2];
    if (pipe(in) != 0) {
      keyringMissing_ = "keine Pipe";
      return;
    }
    const std::map<std::string, std::string> env = keyringEnvironment();
    const std::string log = path("keyring.log");
    keyring_ = fork();
    if (keyring_ == 0) {
      dup2(in[0], 0);
      close(in[0]);
      close(in[1]);
      freopen(log.c_str(), "w", stdout);
      freopen(log.c_str(), "a", stderr);
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      execl("/usr/bin/gnome-keyring-daemon", "gnome-keyring-daemon", "--foreground", "--unlock",
            "--components=secrets", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    // The unlock password on standard input, never as an argument.
    const std::string password = kKeyringPassword;
    ssize_t written = write(in[1], password.data(), password.size());
    close(in[1]);
    for (int i = 0; i < 100 && written > 0; ++i) {
      ProgramResult owner = testing::runProgram(
          "/usr/bin/dbus-send",
          {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
           "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"},
          "", env);
      if (owner.exitCode == 127) break;
      if (owner.out.find("boolean true") != std::string::npos) return;
      if (waitpid(keyring_, nullptr, WNOHANG) == keyring_) {
        keyring_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    keyringMissing_ = "gnome-keyring-daemon meldet sich nicht am Sitzungsbus";
  }

  std::string bus_;
  pid_t busPid_ = -1;
  pid_t keyring_ = -1;
  std::string keyringMissing_;
};

// Every file under `root` that holds `needle` (the server's own files left out).
std::vector<std::string> filesHolding(const fs::path& root, const std::string& needle) {
  std::vector<std::string> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().lexically_relative(root).string();
    if (name == "users" || name == ".netrc" || name == "radicale.log" || name.rfind("storage/", 0) == 0) continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (content.find(needle) != std::string::npos) out.push_back(name);
  }
  return out;
}

TEST_F(SecretServiceTest, ATypedPasswordIsKeptInTheKeyringAndTakenFromThereLater) {
  if (!serverRuns()) GTEST_SKIP() << missing;
  if (!keyringMissing().empty()) GTEST_SKIP() << keyringMissing();
  addLocal("a.tq4", kDay, 10, "Erster");

  // Nothing in the keyring yet, nothing asked: the server refuses.
  ProgramResult unknown = sync("a.tq4", keyringEnvironment(), {"--benutzer", "q4"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("HTTP 401"), std::string::npos) << unknown.err;

  ProgramResult typed = sync("a.tq4", keyringEnvironment(), {"--benutzer", "q4", "-i"}, "geheim\n");
  EXPECT_EQ(typed.exitCode, 0) << typed.err;
  EXPECT_EQ(lines(typed.out)[0], "1 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  EXPECT_NE(typed.err.find("Kennwort im Schl\xC3\xBCsselbund gespeichert"), std::string::npos) << typed.err;

  // Later runs ask nothing (no -i, no input) and log in with the kept password; without the
  // session bus the same run is refused, so it did come from the keyring.
  addLocal("a.tq4", kDay, 12, "Zweiter");
  ProgramResult later = sync("a.tq4", keyringEnvironment(), {"--benutzer", "q4"});
  EXPECT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(lines(later.out)[0], "1 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  EXPECT_EQ(later.err.find("gespeichert"), std::string::npos) << later.err;
  ProgramResult noBus = sync("a.tq4", keyringEnvironment(false), {"--benutzer", "q4"});
  EXPECT_EQ(noBus.exitCode, 1);
  EXPECT_NE(noBus.err.find("HTTP 401"), std::string::npos) << noBus.err;

  // JQW's command asks no password either (an answer it asked for would be missing).
  addLocal("a.tq4", kDay, 14, "Dritter");
  EXPECT_EQ(windowsCommand("a.tq4", "1 hochgeladen, 0 geholt, 0 gel\xF6scht, 0 Konflikte"), 0);
  EXPECT_EQ(serverSummaries(), (std::vector<std::string>{"Dritter", "Erster", "Zweiter"}));

  // Not in the clear anywhere: the file and its side files, q4.ini, the keyring's own files.
  ASSERT_TRUE(fs::exists(dir / "home" / "q4.ini"));
  ASSERT_FALSE(fs::is_empty(dir / "schluessel" / ".local" / "share" / "keyrings"));
  EXPECT_EQ(filesHolding(dir, "geheim"), std::vector<std::string>{});
}

}  // namespace
}  // namespace q4
