// buzo: the alarm program that takes the day's alarm appointments from JQW and tells the
// person at their time. Options: --server NAME, the socket to listen under (JQW passes the
// one it looks for). A second buzo for the same socket ends at once; without a private folder
// for the socket it does not start.
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "alarm/alarm_app.h"
#include "alarm/alarm_server.h"
#include "icon/program_icon.h"
#include "platform/alarm_channel.h"
#include "platform/codepage.h"
#include "program_options.h"

namespace {

constexpr char kHelp[] =
    "Aufruf: buzo [--server NAME]\n"
    "Das Weckerprogramm: nimmt die Weckzeiten des Tages von JQW entgegen und meldet\n"
    "jeden Termin zu seiner Zeit. JQW startet es selbst.\n"
    "\n"
    "  --server NAME  der lokale Socket, unter dem buzo wartet\n"
    "  -h, --help     zeigt diesen Text\n"
    "  --version      zeigt die Version\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  if (q4::app::answerProgramOption(argc, argv, "buzo", kHelp)) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("buzo"));
  q4::setProgramIcon();
  // buzo ends when its alarms are done, not when the person closes the last alarm window.
  QApplication::setQuitOnLastWindowClosed(false);

  QString server = QString::fromStdString(q4::alarmServerPath());
  const QStringList args = QApplication::arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--server"));
  if (at >= 0 && at + 1 < args.size()) server = args[at + 1];
  if (server.isEmpty()) {
    std::fprintf(stderr, "%s\n", q4::ansiToUtf8(q4::kTextNoPrivateDirectory).c_str());
    return 1;
  }

  // A buzo that has just ended its day may still hold the lock while JQW starts this one.
  std::unique_ptr<QLockFile> lock = q4::lockAlarmInstance(server, 1000);
  if (!lock) return 0;

  q4::SystemClock clock;
  q4::AlarmApp alarms(clock, server);
  if (!alarms.start()) return 1;
  QObject::connect(&alarms, &q4::AlarmApp::allDone, &app, &QApplication::quit);
  return QApplication::exec();
}
