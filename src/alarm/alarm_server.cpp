/*
 * Accepts local connections from one user and turns their byte streams into alarm signals. Each
 * accepted socket gets its own buffer in buffers_, which read() fills and empties frame by frame,
 * and which goes when the socket disconnects. lockAlarmInstance() has to succeed before listen(),
 * because listen() removes whatever socket already bears the name.
 */
#include "alarm/alarm_server.h"

#include <unistd.h>

#include <QLocalSocket>

#include "platform/alarm_channel.h"
#include "platform/private_directory.h"

namespace q4 {

AlarmServer::AlarmServer(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)), clientUser_(::getuid()) {
  // Only the person's own programs may hand over alarms: some of them run commands.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &AlarmServer::accept);
}

bool AlarmServer::listen() {
  QLocalServer::removeServer(name_);
  return server_.listen(name_);
}

void AlarmServer::accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    if (peerUser(static_cast<int>(socket->socketDescriptor())) != clientUser_) {
      socket->abort();
      // No disconnected handler is attached yet, so the refused socket has to be scheduled for
      // deletion here.
      socket->deleteLater();
      continue;
    }
    // Creates the empty buffer; read() ignores a socket without an entry.
    buffers_[socket];
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      buffers_.erase(socket);
      socket->deleteLater();
    });
    // Bytes may have come with the connection.
    if (socket->bytesAvailable() > 0) read(socket);
  }
}

void AlarmServer::read(QLocalSocket* socket) {
  auto it = buffers_.find(socket);
  if (it == buffers_.end()) return;
  std::vector<std::uint8_t>& buffer = it->second;
  const QByteArray got = socket->readAll();
  buffer.insert(buffer.end(), got.begin(), got.end());
  AlarmFrame frame;
  for (;;) {
    // One readyRead may bring several frames or part of one; an unfinished frame stays in the
    // buffer for the next call.
    const FrameResult r = takeAlarmFrame(buffer, frame);
    if (r == FrameResult::needMore) return;
    if (r == FrameResult::invalid) {
      // Erased before abort(), which can emit disconnected at once: that handler erases by key,
      // finds nothing and schedules the deletion, whereas the iterator would be stale afterwards.
      buffers_.erase(it);
      socket->abort();
      return;
    }
    // Stays 0 for everything but the ready question, unknown messages included.
    std::uint32_t answer = 0;
    if (frame.message == kAlarmAskReady) {
      answer = 1;
    } else if (frame.message == kAlarmTake) {
      emit recordsTaken(decodeAlarmRecords(frame.payload.data(), frame.payload.size()));
    } else if (frame.message == kAlarmComplete) {
      emit handOverComplete();
    }
    const std::vector<std::uint8_t> reply = encodeAlarmAnswer(frame.message, answer);
    socket->write(reinterpret_cast<const char*>(reply.data()), static_cast<qint64>(reply.size()));
    socket->flush();
  }
}

std::unique_ptr<QLockFile> lockAlarmInstance(const QString& serverName, int waitMs) {
  QString path = serverName + QStringLiteral(".lock");
  // A name with a slash is already a path: /a/b locks /a/b.lock, while a bare b locks b.lock in
  // the private directory.
  if (!serverName.contains(QLatin1Char('/'))) {
    const std::optional<std::string> dir = privateRuntimeDirectory();
    if (!dir) return nullptr;
    path = QString::fromStdString(*dir) + QLatin1Char('/') + path;
  }
  auto lock = std::make_unique<QLockFile>(path);
  // A lock whose holder is gone is taken over at once; a living holder keeps it for good.
  lock->setStaleLockTime(0);
  // Also fails when the lock file cannot be created, so null does not prove that another instance
  // runs.
  if (!lock->tryLock(waitMs)) return nullptr;
  return lock;
}

}  // namespace q4
