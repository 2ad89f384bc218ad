/*
 * Runs the desktop notifier against a private D-Bus daemon, once with a fake notification service
 * listening and once with no service or no bus. The fixture starts the daemon, reads its address
 * and hands it to the tests, which open named connections on it. An announcement travels from the
 * notifier's connection through the daemon to the fake's slot, which notes it as one line of text.
 * Both ends live in this process, so the event loop must run before the fake has received
 * anything.
 */
#include "alarm/desktop_notifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantMap>

namespace q4 {
namespace {

// What a notification service is told.
class FakeNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  QStringList received;  // application|icon|summary|body|category

 public slots:
  // Qt derives the D-Bus signature from these parameter types, so a changed type would no longer
  // match the notifier's call, even for the parameters that are ignored here.
  uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
              const QStringList& actions, const QVariantMap& hints, int timeout) {
    Q_UNUSED(replaces);
    Q_UNUSED(actions);
    Q_UNUSED(timeout);
    received << QStringList{app, icon, summary, body, hints.value(QStringLiteral("category")).toString()}.join('|');
    // The count serves as the notification's id: the first call answers 1, and 0 is never given.
    return static_cast<uint>(received.size());
  }
};

// A session bus of the test's own, so that no desktop of the machine is disturbed.
class DesktopNotifierTest : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, but TearDown still runs
  // and has to cope with a daemon that never started.
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
      GTEST_SKIP() << "dbus-daemon fehlt";
    // Without forking the daemon stays the child that QProcess can kill; its address comes on
    // standard output.
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon.waitForStarted());
    QDeadlineTimer deadline(5000);
    while (!daemon.canReadLine() && !deadline.hasExpired()) daemon.waitForReadyRead(100);
    address = QString::fromUtf8(daemon.readLine()).trimmed();
    ASSERT_FALSE(address.isEmpty());
  }
  void TearDown() override {
    // Connections are kept by name in the whole process. If they stayed, the next test's
    // connectToBus would get the old connection back instead of one to its own daemon.
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    QDBusConnection::disconnectFromBus(QStringLiteral("alarm"));
    daemon.kill();
    daemon.waitForFinished();
  }

  QProcess daemon;
  QString address;
};

TEST_F(DesktopNotifierTest, TheServiceGetsTheAlarmsTimeAndText) {
  QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("service"));
  ASSERT_TRUE(service.isConnected());
  FakeNotifications fake;
  // The object is registered before the service name, so a caller that finds the name also finds
  // the object.
  ASSERT_TRUE(service.registerObject(QString::fromLatin1(kNotificationPath), &fake, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(service.registerService(QString::fromLatin1(kNotificationService)));

  DesktopNotifier notifier(QDBusConnection::connectToBus(address, QStringLiteral("alarm")));
  ASSERT_TRUE(notifier.announce(QStringLiteral("Termin um 10:00"), QStringLiteral("Zahnarzt M\u00fcller")));
  // The slot is called from this thread's event loop, so the wait has to process events; after
  // five seconds it gives up and the comparison fails.
  QDeadlineTimer deadline(5000);
  while (fake.received.isEmpty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(fake.received, QStringList{QStringLiteral("buzo|q4|Termin um 10:00|Zahnarzt M\u00fcller|reminder")});
}

TEST_F(DesktopNotifierTest, WithoutAServiceOrABusNothingWaits) {
  // A bus without the service: the call goes out and nobody answers; the alarm goes on.
  DesktopNotifier lonely(QDBusConnection::connectToBus(address, QStringLiteral("alarm")));
  // Measures that announce does not block for an answer.
  QDeadlineTimer quick(1000);
  EXPECT_TRUE(lonely.announce(QStringLiteral("Termin um 10:00"), QStringLiteral("Kaffee")));
  EXPECT_FALSE(quick.hasExpired());
  // No bus at all.
  DesktopNotifier none(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                     QStringLiteral("nowhere")));
  EXPECT_FALSE(none.announce(QStringLiteral("Termin um 10:00"), QStringLiteral("Kaffee")));
  // TearDown does not know this name, so it is dropped here.
  QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

}  // namespace
}  // namespace q4

#include "desktop_notifier_test.moc"
