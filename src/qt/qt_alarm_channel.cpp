/*
 * Exchanges frames with a listening program over a local socket, one message and one answer at a
 * time. findListener or startProgram makes the connection, askReady, sendRecords and sendComplete
 * use it through send, and sendComplete closes it. A failed exchange drops the socket, so later
 * sends return nothing at once until a new connection is made.
 */
#include "qt/qt_alarm_channel.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "appwin/alarms.h"
#include "platform/private_directory.h"
#include "qt/qt_text.h"
#include "shell/program_directory.h"

namespace q4 {

QtAlarmChannel::QtAlarmChannel(QString serverName)
    : serverName_(std::move(serverName)), listenerUser_(::getuid()) {}

QtAlarmChannel::~QtAlarmChannel() { drop(); }

// abort closes at once and discards unsent data. Clearing the flag keeps findListener from
// counting on a connection that is gone.
void QtAlarmChannel::drop() {
  if (socket_) {
    socket_->abort();
    socket_.reset();
  }
  keepConnection_ = false;
}

bool QtAlarmChannel::connectOnce(int timeoutMs) {
  drop();
  if (serverName_.isEmpty()) return false;
  socket_ = std::make_unique<QLocalSocket>();
  socket_->connectToServer(serverName_);
  // A connection alone is not enough: the peer's user id must match too, or the socket is dropped
  // as if nobody listened.
  if (socket_->waitForConnected(timeoutMs) &&
      peerUser(static_cast<int>(socket_->socketDescriptor())) == listenerUser_)
    return true;
  drop();
  return false;
}

bool QtAlarmChannel::findListener() {
  if (keepConnection_ && socket_ && socket_->state() == QLocalSocket::ConnectedState) {
    // The connection made by startProgram is taken over only once; the next call connects anew and
    // so notices a listener that has ended.
    keepConnection_ = false;
    return true;
  }
  return connectOnce(1000);
}

bool QtAlarmChannel::startProgram(const FilePath& path) {
  drop();
  const QString program = QFile::decodeName(QByteArray::fromStdString(path.native()));
  if (serverName_.isEmpty() || !QProcess::startDetached(program, {QStringLiteral("--server"), serverName_}))
    return false;
  // The new program needs a moment before it listens.
  QDeadlineTimer deadline(startMs_);
  while (!deadline.hasExpired()) {
    if (connectOnce(200)) {
      keepConnection_ = true;
      return true;
    }
    // A refused connection returns quickly, so the pause keeps this loop from spinning until the
    // deadline.
    QThread::msleep(50);
  }
  return true;  // started; whether it listens is for findListener to say
}

void QtAlarmChannel::yieldToOthers() {
  // Pending events such as repaints are handled, while key and mouse input stays queued until the
  // hand-over is done.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QThread::yieldCurrentThread();
}

std::optional<std::uint32_t> QtAlarmChannel::send(std::uint32_t message,
                                                  const std::vector<std::uint8_t>& payload) {
  if (!socket_ || socket_->state() != QLocalSocket::ConnectedState) return std::nullopt;
  const std::vector<std::uint8_t> frame = encodeAlarmFrame(message, payload);
  socket_->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
  // One deadline covers both writing and answering: if the write takes 2000 of 5000 ms, 3000
  // remain for the answer.
  QDeadlineTimer deadline(answerMs_);
  while (socket_->bytesToWrite() > 0) {
    if (!socket_->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
      drop();
      return std::nullopt;
    }
  }
  std::vector<std::uint8_t> buffer;
  AlarmFrame answer;
  for (;;) {
    // An answer may arrive in pieces, so the bytes are collected until they make a whole frame.
    // Reading comes before waiting because some may already be there.
    const QByteArray got = socket_->readAll();
    buffer.insert(buffer.end(), got.begin(), got.end());
    const FrameResult r = takeAlarmFrame(buffer, answer);
    if (r == FrameResult::complete) break;
    if (r == FrameResult::invalid || !socket_->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      drop();
      return std::nullopt;
    }
  }
  // The answer must repeat the message number and carry exactly the four bytes getU32 reads.
  // Otherwise the connection is dropped, so that the next message does not meet leftovers of this
  // one.
  if (answer.message != message || answer.payload.size() != 4) {
    drop();
    return std::nullopt;
  }
  return getU32(answer.payload.data());
}

std::optional<std::uint32_t> QtAlarmChannel::askReady() { return send(kAlarmAskReady, {}); }

void QtAlarmChannel::sendRecords(const std::vector<std::uint8_t>& block) { send(kAlarmTake, block); }

void QtAlarmChannel::sendComplete() {
  send(kAlarmComplete, {});
  // Every hand-over looks for the alarm program anew; it may have ended in between.
  drop();
}

std::function<void(const AppointmentList& list)> makeAlarmHandOver(Ui& ui, Clock& clock,
                                                                   const CalendarList& calendars) {
  auto channel = std::make_shared<QtAlarmChannel>();
  // A std::function must be copyable, hence the shared pointer; its copies use the same channel.
  return [&ui, &clock, &calendars, channel](const AppointmentList& list) {
    AlarmContext ctx(ui, clock, calendars, *channel, programDirectory());
    handOverAlarms(ctx, list);
  };
}

}  // namespace q4
