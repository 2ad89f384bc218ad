/*
 * Moves alarms from the server into the schedule and takes them out again through check(), which
 * runs on a one-second tick and also as soon as a hand-over is complete. What falls due goes
 * through ring(), which announces it and, depending on its flags, opens windows by way of
 * present(). Those windows do not block, so later alarms still ring while one stays open. The end
 * hangs on shared state: finishIfDone() looks at handedOver_, the pending alarms and openWindows_
 * together, so it is called wherever one of them may have just cleared.
 */
#include "alarm/alarm_app.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "alarm/alarm_command.h"
#include "appointments/appointment_record.h"
#include "platform/codepage.h"

namespace q4 {

namespace {

QString fromAnsi(const std::string& text) { return QString::fromStdString(ansiToUtf8(text)); }

// Pads both parts, so 9:05 becomes "09:05". The five characters and the terminator fit the buffer
// because the schedule has already passed over hours above 23 and minutes above 59.
QString timeText(const AlarmRecord& alarm) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02u:%02u", unsigned{alarm.hour}, unsigned{alarm.minute});
  return QString::fromLatin1(buf);
}

}  // namespace

AlarmApp::AlarmApp(Clock& clock, QString serverName, QObject* parent)
    : AlarmApp(clock, std::move(serverName), DesktopNotifier(), parent) {}

AlarmApp::AlarmApp(Clock& clock, QString serverName, DesktopNotifier notifier, QObject* parent)
    : QObject(parent), clock_(clock), server_(std::move(serverName)), notifier_(std::move(notifier)) {
  connect(&server_, &AlarmServer::recordsTaken, this, [this](const std::vector<AlarmRecord>& records) {
    // The records are stamped with the day they arrive, which is how takeDue() later recognises
    // one left over from an earlier day.
    schedule_.add(records, clock_.today());
  });
  connect(&server_, &AlarmServer::handOverComplete, this, [this] {
    handedOver_ = true;
    idle_.stop();
    // Rings at once what is already due, and lets a hand-over that left nothing pending end the
    // program without waiting for the next tick.
    check();
  });
  tick_.setInterval(1000);
  connect(&tick_, &QTimer::timeout, this, &AlarmApp::check);
  idle_.setSingleShot(true);
  idle_.setInterval(60 * 1000);
  connect(&idle_, &QTimer::timeout, this, [this] {
    handedOver_ = true;  // nothing came: as done as after an empty hand-over
    finishIfDone();
  });
}

bool AlarmApp::start() {
  if (!server_.listen()) return false;
  tick_.start();
  idle_.start();
  return true;
}

void AlarmApp::check() {
  // takeDue() has removed these alarms from the schedule before the first one rings, so the next
  // tick cannot ring them again.
  for (const AlarmRecord& alarm : schedule_.takeDue(clock_.today(), clock_.now())) ring(alarm);
  finishIfDone();
}

void AlarmApp::ring(const AlarmRecord& alarm) {
  notifier_.announce(QString::fromLatin1(kTextNotificationSummary).arg(timeText(alarm)), fromAnsi(alarm.text));
  if (alarm.flags & kAlarmWakeUp) {
    QApplication::beep();
    showWindow(kTextWakeUpTitle, alarm, QString());
  }
  // The two flags are independent: an alarm with both set gets the wake-up window and the question
  // or failure window as well.
  if (alarm.flags & kAlarmRunProgram) {
    const char* path = std::getenv("PATH");
    // Without a PATH the search list is empty, and only a program written as an absolute path can
    // be found.
    std::optional<AlarmCommand> cmd = safeAlarmCommand(ansiToUtf8(alarm.text), path ? path : "");
    if (cmd) askToRun(alarm, *cmd);
    else showWindow(kTextRunTitle, alarm, fromAnsi(kTextCannotRun));
  }
}

void AlarmApp::askToRun(const AlarmRecord& alarm, const AlarmCommand& command) {
  const QString question = QString::fromStdString(
      runQuestion(command, timeText(alarm).toStdString(), ansiToUtf8(alarm.text)));
  auto* box = new QMessageBox(QMessageBox::Warning, fromAnsi(kTextRunQuestionTitle), question,
                              QMessageBox::NoButton, nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setTextFormat(Qt::PlainText);  // the command is shown as it is, never as markup
  QPushButton* yes = box->addButton(fromAnsi(kTextRunYes), QMessageBox::AcceptRole);
  QPushButton* no = box->addButton(fromAnsi(kTextRunNo), QMessageBox::RejectRole);
  // Enter, Escape and closing the window all keep the command from running.
  box->setDefaultButton(no);
  box->setEscapeButton(no);
  // The alarm and the command are captured by value, because the question is answered long after
  // ring() and its references are gone.
  connect(box, &QMessageBox::buttonClicked, this, [this, yes, alarm, command](QAbstractButton* clicked) {
    if (clicked == yes) run(alarm, command);
  });
  present(box);
}

void AlarmApp::run(const AlarmRecord& alarm, const AlarmCommand& command) {
  const QString program = QString::fromStdString(command.program);
  QStringList arguments;
  for (const std::string& a : command.arguments) arguments << QString::fromStdString(a);
  // The program is already an absolute path here, so the file started is the one the question
  // showed.
  if (QProcess::startDetached(program, arguments, QDir::homePath()))
    emit commandStarted(program, arguments);
  else
    showWindow(kTextRunTitle, alarm, fromAnsi(kTextCannotRun));
}

void AlarmApp::showWindow(const char* title, const AlarmRecord& alarm, const QString& note) {
  auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(fromAnsi(title));
  auto* layout = new QVBoxLayout(window);
  auto* when = new QLabel(timeText(alarm), window);
  QFont bold = when->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.5);
  when->setFont(bold);
  layout->addWidget(when);
  auto* text = new QLabel(fromAnsi(alarm.text), window);
  text->setWordWrap(true);
  text->setTextFormat(Qt::PlainText);  // appointment texts are never markup
  layout->addWidget(text);
  if (!note.isEmpty()) layout->addWidget(new QLabel(note, window));
  auto* ok = new QPushButton(QStringLiteral("O&k"), window);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, window, &QWidget::close);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  present(window);
}

void AlarmApp::present(QWidget* window) {
  ++openWindows_;
  // The count falls only on destruction, so a window passed in here needs WA_DeleteOnClose;
  // without it closing would merely hide the window and allDone would not come.
  connect(window, &QObject::destroyed, this, [this] {
    --openWindows_;
    finishIfDone();
  });
  window->show();
  window->raise();
  window->activateWindow();
}

void AlarmApp::finishIfDone() {
  if (done_ || !handedOver_ || !schedule_.empty() || openWindows_ > 0) return;
  // Set before anything else, so that a further call returns early and allDone is emitted once.
  done_ = true;
  // No hand-over may arrive at a buzo on its way out; the next one starts a fresh buzo.
  server_.close();
  tick_.stop();
  emit allDone();
}

}  // namespace q4
