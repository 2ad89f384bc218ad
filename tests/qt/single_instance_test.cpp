// The single-instance lock: held while its owner lives, given up when the owner goes, also
// when it is killed, and not handed on to the programs the owner starts; and JQW itself,
// ending at once after a start-up configuration that shows nothing and leaving the claim free
// for the next start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <future>
#include <memory>
#include <string>

#include "fake_file_system.h"
#include "qt/qt_single_instance.h"
#include "qt/second_start.h"
#include "run_program.h"
#include "scripted_ui.h"
#include "shell/instance_handover.h"

namespace q4 {
namespace {

TEST(QtSingleInstance, OneClaimAtATimeAndALeftoverFileDoesNotBlock) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    // A crashed run leaves its file behind.
    QFile leftover(QtSingleInstance(dir.path()).lockPath());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("4711\n");
  }
  auto first = std::make_unique<QtSingleInstance>(dir.path());
  EXPECT_TRUE(first->claim());
  EXPECT_TRUE(first->claim());  // asking again keeps the claim
  QtSingleInstance second(dir.path());
  EXPECT_FALSE(second.claim());
  first.reset();
  EXPECT_TRUE(second.claim());

  // Elsewhere is another user's, or another home's, instance.
  QTemporaryDir other;
  EXPECT_TRUE(QtSingleInstance(other.path()).claim());
  // Where no lock can be made, the test does not keep the program from starting.
  const QString nowhere = dir.path() + QStringLiteral("/fehlt");
  QtSingleInstance a(nowhere), b(nowhere);
  EXPECT_TRUE(a.claim());
  EXPECT_TRUE(b.claim());
}

TEST(QtSingleInstance, TheLockLivesOnlyInTheUsersOwnFolder) {
  QTemporaryDir tmp;
  const QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR"), hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", QFile::encodeName(tmp.path()));
  qunsetenv("XDG_RUNTIME_DIR");
  const QString own = tmp.path() + QStringLiteral("/q4-") + QString::number(::getuid());
  {
    QtSingleInstance first, second;
    EXPECT_TRUE(first.lockPath().startsWith(own + QLatin1Char('/'))) << first.lockPath().toStdString();
    EXPECT_TRUE(first.claim());
    EXPECT_FALSE(second.claim());
  }
  // A folder others may enter holds no lock: JQW starts without one rather than trust it.
  QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                 QFileDevice::WriteOther | QFileDevice::ExeOther);
  QtSingleInstance open;
  EXPECT_TRUE(open.lockPath().isEmpty());
  EXPECT_TRUE(open.claim());
  if (hadTmp) qputenv("TMPDIR", oldTmp);
  else qunsetenv("TMPDIR");
  if (hadRuntime) qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

TEST(QtSingleInstance, AKilledHolderReleasesTheClaim) {
  QTemporaryDir dir;
  QtSingleInstance probe(dir.path());
  const QByteArray path = QFile::encodeName(probe.lockPath());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only plain system calls after fork: take the lock as a running JQW holds it.
    int fd = open(path.constData(), O_RDWR | O_CREAT, 0600);
    char ok = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? '1' : '0';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, '1');
  EXPECT_FALSE(probe.claim());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(probe.claim());
}

TEST(QtSingleInstance, AStartedProgramDoesNotKeepTheClaim) {
  QTemporaryDir dir;
  auto holder = std::make_unique<QtSingleInstance>(dir.path());
  ASSERT_TRUE(holder->claim());
  QProcess alarm;  // as JQW starts buzo, which outlives it
  alarm.start(QStringLiteral("/bin/sleep"), {QStringLiteral("10")});
  ASSERT_TRUE(alarm.waitForStarted());
  holder.reset();
  EXPECT_TRUE(QtSingleInstance(dir.path()).claim());
  alarm.kill();
  alarm.waitForFinished();
}

// Runs the event loop until the later start (in a thread of its own, as it blocks) is done.
bool handOverFromLaterStart(const QString& dir, const std::vector<std::uint8_t>& message) {
  std::future<bool> later = std::async(std::launch::async, [&] { return QtSingleInstance(dir).handOver(message); });
  while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) QApplication::processEvents();
  return later.get();
}

TEST(QtSingleInstance, ALaterStartHandsItsMessageToTheHolderAndHearsTheAnswer) {
  QTemporaryDir dir;
  QtSingleInstance holder(dir.path());
  EXPECT_FALSE(holder.listen({}));  // only the claim's holder listens
  ASSERT_TRUE(holder.claim());
  // A socket left by a run that ended badly is no obstacle.
  {
    QFile leftover(holder.socketPath());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  }
  std::vector<std::vector<std::uint8_t>> got;
  bool takes = true;
  ASSERT_TRUE(holder.listen([&](const std::vector<std::uint8_t>& m) {
    got.push_back(m);
    return takes;
  }));
  EXPECT_EQ(QFile::permissions(holder.socketPath()) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                        QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());

  const std::vector<std::uint8_t> message = encodeHandOver(FilePath::fromNative("/home/anna/PRIVAT.TQ4"));
  EXPECT_TRUE(handOverFromLaterStart(dir.path(), message));
  takes = false;
  EXPECT_FALSE(handOverFromLaterStart(dir.path(), message));
  EXPECT_EQ(got, (std::vector<std::vector<std::uint8_t>>{message, message}));

  // Garbage is dropped unanswered before it reaches the program.
  QLocalSocket raw;
  raw.connectToServer(holder.socketPath());
  ASSERT_TRUE(raw.waitForConnected(1000));
  raw.write("GET / HTTP/1.0\r\n\r\n");
  raw.flush();
  for (int i = 0; i < 200 && raw.state() == QLocalSocket::ConnectedState; ++i) {
    QApplication::processEvents();
    raw.waitForDisconnected(5);
  }
  EXPECT_EQ(raw.state(), QLocalSocket::UnconnectedState);
  EXPECT_EQ(raw.bytesAvailable(), 0);
  EXPECT_EQ(got.size(), 2u);

  // Nobody listening: the later start hears no answer and says so.
  QTemporaryDir empty;
  EXPECT_FALSE(QtSingleInstance(empty.path()).handOver(message));
}

TEST(SecondStarts, AHandedOverFileIsOpenedOnceNoDialogIsInTheWay) {
  testing::FakeFileSystem fs;
  testing::ScriptedUi ui;
  QWidget frame;
  std::vector<std::string> opened;
  SecondStarts later(frame, FileContext{fs, ui}, [&](const CommandLine& c) { opened.push_back(c.fileName.native()); });
  EXPECT_FALSE(later.take(encodeHandOver(FilePath::fromNative("/home/anna/START.CFG"))));
  EXPECT_FALSE(later.take(encodeHandOver(FilePath::fromNative("PRIVAT.TQ4"))));
  EXPECT_FALSE(later.take({'Q', '4'}));
  EXPECT_TRUE(later.take(encodeHandOver(FilePath())));  // to the front only

  // A message box is open: the file waits until it is answered.
  QMessageBox box(QMessageBox::Information, QStringLiteral("Q4"), QStringLiteral("offen"), QMessageBox::Ok, &frame);
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(later.take(encodeHandOver(FilePath::fromNative("/home/anna/PRIVAT.TQ4"))));
    QTimer::singleShot(300, [&] {
      EXPECT_TRUE(opened.empty());
      box.accept();
    });
  });
  box.exec();
  for (int i = 0; i < 100 && opened.empty(); ++i) {
    QApplication::processEvents();
    QThread::msleep(5);
  }
  EXPECT_EQ(opened, std::vector<std::string>{"/home/anna/PRIVAT.TQ4"});
  EXPECT_EQ(later.waiting(), 0u);

  // Only a few may wait at a time.
  QMessageBox busy(QMessageBox::Information, QStringLiteral("Q4"), QStringLiteral("offen"), QMessageBox::Ok, &frame);
  std::size_t taken = 0;
  QTimer::singleShot(0, [&] {
    for (int i = 0; i < 20; ++i) taken += later.take(encodeHandOver(FilePath::fromNative("/home/anna/PRIVAT.TQ4"))) ? 1 : 0;
    busy.accept();
  });
  busy.exec();
  EXPECT_EQ(taken, SecondStarts::kMaxWaiting);
}

TEST(JqwStartup, AConfigurationThatShowsNothingEndsTheProgramAndFreesTheClaim) {
  QTemporaryDir dir;
  const std::string home = dir.path().toStdString();
  const std::map<std::string, std::string> environment = {
      {"QT_QPA_PLATFORM", "offscreen"}, {"Q4_HOME", home}, {"XDG_RUNTIME_DIR", home}, {"Q4_TODAY", "15.3.2027"}};
  testing::ProgramResult made =
      testing::runProgram("q4", {"neu", home + "/NEUJAHR.TQ4", "1.1.2027", "Neujahr"}, "", environment);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // A name far beyond the old 79 characters, with characters outside Windows-1252, reaches the
  // program whole and as the system spells it (a cut or re-spelled name would stop at a message).
  const std::string deep = std::string(150, 'd') + "/" + std::string(150, 'e') + "/\xC5\x81\xC3\xB3" "d\xC5\xBA";
  ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromStdString(deep)));
  const std::string deepName = deep + "/LEER.CFG";
  const std::pair<const char*, const char*> configurations[] = {
      {"KOMMENTAR.CFG", "[nur Kommentare]\r\n\r\n   [noch einer\r\n"},
      {"NICHTS.CFG", "TermineHeute=NEUJAHR\r\n"},  // no appointment today
      {"KOMMENTAR.CFG", ""},  // once more: the earlier runs gave the claim back
      {deepName.c_str(), "[nichts]\r\n"},
  };
  for (const auto& [name, text] : configurations) {
    const std::string path = home + "/" + name;
    if (*text) {
      QFile file(QString::fromStdString(path));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(text);
    }
    testing::ProgramResult run = testing::runProgram("JQW", {path}, "", environment);
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
  }
}

}  // namespace
}  // namespace q4
