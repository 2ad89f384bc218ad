// Printing straight to a CUPS queue, the path of a real printer: the test starts a cupsd of its
// own on 127.0.0.1 with a queue whose backend keeps each job's document, and a child process
// (whose CUPS library then talks to that server alone) prints a year overview there through
// the windowed program's factory. The job arrives as a one-page PDF on the paper of the set-up
// with every word inside the margins. Skipped with a message where cupsd, lpadmin or poppler
// is missing or the server does not start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "calendar/calendar_definition.h"
#include "pdf_pages.h"
#include "platform/clock.h"
#include "print/year_overview.h"
#include "print/year_overview_dialogs.h"
#include "qt/qt_print_device.h"
#include "scripted_ui.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

constexpr const char* kQueue = "Q4TEST";

// The backend: prints its device line when CUPS asks, else copies the job's document into the
// folder of its device URI (written aside first, so that a file seen there is whole).
constexpr const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct q4copy "Unknown" "Q4 Test"'; exit 0; fi
dir="${DEVICE_URI#q4copy:}"
if [ $# -ge 6 ]; then cp "$6" "$dir/job-$1.tmp"; else cat > "$dir/job-$1.tmp"; fi || exit 1
mv "$dir/job-$1.tmp" "$dir/job-$1.pdf"
)";

bool writeFile(const QString& name, const QByteArray& text, QFileDevice::Permissions permissions = {}) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  file.close();
  return permissions == QFileDevice::Permissions{} || file.setPermissions(permissions);
}

int freePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

// A cupsd with its configuration, spool and logs in a folder of its own; stopped on destruction.
class CupsServer {
 public:
  // An empty answer: the server runs; else why it does not.
  QString start() {
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"});
    lpadmin_ = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
    if (cupsd.isEmpty() || lpadmin_.isEmpty()) return "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
    const QString helpers = "/usr/lib/cups/daemon";
    if (!QFileInfo::exists(helpers)) return "the CUPS helpers are missing in " + helpers;
    if (!root_.isValid()) return "no temporary folder";
    const QString r = root_.path();
    // The server's user must reach the backend and the output inside.
    QFile::setPermissions(r, QFileDevice::Permissions(0x7755));
    for (const char* sub : {"spool/tmp", "state", "cache", "log", "ppd", "bin/backend", "out"}) QDir(r).mkpath(sub);
    // Jobs run as the server's user; the spool's scratch folder and the output are theirs too.
    for (const char* open : {"spool/tmp", "out"})
      QFile::setPermissions(r + "/" + open, QFileDevice::Permissions(0x7777));
    QFile::link(helpers, r + "/bin/daemon");
    port_ = freePort();
    if (port_ == 0) return "no free port on 127.0.0.1";
    const QByteArray files = QString("FileDevice No\nServerRoot %1\nRequestRoot %1/spool\nStateDir %1/state\n"
                                     "CacheDir %1/cache\nTempDir %1/spool/tmp\nErrorLog %1/log/error_log\n"
                                     "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nServerBin %1/bin\n"
                                     "DataDir /usr/share/cups\n")
                                 .arg(r)
                                 .toUtf8();
    const QByteArray config = QString("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
                                      "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                      "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                      "  </Limit>\n</Policy>\n")
                                  .arg(port_)
                                  .toUtf8();
    if (!writeFile(r + "/cups-files.conf", files) || !writeFile(r + "/cupsd.conf", config) ||
        !writeFile(r + "/bin/backend/q4copy", kBackend, QFileDevice::Permissions(0x7755)))
      return "cannot write the server's configuration";
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.start(cupsd, {"-f", "-c", r + "/cupsd.conf", "-s", r + "/cups-files.conf"});
    if (!daemon_.waitForStarted(5000)) return "cupsd does not start";
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
      if (socket.waitForConnected(200)) return {};
      if (daemon_.state() != QProcess::Running) break;
      QThread::msleep(100);
    }
    return "cupsd does not answer: " + QString::fromLocal8Bit(daemon_.readAll());
  }

  ~CupsServer() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) {
      daemon_.kill();
      daemon_.waitForFinished(2000);
    }
  }

  QString server() const { return QString("127.0.0.1:%1").arg(port_); }
  QString output() const { return root_.filePath("out"); }

  // A raw queue on the backend; an empty answer on success.
  QString addQueue(const QString& name) {
    QProcess admin;
    admin.setProcessChannelMode(QProcess::MergedChannels);
    admin.start(lpadmin_, {"-h", server(), "-p", name, "-E", "-v", "q4copy:" + output(), "-m", "raw"});
    if (!admin.waitForFinished(20000) || admin.exitCode() != 0)
      return "lpadmin fails: " + QString::fromLocal8Bit(admin.readAll());
    return {};
  }

  // The first job's document once it is complete; empty after the time is up.
  QString waitForJob(int milliseconds) const {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
      const QStringList jobs = QDir(output()).entryList({"job-*.pdf"}, QDir::Files);
      if (!jobs.isEmpty()) return output() + "/" + jobs.front();
      QThread::msleep(100);
    }
    return {};
  }

 private:
  QTemporaryDir root_;
  QProcess daemon_;
  QString lpadmin_;
  int port_ = 0;
};

TEST(CupsQueueTest, AYearOverviewPrintedToAQueueArrivesWithItsMargins) {
  if (!testing::havePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  CupsServer cups;
  if (const QString why = cups.start(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
  if (const QString why = cups.addQueue(kQueue); !why.isEmpty()) GTEST_SKIP() << why.toStdString();

  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CUPS_SERVER", cups.server());
  env.insert("Q4_CUPS_QUEUE", kQueue);
  env.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CupsQueueChild.*"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString log = QString::fromLocal8Bit(child.readAll());
  ASSERT_EQ(child.exitCode(), 0) << log.toStdString();
  ASSERT_TRUE(log.contains("[       OK ] CupsQueueChild")) << log.toStdString();

  const QString job = cups.waitForJob(30000);
  ASSERT_FALSE(job.isEmpty()) << "no job arrived in " << cups.output().toStdString();
  const std::vector<testing::Page> pages = testing::readPages(job);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].width, 842, 1) << "A4 landscape from the set-up";
  EXPECT_NEAR(pages[0].height, 595, 1);
  ASSERT_FALSE(pages[0].words.empty());
  testing::expectInsideMargins(pages, {5, 5, 5, 5});
}

// The child of the test above: prints through the factory of the windowed program to the
// queue named in its environment (no PDF file may be asked for).
TEST(CupsQueueChild, PrintsAYearOverviewToTheQueue) {
  const QString queue = qEnvironmentVariable("Q4_CUPS_QUEUE");
  if (queue.isEmpty()) GTEST_SKIP() << "runs as the child of CupsQueueTest";
  FixedClock clock(2461395);
  auto calendar = newDefinition("/D/V_KAL.VR3"_path, 'G', clock);
  testing::ScriptedUi ui;
  PrinterSetup setup{queue.toStdString(), PaperSize::a4, PaperOrientation::landscape, 1};
  bool askedForFile = false;
  DrawingPrinter printer(ui, qtPrintDeviceFactory(nullptr, &setup, [&] {
    askedForFile = true;
    return QString();
  }));
  ASSERT_TRUE(printer.hasDeviceContext());
  YearOverviewSettings settings;
  settings.year = 2026;
  takeTableFont(printer, settings);
  ASSERT_TRUE(printYearOverview(printer, *calendar, settings));
  EXPECT_FALSE(askedForFile) << "the queue " << queue.toStdString() << " was not found";
}

}  // namespace
}  // namespace q4
