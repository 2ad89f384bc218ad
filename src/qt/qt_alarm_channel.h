// The channel to the alarm program over a local socket: the alarm program `buzo` listens under
// the name "ZELMWECKER" in the user's private runtime directory, takes the frames of
// platform/alarm_channel.h and answers each one. Nobody listening means buzo is not running;
// it is then started from the program directory and given a moment to open its socket. A
// listener that runs as another user is no listener: the records never go to it.
//
// The calls block (with time limits) until buzo has answered, as the records are handed over
// while the appointment list is being built; the person's input waits meanwhile.
#pragma once

#include <sys/types.h>

#include <QLocalSocket>
#include <QString>
#include <functional>
#include <memory>

#include "appwin/appointment_list.h"
#include "calendar/calendar_list.h"
#include "platform/alarm_channel.h"
#include "platform/clock.h"
#include "platform/ui.h"

namespace q4 {

class QtAlarmChannel : public AlarmChannel {
 public:
  // `serverName`: where buzo listens (tests use a name of their own); empty: there is no safe
  // place, nothing is found or started. A started buzo is told the same name, so it listens
  // where this channel looks.
  explicit QtAlarmChannel(QString serverName = QString::fromStdString(alarmServerPath()));
  ~QtAlarmChannel() override;

  bool findListener() override;
  bool startProgram(const FilePath& path) override;
  void yieldToOthers() override;
  std::optional<std::uint32_t> askReady() override;
  void sendRecords(const std::vector<std::uint8_t>& block) override;
  void sendComplete() override;

  // How long one answer may take, and how long a started buzo may take to listen.
  void setTimeouts(int answerMs, int startMs) {
    answerMs_ = answerMs;
    startMs_ = startMs;
  }
  // The user a listener must run as (this process's own; tests name another).
  void setListenerUser(uid_t user) { listenerUser_ = user; }

 private:
  bool connectOnce(int timeoutMs);
  void drop();
  // Sends one message and waits for its answer; none when the listener is gone or silent.
  std::optional<std::uint32_t> send(std::uint32_t message, const std::vector<std::uint8_t>& payload);

  QString serverName_;
  std::unique_ptr<QLocalSocket> socket_;
  bool keepConnection_ = false;  // connected by startProgram; findListener takes it as found
  int answerMs_ = 5000;
  int startMs_ = 5000;
  uid_t listenerUser_;
};

// The hand-over as showToday's LoadingContext::handOverAlarms takes it: through a channel of
// its own to buzo in the program directory. The references must outlive the function.
std::function<void(const AppointmentList& list)> makeAlarmHandOver(Ui& ui, Clock& clock,
                                                                   const CalendarList& calendars);

}  // namespace q4
