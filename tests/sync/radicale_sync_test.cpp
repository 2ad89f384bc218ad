// Whole runs of q4 abgleich against a real Radicale: the first pairing both ways, changes and
// deletions on each side, a second client on the same collection, a conflict, runs killed at
// every point of their way followed by a clean run, 1,000 appointments, the password's ways,
// a file named beyond Windows-1252 and JQW's command through its dialog; and a redirect that
// must not take the password along.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <iostream>

#include "free_port.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "radicale_fixture.h"
#include "sync/sync_call.h"
#include "sync/sync_command.h"
#include "sync/sync_texts.h"

namespace q4 {
namespace {

using testing::ProgramResult;
using Texts = std::vector<std::string>;

constexpr std::int32_t kDay = 2461399;  // 24.12.2026

#define REQUIRE_SERVER() \
  if (!serverRuns()) GTEST_SKIP() << missing

class AbgleichTest : public testing::RadicaleSyncTest {
 protected:
  // A run that must go through; its summary line.
  std::string syncOk(const std::string& file) {
    ProgramResult r = sync(file);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return lines(r.out).empty() ? "" : lines(r.out).front();
  }
};

TEST_F(AbgleichTest, PairsBothWaysThenCarriesChangesAndDeletionsOfEachSide) {
  REQUIRE_SERVER();
  addLocal("a.tq4", kDay, 18, "Bescherung");
  addLocal("a.tq4", kDay + 7, 0, "Silvester");
  second({"add", "zahnarzt@example.org", "20261228T090000", "Zahnarzt"});
  EXPECT_EQ(syncOk("a.tq4"), "2 hochgeladen, 1 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  EXPECT_EQ(localTexts("a.tq4"), (Texts{"Bescherung", "Silvester", "Zahnarzt"}));
  EXPECT_EQ(serverSummaries(), (Texts{"Bescherung", "Silvester", "Zahnarzt"}));
  EXPECT_EQ(syncOk("a.tq4"), "0 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");

  // A second appointment file on the same collection sees everything and adds its own.
  EXPECT_EQ(syncOk("b.tq4"), "0 hochgeladen, 3 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  addLocal("b.tq4", kDay + 8, 0, "Neujahr");
  EXPECT_EQ(syncOk("b.tq4"), "1 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");

  // A change on each side, and one deletion on each side.
  second({"rename", "Zahnarzt", "Zahnarzt (verlegt)"});
  second({"delete", "Silvester"});
  renameLocal("a.tq4", "Bescherung", "Bescherung bei Oma");
  EXPECT_EQ(syncOk("a.tq4"), "1 hochgeladen, 2 geholt, 1 gel\xC3\xB6scht, 0 Konflikte");
  EXPECT_EQ(localTexts("a.tq4"), (Texts{"Bescherung bei Oma", "Neujahr", "Zahnarzt (verlegt)"}));
  deleteLocal("a.tq4", "Neujahr");
  EXPECT_EQ(syncOk("a.tq4"), "0 hochgeladen, 0 geholt, 1 gel\xC3\xB6scht, 0 Konflikte");
  EXPECT_EQ(serverSummaries(), (Texts{"Bescherung bei Oma", "Zahnarzt (verlegt)"}));

  // The other file follows all of it.
  syncOk("b.tq4");
  EXPECT_EQ(localTexts("b.tq4"), (Texts{"Bescherung bei Oma", "Zahnarzt (verlegt)"}));
}

TEST_F(AbgleichTest, ConflictKeepsBothVersionsAndNamesThem) {
  REQUIRE_SERVER();
  addLocal("a.tq4", kDay, 10, "Treffen");
  syncOk("a.tq4");
  second({"rename", "Treffen", "Treffen im Café"});
  renameLocal("a.tq4", "Treffen", "Treffen bei mir");
  ProgramResult r = sync("a.tq4");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The server's version came down, the local one went up as an appointment of its own.
  EXPECT_EQ(lines(r.out)[0], "1 hochgeladen, 1 geholt, 0 gel\xC3\xB6scht, 1 Konflikte");
  EXPECT_EQ(lines(r.out)[1], "Konflikt: \"Treffen bei mir\" am 24.12.2026 (beide Fassungen behalten)");
  const Texts both{"Treffen im Caf\xC3\xA9", "[Konflikt, hiesige Fassung] Treffen bei mir"};
  EXPECT_EQ(localTexts("a.tq4"), both);
  EXPECT_EQ(serverSummaries(), both);
  EXPECT_EQ(syncOk("a.tq4"), "0 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
}

TEST_F(AbgleichTest, DeletedOnOneSideButChangedOnTheOtherIsKept) {
  REQUIRE_SERVER();
  addLocal("a.tq4", kDay, 10, "Hier ge\xE4ndert");
  addLocal("a.tq4", kDay, 12, "Dort ge\xE4ndert");
  syncOk("a.tq4");
  second({"delete", "Hier ge\xC3\xA4ndert"});
  renameLocal("a.tq4", "Hier ge\xE4ndert", "Hier ge\xE4ndert!");
  second({"rename", "Dort ge\xC3\xA4ndert", "Dort ge\xC3\xA4ndert!"});
  deleteLocal("a.tq4", "Dort ge\xE4ndert");
  syncOk("a.tq4");
  syncOk("a.tq4");
  EXPECT_EQ(localTexts("a.tq4"), (Texts{"Dort ge\xC3\xA4ndert!", "Hier ge\xC3\xA4ndert!"}));
  EXPECT_EQ(serverSummaries(), (Texts{"Dort ge\xC3\xA4ndert!", "Hier ge\xC3\xA4ndert!"}));
}

// Each run is killed at its n-th step (a request, or a write to the file or the state), then
// a clean run follows: both sides must hold every appointment once, and a third run has
// nothing left to do. `prepare` sets both sides up in a fresh collection and file.
class KilledRunTest : public AbgleichTest {
 protected:
  void killAtEveryStep(const std::function<void(const std::string& file)>& prepare, const Texts& expected) {
    const std::string base = url;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("Abbruch nach Schritt " + std::to_string(n));
      url = base.substr(0, base.size() - 1) + "-" + std::to_string(n) + "/";
      second({"mk"});
      const std::string file = "k" + std::to_string(n) + ".tq4";
      prepare(file);
      ProgramResult killed = sync(file, {{"Q4_ABGLEICH_ABBRUCH_NACH", std::to_string(n)}});
      syncOk(file);
      EXPECT_EQ(localTexts(file), expected);
      EXPECT_EQ(serverSummaries(), expected);
      EXPECT_EQ(syncOk(file), "0 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
      if (killed.exitCode == 0 || n > 80) break;  // the run went through: every step was tried
    }
  }
};

TEST_F(KilledRunTest, FirstPairingBothWays) {
  REQUIRE_SERVER();
  Texts expected;
  for (int i = 0; i < 4; ++i) {
    expected.push_back("dort " + std::to_string(i));
    expected.push_back("hier " + std::to_string(i));
  }
  std::sort(expected.begin(), expected.end());
  killAtEveryStep(
      [&](const std::string& file) {
        for (int i = 0; i < 4; ++i) {
          addLocal(file, kDay + i, 9, "hier " + std::to_string(i));
          second({"add", "dort" + std::to_string(i) + "@example.org", "2026122" + std::to_string(i) + "T150000",
                  "dort " + std::to_string(i)});
        }
      },
      expected);
}

TEST_F(KilledRunTest, ChangesDeletionsAndAConflict) {
  REQUIRE_SERVER();
  killAtEveryStep(
      [&](const std::string& file) {
        for (const char* t : {"A", "B", "C"}) addLocal(file, kDay, t[0] - 'A' + 9, t);
        syncOk(file);
        second({"rename", "A", "A dort"});
        renameLocal(file, "A", "A hier");
        second({"delete", "B"});
        deleteLocal(file, "C");
        addLocal(file, kDay + 1, 9, "D");
        second({"add", "e@example.org", "20261226T100000", "E"});
      },
      {"A dort", "D", "E", "[Konflikt, hiesige Fassung] A hier"});
}

TEST_F(AbgleichTest, PasswordFromNetrcOrTerminalAndTheServersRefusal) {
  REQUIRE_SERVER();
  addLocal("a.tq4", kDay, 10, "Termin");
  // Without ~/.netrc nobody logs in: Radicale refuses, the message names the status.
  ProgramResult refused = sync("a.tq4", {{"HOME", path("leer")}});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("HTTP 401"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out.find("hochgeladen"), std::string::npos);
  // Asked at the terminal with -i (no Secret Service runs here).
  ProgramResult typed = sync("a.tq4", {{"HOME", path("leer")}}, {"--benutzer", "q4", "-i"}, "geheim\n");
  EXPECT_EQ(typed.exitCode, 0) << typed.err;
  EXPECT_EQ(lines(typed.out)[0], "1 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  // ~/.netrc of the home.
  EXPECT_EQ(syncOk("a.tq4"), "0 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
}

TEST_F(AbgleichTest, ThousandAppointmentsAndANoChangeRunThatFetchesNothing) {
  REQUIRE_SERVER();
  {
    PosixFileSystem fs;
    testing::PolicyUi ui;
    testing::StoreRig rig(fs, ui);
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(path("viel.tq4")), false);
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 1000; ++i) {
      ListEntry e = testing::makeEntry(kDay + i / 10, 8 + i % 10, 0, "Termin " + std::to_string(i));
      ASSERT_TRUE(saveEntry(e, *f));
    }
    releaseAppointmentFile(f);
  }
  auto timed = [&] {
    auto start = std::chrono::steady_clock::now();
    ProgramResult r = sync("viel.tq4");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::cout << "[ Zahlen  ] " << seconds << " s: " << r.out;
    return lines(r.out);
  };
  Texts first = timed();
  EXPECT_EQ(first[0], "1000 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  Texts again = timed();
  EXPECT_EQ(again[0], "0 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  // One sync-collection report, and its answer names no event (the first run's own uploads
  // are behind the token it kept).
  long requests = 0;
  long long up = 0, down = 0;
  ASSERT_EQ(std::sscanf(again[1].c_str(), "%ld %*s %lld Bytes gesendet, %lld Bytes empfangen", &requests, &up, &down),
            3);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(again[1].substr(0, 10), "1 Anfrage,");
  EXPECT_LT(down, 2000);
  // A second file takes all of them down in a few multiget reports.
  Texts other = lines(sync("viel2.tq4").out);
  EXPECT_EQ(other[0], "0 hochgeladen, 1000 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  std::cout << "[ Zahlen  ] zweite Datei: " << other[1] << "\n";
}

// A server without sync-collection: every run compares a full ETag listing (PROPFIND), the
// refusal is remembered so that later runs do not ask again, and a run after no change fetches
// no event.
TEST_F(AbgleichTest, WithoutSyncCollectionAFullEtagListingDecides) {
  REQUIRE_SERVER();
  const int proxyPort = testing::freePort();
  pid_t proxy = fork();
  if (proxy == 0) {
    execl("/usr/bin/python3", "python3", Q4_SOURCE_DIR "/tests/sync/no_sync_proxy.py",
          std::to_string(proxyPort).c_str(), std::to_string(port()).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string direct = "http://127.0.0.1:" + std::to_string(port());
  syncUrl = "http://127.0.0.1:" + std::to_string(proxyPort) + url.substr(direct.size());
  addLocal("a.tq4", kDay, 10, "Hier");
  second({"add", "dort@example.org", "20261225T100000", "Dort"});
  second({"add", "weg@example.org", "20261226T100000", "Weg"});
  ProgramResult first;
  for (int i = 0; i < 100; ++i) {
    first = sync("a.tq4");
    if (first.err.find("nicht erreichbar") == std::string::npos) break;  // the proxy is up
    usleep(50000);
  }
  EXPECT_EQ(lines(first.out)[0], "1 hochgeladen, 2 geholt, 0 gel\xC3\xB6scht, 0 Konflikte") << first.err;
  second({"rename", "Dort", "Dort!"});
  second({"delete", "Weg"});
  EXPECT_EQ(syncOk("a.tq4"), "0 hochgeladen, 1 geholt, 1 gel\xC3\xB6scht, 0 Konflikte");
  EXPECT_EQ(localTexts("a.tq4"), (Texts{"Dort!", "Hier"}));
  // One PROPFIND, no sync-collection asked again; no calendar data comes down.
  Texts quiet = lines(sync("a.tq4").out);
  EXPECT_EQ(quiet[0], "0 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  EXPECT_EQ(quiet[1].substr(0, 10), "1 Anfrage,");
  kill(proxy, SIGTERM);
  waitpid(proxy, nullptr, 0);
}

// "Datei → Abgleichen..." of JQW runs the same sync through its dialog: the fields are checked
// in order, the password is asked without echo, the summary is shown, and the settings are
// kept for the file and offered the next time.
TEST_F(AbgleichTest, TheWindowsCommandAsksChecksRunsAndKeepsItsSettingsPerFile) {
  REQUIRE_SERVER();
  setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);  // no keyring of the person running the tests
  addLocal("a.tq4", kDay, 10, "Aus dem Fenster");
  PosixFileSystem fs;
  testing::ScriptedUi ui;
  testing::StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(path("a.tq4")), false);
  ASSERT_NE(f, nullptr);
  SystemClock clock;
  ExchangeWindow window{PlacementTarget{*f, nullptr, {}}, clock};
  MemoryProfile profile;
  const std::string server = url.substr(0, url.find("/q4/"));
  const std::string collection = url.substr(server.size());
  ui.answerDialogAs<SyncDialog>([&](SyncDialog& d) {
      d.collection = collection;  // no server yet
      return kDialogOk;
    })
      .answer(MessageAnswer::ok)
      .answerDialogAs<SyncDialog>([&](SyncDialog& d) {
        EXPECT_EQ(d.collection, collection);  // the person's values stay
        d.server = server;
        d.user = "q4";
        return kDialogOk;
      })
      .answerInput("geheim")
      .answer(MessageAnswer::ok);
  synchronizeFile(window, profile, {});
  EXPECT_TRUE(ui.exhausted());
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0], kTextSyncNoServer);
  EXPECT_EQ(ui.messages()[1], "1 hochgeladen, 0 geholt, 0 gel\xF6scht, 0 Konflikte");
  EXPECT_EQ(serverSummaries(), (Texts{"Aus dem Fenster"}));

  // The next time the dialog offers what was used; cancelled, nothing more happens.
  ui.clear();
  ui.answerDialogAs<SyncDialog>([&](SyncDialog& d) {
    EXPECT_EQ(d.server, server);
    EXPECT_EQ(d.user, "q4");
    EXPECT_EQ(d.collection, collection);
    return kDialogCancel;
  });
  synchronizeFile(window, profile, {});
  EXPECT_TRUE(ui.exhausted());
  EXPECT_TRUE(ui.messages().empty());
  releaseAppointmentFile(f);
}

// A file named in bytes beyond Windows-1252, and not even UTF-8, keeps its sync state and its
// identities beside it in its own spelling, so that the next run knows the pairing.
TEST_F(AbgleichTest, AFileNamedBeyondWindows1252KeepsItsStateBesideIt) {
  REQUIRE_SERVER();
  const std::string folder = "\xC5\x81\xC3\xB3" "d\xC5\xBA";
  std::filesystem::create_directories(dir / folder);
  const std::string file = folder + "/caf\xE9.tq4";
  addLocal(file, kDay, 9, "Kaffee");
  EXPECT_EQ(syncOk(file), "1 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  EXPECT_TRUE(std::filesystem::exists(dir / folder / "caf\xE9.syn"));
  EXPECT_TRUE(std::filesystem::exists(dir / folder / "caf\xE9.uid"));
  EXPECT_EQ(syncOk(file), "0 hochgeladen, 0 geholt, 0 gel\xC3\xB6scht, 0 Konflikte");
  EXPECT_EQ(serverSummaries(), (Texts{"Kaffee"}));
}

// q4.ini holds Windows-1252: the settings of such a file are not kept, the person is told, and
// the run goes on.
TEST_F(AbgleichTest, TheWindowsCommandSaysWhenTheSettingsOfAFileCannotBeKept) {
  REQUIRE_SERVER();
  setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
  const std::string folder = "\xC5\x81\xC3\xB3" "d\xC5\xBA";
  std::filesystem::create_directories(dir / folder);
  addLocal(folder + "/P.TQ4", kDay, 10, "Zug nach Lodz");
  PosixFileSystem fs;
  testing::ScriptedUi ui;
  testing::StoreRig rig(fs, ui);
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(path(folder + "/P.TQ4")), false);
  ASSERT_NE(f, nullptr);
  SystemClock clock;
  ExchangeWindow window{PlacementTarget{*f, nullptr, {}}, clock};
  MemoryProfile profile;
  ui.answerDialogAs<SyncDialog>([&](SyncDialog& d) {
      d.collection = url;
      d.user = "q4";
      return kDialogOk;
    })
      .answer(MessageAnswer::ok)
      .answerInput("geheim")
      .answer(MessageAnswer::ok);
  synchronizeFile(window, profile, {});
  EXPECT_TRUE(ui.exhausted());
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0], testing::heldMessageText({kTextSyncSettingsNotKept, "", MessageIcon::exclamation,
                                                        MessageButtons::ok, 0, f->dataName}));
  EXPECT_EQ(ui.messages()[1], "1 hochgeladen, 0 geholt, 0 gel\xF6scht, 0 Konflikte");
  // Nothing was kept: the next time the dialog is empty.
  ui.clear();
  ui.answerDialogAs<SyncDialog>([&](SyncDialog& d) {
    EXPECT_EQ(d.collection, "");
    EXPECT_EQ(d.user, "");
    return kDialogCancel;
  });
  synchronizeFile(window, profile, {});
  EXPECT_TRUE(ui.exhausted());
  releaseAppointmentFile(f);
}

// A redirect to another host name never takes the password along, and the refusal there is
// reported with its status.
TEST(RedirectTest, CredentialsAreNotSentOnToAnotherHost) {
  char dir[] = "/tmp/q4redirectXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const int port1 = testing::freePort();
  int port2 = testing::freePort();
  while (port2 == port1) port2 = testing::freePort();
  const std::string log = std::string(dir) + "/auth.log";
  pid_t server = fork();
  if (server == 0) {
    execl("/usr/bin/python3", "python3", Q4_SOURCE_DIR "/tests/sync/redirecting_server.py",
          std::to_string(port1).c_str(), std::to_string(port2).c_str(), log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ProgramResult r;
  for (int i = 0; i < 100; ++i) {
    r = testing::runProgram("q4",
                            {"abgleich", std::string(dir) + "/a.tq4",
                             "http://127.0.0.1:" + std::to_string(port1) + "/q4/kal/", "--benutzer", "q4", "-i"},
                            "geheim\n", {{"HOME", dir}, {"Q4_HOME", dir}, {"DBUS_SESSION_BUS_ADDRESS", ""}});
    if (r.err.find("nicht erreichbar") == std::string::npos) break;  // the servers are up
    usleep(50000);
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("HTTP 401"), std::string::npos) << r.err;
  std::ifstream in(log);
  std::string line;
  int requests = 0;
  while (std::getline(in, line)) {
    ++requests;
    EXPECT_EQ(line.substr(line.find(' ') + 1), "-") << line;
  }
  EXPECT_GT(requests, 0);
  std::filesystem::remove_all(dir);
}

// What is refused before anything is sent: a call without its arguments, an address that is
// neither http nor https, a password on the command line (in the address or as an option), a
// password for plain http to another computer, and servers out of reach.
TEST(AbgleichCallTest, UsageErrorsRefusalsAndServersOutOfReachSayWhy) {
  char dir[] = "/tmp/q4callXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/a.tq4";
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {{"abgleich", file}, "", 2, "Termindatei und Adresse des Kalenders erwartet"},
      {{"abgleich", file, "ftp://dav.example.org/kal/"}, "", 2, "nur http:// und https:// werden unterst\xC3\xBCtzt"},
      {{"abgleich", file, "https://anna:geheim@dav.example.org/kal/"}, "", 2, "geh\xC3\xB6ren nicht in die Adresse"},
      {{"abgleich", file, "https://dav.example.org/kal/", "--kennwort", "geheim"}, "", 2, "unbekannte Option --kennwort"},
      {{"abgleich", file, "http://dav.example.org/kal/", "--benutzer", "anna", "-i"}, "geheim\n", 1,
       "nur an diesen Rechner (127.0.0.1, localhost)"},
      // Nobody listens there, and the name is never given out: the reason in German words.
      {{"abgleich", file, "http://127.0.0.1:9/kal/"}, "", 1, "Verbindung abgelehnt oder nicht m\xC3\xB6glich ("},
      {{"abgleich", file, "http://gibtsnicht.invalid/kal/"}, "", 1, "Rechnername unbekannt ("},
  };
  for (const Case& c : cases) {
    ProgramResult r = testing::runProgram("q4", c.args, c.input,
                                          {{"HOME", dir}, {"Q4_HOME", dir}, {"DBUS_SESSION_BUS_ADDRESS", ""}});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  std::filesystem::remove_all(dir);
}

TEST(SyncDialogTest, FieldsAreCheckedInOrderAndMakeTheCollectionsAddress) {
  struct Case {
    const char* server;
    const char* collection;
    const char* problem;
    const char* url;
  };
  const Case cases[] = {
      {"", "/anna/privat/", kTextSyncNoServer, ""},
      {"https://dav.example.org", "", kTextSyncNoCollection, ""},
      {"https://dav.example.org", "/anna/privat", "", "https://dav.example.org/anna/privat/"},
      {" https://dav.example.org/ ", "anna/privat/", "", "https://dav.example.org/anna/privat/"},
      {"", "https://dav.example.org/anna/privat/", "", "https://dav.example.org/anna/privat/"},
      {"ftp://dav.example.org", "/x/", kTextSyncScheme, ""},
  };
  std::string unused;
  const SyncModule& sync = *linkedSync(unused);
  for (const Case& c : cases) {
    SyncDialog d;
    d.server = c.server;
    d.collection = c.collection;
    EXPECT_EQ(checkSyncDialog(d, sync), c.problem) << c.server << c.collection;
    if (!*c.problem) {
      EXPECT_EQ(collectionUrlOf(d, sync), c.url);
    }
  }
}

}  // namespace
}  // namespace q4
