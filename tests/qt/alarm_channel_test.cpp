// The local channel to the alarm program, and buzo: the frames on the wire as a plain
// QLocalServer sees them, buzo's server taking the records, buzo ringing at the time and
// ending when all is done, asking before every command and running it only when told, neither
// end talking to another user, and the whole road from the hand-over to a started buzo.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>

#include "alarm/alarm_app.h"
#include "alarm/alarm_command.h"
#include "alarm/alarm_server.h"
#include "appwin/alarms.h"
#include "platform/codepage.h"
#include "qt/qt_alarm_channel.h"
#include "run_program.h"
#include "scripted_ui.h"

namespace q4 {
namespace {

constexpr std::int32_t kDay = 2451551;

// Runs `work` on a thread of its own while this thread's event loop serves the servers of
// the test (the channel blocks until it is answered, as it does in the program).
template <class Work>
void whileServing(Work work) {
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    work();
    finished = true;
  });
  QDeadlineTimer deadline(20000);
  while (!finished && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
}

// Serves the event loop until `done` holds or the time is up.
template <class Done>
bool waitFor(Done done, int ms = 10000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

class AlarmChannelTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString server = dir.path() + QStringLiteral("/ZELMWECKER");
  std::vector<AlarmRecord> records = {{kAlarmWakeUp, 10, 0, "Zahnarzt M\xFCller"},
                                      {kAlarmRunProgram, 10, 5, "/bin/true"}};
};

// A plain server that logs every frame and answers with what the test says.
struct RawServer {
  explicit RawServer(const QString& name, std::uint32_t readyAnswer = 1, bool silent = false) {
    QLocalServer::removeServer(name);
    server.listen(name);
    QObject::connect(&server, &QLocalServer::newConnection, [this, readyAnswer, silent] {
      QLocalSocket* s = server.nextPendingConnection();
      QObject::connect(s, &QLocalSocket::readyRead, [this, s, readyAnswer, silent] {
        const QByteArray got = s->readAll();
        wire.insert(wire.end(), got.begin(), got.end());
        buffer.insert(buffer.end(), got.begin(), got.end());
        AlarmFrame f;
        while (takeAlarmFrame(buffer, f) == FrameResult::complete) {
          frames.push_back(f);
          if (silent) continue;
          auto reply = encodeAlarmAnswer(f.message, f.message == kAlarmAskReady ? readyAnswer : 0);
          s->write(reinterpret_cast<const char*>(reply.data()), static_cast<qint64>(reply.size()));
        }
      });
    });
  }
  QLocalServer server;
  std::vector<std::uint8_t> wire, buffer;
  std::vector<AlarmFrame> frames;
};

TEST_F(AlarmChannelTest, TheChannelSpeaksFramesAndWaitsForEachAnswer) {
  RawServer raw(server);
  const std::vector<std::uint8_t> block = encodeAlarmRecords(records);
  std::optional<std::uint32_t> ready;
  bool found = false;
  whileServing([&] {
    QtAlarmChannel channel(server);
    found = channel.findListener();
    ready = channel.askReady();
    channel.sendRecords(block);
    channel.sendComplete();
  });
  EXPECT_TRUE(found);
  EXPECT_EQ(ready, 1u);
  ASSERT_EQ(raw.frames.size(), 3u);
  EXPECT_EQ(raw.frames[0].message, kAlarmAskReady);
  EXPECT_TRUE(raw.frames[0].payload.empty());
  EXPECT_EQ(raw.frames[1].message, kAlarmTake);
  EXPECT_EQ(raw.frames[1].payload, block);
  EXPECT_EQ(raw.frames[2].message, kAlarmComplete);
  // The header on the wire: message id, then payload length, little-endian.
  const std::vector<std::uint8_t> head(raw.wire.begin(), raw.wire.begin() + 16);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{0x0C, 0x04, 0, 0, 0, 0, 0, 0, 0x0E, 0x04, 0, 0, 0x08, 0x02, 0, 0}));
}

TEST_F(AlarmChannelTest, NotReadySilentOrAbsentListenersAreToldApart) {
  {
    RawServer raw(server, 0);
    std::optional<std::uint32_t> ready;
    whileServing([&] {
      QtAlarmChannel channel(server);
      channel.findListener();
      ready = channel.askReady();
    });
    EXPECT_EQ(ready, 0u);
  }
  {
    RawServer raw(server, 1, true);
    std::optional<std::uint32_t> ready = 1;
    whileServing([&] {
      QtAlarmChannel channel(server);
      channel.setTimeouts(300, 300);
      channel.findListener();
      ready = channel.askReady();
    });
    EXPECT_EQ(ready, std::nullopt);
  }
  QtAlarmChannel channel(server);
  EXPECT_FALSE(channel.findListener());
  EXPECT_EQ(channel.askReady(), std::nullopt);
  EXPECT_FALSE(channel.startProgram(FilePath::fromNative((dir.path() + QStringLiteral("/no-buzo")).toStdString())));
}

TEST_F(AlarmChannelTest, BuzosServerCopiesTheRecordsAndSurvivesGarbage) {
  AlarmServer buzo(server);
  ASSERT_TRUE(buzo.listen());
  std::vector<std::string> events;
  std::vector<AlarmRecord> taken;
  QObject::connect(&buzo, &AlarmServer::recordsTaken, [&](const std::vector<AlarmRecord>& r) {
    events.push_back("take");
    taken = r;
  });
  QObject::connect(&buzo, &AlarmServer::handOverComplete, [&] { events.push_back("complete"); });

  std::optional<std::uint32_t> ready;
  whileServing([&] {
    // A frame that claims more than any hand-over ends only its own connection.
    QLocalSocket bad;
    bad.connectToServer(server);
    bad.waitForConnected(1000);
    const std::vector<std::uint8_t> junk = {0x0E, 0x04, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    bad.write(reinterpret_cast<const char*>(junk.data()), 8);
    bad.waitForBytesWritten(1000);
    bad.waitForDisconnected(2000);

    QtAlarmChannel channel(server);
    channel.findListener();
    ready = channel.askReady();
    channel.sendRecords(encodeAlarmRecords(records));
    channel.sendComplete();
  });
  EXPECT_EQ(ready, 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"take", "complete"}));
  EXPECT_EQ(taken, records);
}

TEST_F(AlarmChannelTest, NeitherEndTalksToAnotherUser) {
  {
    // buzo drops a sender that runs as someone else before it reads a byte.
    AlarmServer buzo(server);
    buzo.setClientUser(::getuid() + 1);
    ASSERT_TRUE(buzo.listen());
    bool taken = false;
    QObject::connect(&buzo, &AlarmServer::recordsTaken, [&] { taken = true; });
    std::optional<std::uint32_t> ready = 1;
    whileServing([&] {
      QtAlarmChannel channel(server);
      channel.setTimeouts(2000, 2000);
      channel.findListener();
      ready = channel.askReady();
      channel.sendRecords(encodeAlarmRecords(records));
    });
    EXPECT_EQ(ready, std::nullopt);
    EXPECT_FALSE(taken);
  }
  // The program hands nothing to a listener that runs as someone else.
  RawServer raw(server);
  bool found = true;
  whileServing([&] {
    QtAlarmChannel channel(server);
    channel.setListenerUser(::getuid() + 1);
    found = channel.findListener();
    channel.askReady();
  });
  EXPECT_FALSE(found);
  EXPECT_TRUE(raw.frames.empty());
  // Without a private place for the socket there is no channel at all.
  QtAlarmChannel none{QString()};
  EXPECT_FALSE(none.findListener());
  EXPECT_FALSE(none.startProgram(FilePath::fromNative(testing::binDirectory() + "/buzo")));
}

TEST_F(AlarmChannelTest, OnlyOneBuzoHoldsTheLock) {
  std::unique_ptr<QLockFile> first = lockAlarmInstance(server);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(lockAlarmInstance(server), nullptr);
  first.reset();
  EXPECT_NE(lockAlarmInstance(server), nullptr);
}

// Texts of the visible alarm windows, title first (the questions before a command apart).
std::vector<std::string> alarmWindows() {
  std::vector<std::string> out;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || qobject_cast<QMessageBox*>(w)) continue;
    std::string line = w->windowTitle().toStdString();
    for (QLabel* l : w->findChildren<QLabel*>()) line += "|" + l->text().toStdString();
    out.push_back(line);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The open questions before a command runs: title and text of each.
std::vector<std::string> runQuestions() {
  std::vector<std::string> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
      out.push_back(box->windowTitle().toStdString() + "|" + box->text().toStdString());
  std::sort(out.begin(), out.end());
  return out;
}

// Answers the open question whose text holds `command` with the button `answer`; false when
// there is no such question or button.
bool answerRunQuestion(const std::string& command, const char* answer) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box || !box->isVisible() || !box->text().contains(QString::fromStdString(command))) continue;
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() != QString::fromStdString(ansiToUtf8(answer))) continue;
      b->click();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return true;
    }
  }
  return false;
}

void closeAlarmWindows() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(AlarmChannelTest, BuzoRingsEachAlarmOnceAtItsTimeAndEndsWhenAllIsDone) {
  FixedClock clock(kDay, {9, 59});
  AlarmApp app(clock, server);
  ASSERT_TRUE(app.start());
  bool done = false;
  QStringList started;
  QObject::connect(&app, &AlarmApp::allDone, [&] { done = true; });
  QObject::connect(&app, &AlarmApp::commandStarted,
                   [&](const QString& p, const QStringList& a) { started << p << a; });
  const std::string marker = (dir.path() + QStringLiteral("/gelaufen")).toStdString();
  const std::string declined = marker + "-abgelehnt";
  const std::vector<AlarmRecord> handed = {
      {kAlarmWakeUp, 10, 0, "Zahnarzt M\xFCller"},
      {kAlarmRunProgram, 10, 0, "/usr/bin/touch \"" + marker + "\""},
      {kAlarmRunProgram, 10, 0, "bin/touch " + marker + "-relativ"},  // refused
      {kAlarmRunProgram, 10, 0, "touch " + declined},
      {kAlarmWakeUp, 10, 5, "Kaffee"},
  };
  auto handOver = [&](const std::vector<AlarmRecord>& r) {
    whileServing([&] {
      QtAlarmChannel channel(server);
      channel.findListener();
      channel.askReady();
      channel.sendRecords(encodeAlarmRecords(r));
      channel.sendComplete();
    });
  };
  handOver(handed);
  handOver({handed[4]});  // shown twice: still rung once
  EXPECT_EQ(app.schedule().size(), 5u);
  EXPECT_TRUE(alarmWindows().empty());

  clock.set(kDay, {10, 0});
  app.check();
  EXPECT_EQ(alarmWindows(), (std::vector<std::string>{
                                "Ausf\xC3\xBChren!|10:00|bin/touch " + marker + "-relativ|Das Programm kann nicht "
                                "ausgef\xC3\xBChrt werden.",
                                "Wecken!|10:00|Zahnarzt M\xC3\xBCller"}));
  // Nothing runs before the person has read the command line and said so.
  const char* path = std::getenv("PATH");
  const std::string title = "Programm ausf\xC3\xBChren?|Termin um 10:00: ";
  const std::string middle = "\n\nbuzo soll dazu diesen Befehl ausf\xC3\xBChren:\n\n";
  const std::string tail = "\n\nNur ausf\xC3\xBChren, wenn Sie den Befehl kennen und ihm vertrauen.";
  EXPECT_EQ(runQuestions(),
            (std::vector<std::string>{
                title + "/usr/bin/touch \"" + marker + "\"" + middle + "/usr/bin/touch " + marker + tail,
                title + "touch " + declined + middle + resolveAlarmProgram("touch", path ? path : "") + " " +
                    declined + tail}));
  EXPECT_TRUE(started.isEmpty());
  EXPECT_TRUE(answerRunQuestion(declined, kTextRunNo));
  EXPECT_TRUE(answerRunQuestion(marker + tail, kTextRunYes));
  EXPECT_TRUE(runQuestions().empty());
  EXPECT_EQ(started, (QStringList{QStringLiteral("/usr/bin/touch"), QString::fromStdString(marker)}));
  EXPECT_TRUE(waitFor([&] { return QFile::exists(QString::fromStdString(marker)); }));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(declined)));
  closeAlarmWindows();
  EXPECT_FALSE(done);  // 10:05 is still ahead

  clock.set(kDay, {10, 5});
  app.check();
  EXPECT_EQ(alarmWindows(), (std::vector<std::string>{"Wecken!|10:05|Kaffee"}));
  EXPECT_FALSE(done);  // its window is still open
  closeAlarmWindows();
  EXPECT_TRUE(done);
  EXPECT_TRUE(app.schedule().empty());
  // A buzo on its way out takes nothing more.
  QtAlarmChannel channel(server);
  EXPECT_FALSE(channel.findListener());
}

TEST(AlarmScheduleTest, OverdueAlarmsOfAnEarlierDayComeAtOnce) {
  AlarmSchedule s;
  EXPECT_EQ(s.add({{kAlarmWakeUp, 22, 0, "spaet"}, {0, 9, 0, "ohne"}, {kAlarmWakeUp, 24, 0, "kaputt"}}, kDay), 1u);
  EXPECT_TRUE(s.takeDue(kDay, {21, 59}).empty());
  EXPECT_EQ(s.takeDue(kDay + 1, {7, 0}), (std::vector<AlarmRecord>{{kAlarmWakeUp, 22, 0, "spaet"}}));
}

TEST(AlarmCommandTest, CommandsRunOnlyAsExistingProgramsWithoutAShell) {
  struct Case {
    const char* text;
    std::optional<AlarmCommand> split;
  };
  const Case cases[] = {
      {"xterm -e top", AlarmCommand{"xterm", {"-e", "top"}}},
      {"  \"/opt/mein prog\"  \"ein Argument\" \"\" x", AlarmCommand{"/opt/mein prog", {"ein Argument", "", "x"}}},
      {"echo $HOME; rm -rf ~ | cat", AlarmCommand{"echo", {"$HOME;", "rm", "-rf", "~", "|", "cat"}}},
      {"\"offen", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(splitAlarmCommand(c.text), c.split) << c.text;

  QTemporaryDir dir;
  const std::string d = dir.path().toStdString();
  QFile plain(dir.path() + QStringLiteral("/nur-text"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  QFile own(dir.path() + QStringLiteral("/touch"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.close();
  own.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const std::string path = "/nowhere:relative/bin::" + d + ":/usr/bin:/bin";
  EXPECT_EQ(resolveAlarmProgram("touch", path), d + "/touch");  // the first absolute entry holding it
  EXPECT_EQ(resolveAlarmProgram("/usr/bin/touch", ""), "/usr/bin/touch");
  EXPECT_EQ(resolveAlarmProgram("nur-text", path), "");       // not executable
  EXPECT_EQ(resolveAlarmProgram(d, path), "");                 // a directory
  EXPECT_EQ(resolveAlarmProgram("usr/bin/touch", path), "");   // relative with a directory
  EXPECT_EQ(resolveAlarmProgram("gibt-es-nicht", path), "");
  EXPECT_EQ(resolveAlarmProgram("touch", "relative/bin"), "");  // only absolute PATH entries
  EXPECT_EQ(safeAlarmCommand("/usr/bin/touch a b", ""), (AlarmCommand{"/usr/bin/touch", {"a", "b"}}));
  EXPECT_EQ(safeAlarmCommand("gibt-es-nicht a", path), std::nullopt);
}

TEST(AlarmCommandTest, TheQuestionShowsTheCommandLineWithNothingHidden) {
  struct Case {
    AlarmCommand command;
    const char* line;
  } cases[] = {
      {{"/usr/bin/xterm", {"-e", "top"}}, "/usr/bin/xterm -e top"},
      {{"/opt/mein prog", {"ein Argument", "", "x"}}, "\"/opt/mein prog\" \"ein Argument\" \"\" x"},
      {{"/bin/sh", {"-c", "a\nrm -rf ~"}}, "/bin/sh -c \"a\\nrm -rf ~\""},
      {{"/bin/echo", {"\x1B[2J\x7F", "gut\xE2\x80\xAEtxt.exe", "\xE2\x81\xA6x"}},
       "/bin/echo \\x1B[2J\\x7F gut\\u202Etxt.exe \\u2066x"},
      {{"/bin/echo", {"M\xC3\xBCller \xE2\x80\x94 ok"}}, "/bin/echo \"M\xC3\xBCller \xE2\x80\x94 ok\""},
  };
  for (const Case& c : cases) EXPECT_EQ(commandLineText(c.command), c.line) << c.line;
  EXPECT_EQ(runQuestion({"/usr/bin/touch", {"/tmp/x"}}, "07:30", "touch /tmp/x\r"),
            "Termin um 07:30: touch /tmp/x\\r\n\nbuzo soll dazu diesen Befehl ausf\xC3\xBChren:\n\n"
            "/usr/bin/touch /tmp/x\n\nNur ausf\xC3\xBChren, wenn Sie den Befehl kennen und ihm vertrauen.");
}

// The program's side of the road: nobody listens, so the hand-over starts the built buzo,
// which takes the records and asks before the command due, which meanwhile does not run.
TEST_F(AlarmChannelTest, TheHandOverStartsBuzoWhichAsksBeforeTheCommand) {
  const QString marker = dir.path() + QStringLiteral("/vom-buzo");
  qputenv("Q4_TODAY", QByteArray::number(kDay));
  qputenv("Q4_NOW", "10:00");
  FixedClock clock(kDay, {9, 59});
  testing::ScriptedUi ui;
  CalendarList calendars;
  QtAlarmChannel channel(server);
  AlarmContext ctx(ui, clock, calendars, channel, FilePath::fromNative(testing::binDirectory() + "/"));
  AppointmentList list(nullptr);
  auto e = std::make_unique<ListEntry>();
  e->record.key = {kDay, 10, 0, 6};
  e->record.alarmFlags = kAlarmRunProgram;
  e->record.text = "/usr/bin/touch " + marker.toStdString();
  list.insert(std::move(e));

  EXPECT_EQ(handOverAlarms(ctx, list), AlarmHandOverResult::handedOver);
  qunsetenv("Q4_TODAY");
  qunsetenv("Q4_NOW");
  EXPECT_TRUE(ui.shown().empty());
  // The question waits for an answer: buzo stays, and the command has not run.
  EXPECT_FALSE(waitFor([&] { return QFile::exists(marker); }, 1500));
  EXPECT_TRUE(QtAlarmChannel(server).findListener());
  // The lock file names the buzo that holds it.
  QFile lock(server + QStringLiteral(".lock"));
  ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
  const qint64 pid = lock.readLine().trimmed().toLongLong();
  ASSERT_GT(pid, 0);
  ::kill(static_cast<pid_t>(pid), SIGTERM);
  EXPECT_TRUE(waitFor([&] { return !QtAlarmChannel(server).findListener(); }));
  EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(AlarmChannelTest, ASecondBuzoEndsAtOnceAndACrashedOneIsReplaced) {
  const QString buzo = QString::fromStdString(testing::binDirectory() + "/buzo");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("Q4_TODAY"), QString::number(kDay));
  env.insert(QStringLiteral("Q4_NOW"), QStringLiteral("10:00"));
  auto startBuzo = [&](QProcess& p) {
    p.setProcessEnvironment(env);
    p.start(buzo, {QStringLiteral("--server"), server});
    return p.waitForStarted(5000) &&
           waitFor([&] { return QtAlarmChannel(server).findListener(); }, 5000);
  };
  QProcess first;
  ASSERT_TRUE(startBuzo(first));
  QProcess second;
  second.start(buzo, {QStringLiteral("--server"), server});
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  // Killed, it leaves its lock and socket behind; the next buzo takes them over.
  first.kill();
  first.waitForFinished(5000);
  QProcess third;
  ASSERT_TRUE(startBuzo(third));
  // Given nothing to ring, it ends cleanly.
  QtAlarmChannel channel(server);
  ASSERT_TRUE(channel.findListener());
  EXPECT_EQ(channel.askReady(), 1u);
  channel.sendRecords(encodeAlarmRecords({{0, 10, 0, "ohne Wecker"}}));
  channel.sendComplete();
  ASSERT_TRUE(third.waitForFinished(5000));
  EXPECT_EQ(third.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(third.exitCode(), 0);
}

}  // namespace
}  // namespace q4
