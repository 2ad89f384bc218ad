// buzo itself: it listens for hand-overs, keeps the day's alarms and at each one's time tells
// the person. "Wecken" (bit 0) opens a small window "Wecken!" with the time and the text, on
// top of the others, with a beep. "Ausführen" (bit 1) takes the text as a command in its safe
// form (alarm_command.h), shows the command line and runs it only when the person answers
// "Ausführen", every time; a text that names no executable program opens a window
// "Ausführen!" saying so instead.
//
// buzo is started for a day's hand-over and ends by itself (allDone) when every alarm it took
// has come, its windows are closed and nothing more is pending; so it never lingers after the
// day, and the next hand-over starts it again. Started and never given anything, it ends
// after the idle limit.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "alarm/alarm_command.h"
#include "alarm/alarm_schedule.h"
#include "alarm/alarm_server.h"
#include "alarm/desktop_notifier.h"
#include "platform/clock.h"

namespace q4 {

inline constexpr char kTextWakeUpTitle[] = "Wecken!";
inline constexpr char kTextRunTitle[] = "Ausf\xFChren!";
// The summary of an alarm's desktop notification; %1 is its time, the body its text.
inline constexpr char kTextNotificationSummary[] = "Termin um %1";
inline constexpr char kTextCannotRun[] = "Das Programm kann nicht ausgef\xFChrt werden.";
inline constexpr char kTextNoPrivateDirectory[] =
    "buzo: Kein privater Ordner f\xFCr den Socket: XDG_RUNTIME_DIR ist nicht gesetzt oder nicht "
    "privat, und q4-UID im "
    "tempor\xE4ren Verzeichnis geh\xF6rt einem anderen Benutzer oder ist f\xFCr andere offen.";

class AlarmApp : public QObject {
  Q_OBJECT

 public:
  AlarmApp(Clock& clock, QString serverName, QObject* parent = nullptr);
  AlarmApp(Clock& clock, QString serverName, DesktopNotifier notifier, QObject* parent = nullptr);

  // Listens and starts the clock; false when the socket cannot be made.
  bool start();
  void setIdleLimit(int ms) { idle_.setInterval(ms); }
  const AlarmSchedule& schedule() const { return schedule_; }
  int openWindows() const { return openWindows_; }

  // Tells the person of everything due now (the clock calls it every second).
  void check();

 signals:
  void allDone();
  // A command of an "Ausführen" alarm was started after the person said so (the resolved
  // program and its arguments).
  void commandStarted(const QString& program, const QStringList& arguments);

 private:
  void ring(const AlarmRecord& alarm);
  void askToRun(const AlarmRecord& alarm, const AlarmCommand& command);
  void run(const AlarmRecord& alarm, const AlarmCommand& command);
  void showWindow(const char* title, const AlarmRecord& alarm, const QString& note);
  // Shows a window of the alarm, counted until it is gone.
  void present(QWidget* window);
  void finishIfDone();

  Clock& clock_;
  AlarmServer server_;
  AlarmSchedule schedule_;
  DesktopNotifier notifier_;
  QTimer tick_;
  QTimer idle_;
  int openWindows_ = 0;
  bool handedOver_ = false;
  bool done_ = false;
};

}  // namespace q4
