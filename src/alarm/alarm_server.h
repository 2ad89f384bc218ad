// buzo's end of the alarm channel: a local server under the alarm program's name that takes
// the frames of platform/alarm_channel.h. It answers "ready?" with 1, copies the records of a
// hand-over (they are only lent while the message is handled) and reports them, and answers
// every message so that the sender knows it was handled. Garbage ends that connection only,
// and so does a connection from a process of another user, before a byte of it is read.
//
// One buzo per name: lockAlarmInstance holds a lock file beside the socket for the lifetime
// of the program, so a second buzo gives up before it touches the socket of the first.
#pragma once

#include <sys/types.h>

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <map>
#include <memory>
#include <vector>

#include "appwin/alarm_record.h"

namespace q4 {

class AlarmServer : public QObject {
  Q_OBJECT

 public:
  explicit AlarmServer(QString name, QObject* parent = nullptr);

  // Starts listening. The caller holds the instance lock, so a socket left by a buzo that
  // ended badly is removed first. False when the socket cannot be made.
  bool listen();
  void close() { server_.close(); }
  QString errorString() const { return server_.errorString(); }
  // The user whose programs may connect (this process's own; tests name another).
  void setClientUser(uid_t user) { clientUser_ = user; }

 signals:
  void recordsTaken(const std::vector<q4::AlarmRecord>& records);
  void handOverComplete();

 private:
  void accept();
  void read(QLocalSocket* socket);

  QString name_;
  uid_t clientUser_;
  // Before the server: the server deletes its connections when it goes, and each one
  // takes its buffer out of this map as it disconnects.
  std::map<QLocalSocket*, std::vector<std::uint8_t>> buffers_;
  QLocalServer server_;
};

// The lock of the one buzo listening under `serverName`; null when another buzo still holds
// it after `waitMs` (a buzo on its way out lets go within moments), or when a bare name finds
// no private runtime directory to put the lock in.
std::unique_ptr<QLockFile> lockAlarmInstance(const QString& serverName, int waitMs = 0);

}  // namespace q4
