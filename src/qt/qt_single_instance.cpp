#include "qt/qt_single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>

#include "platform/private_directory.h"
#include "platform/profile.h"
#include "shell/instance_handover.h"

namespace q4 {

namespace {

// How long a later start waits for the holder: long enough for a busy program, short enough
// that a hung one does not keep the start waiting for long.
constexpr int kHandOverWaitMs = 3000;

QString lockFileName() {
  const std::string home = userDirectory().native();
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray(home.data(), static_cast<qsizetype>(home.size())), QCryptographicHash::Sha1);
  return QStringLiteral("q4-jqw-%1.lock").arg(QString::fromLatin1(hash.toHex().left(16)));
}

}  // namespace

QtSingleInstance::QtSingleInstance(const QString& directory) {
  QString dir = directory;
  if (dir.isEmpty()) {
    // Never a shared place: there another user could hold the name and keep JQW from starting.
    const std::optional<std::string> own = privateRuntimeDirectory();
    if (!own) return;
    dir = QString::fromStdString(*own);
  }
  path_ = QDir(dir).filePath(lockFileName());
}

QtSingleInstance::~QtSingleInstance() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

bool QtSingleInstance::claim() {
  if (fd_ >= 0) return true;
  if (path_.isEmpty()) return true;
  const QByteArray path = QFile::encodeName(path_);
  // Close-on-exec: the alarm program JQW starts must not inherit the lock and keep it.
  int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
  }
  fd_ = fd;
  return true;
}

QString QtSingleInstance::socketPath() const {
  if (path_.isEmpty()) return {};
  QString path = path_;
  path.chop(QStringLiteral(".lock").size());
  return path + QStringLiteral(".sock");
}

bool QtSingleInstance::listen(Receiver receiver) {
  if (fd_ < 0) return false;
  receiver_ = std::move(receiver);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { accept(); });
  // The claim is ours, so a socket left there belongs to a run that has ended.
  QLocalServer::removeServer(socketPath());
  if (server_->listen(socketPath())) return true;
  server_.reset();
  return false;
}

void QtSingleInstance::accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (peerUser(static_cast<int>(socket->socketDescriptor())) != ::getuid()) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    buffers_[socket];
    // A start that never finishes its message does not keep the connection.
    QTimer::singleShot(kHandOverWaitMs, socket, [socket] { socket->abort(); });
    QObject::connect(socket, &QLocalSocket::readyRead, server_.get(), [this, socket] { read(socket); });
    QObject::connect(socket, &QLocalSocket::disconnected, server_.get(), [this, socket] {
      buffers_.erase(socket);
      socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0) read(socket);
  }
}

void QtSingleInstance::read(QLocalSocket* socket) {
  auto it = buffers_.find(socket);
  if (it == buffers_.end()) return;
  const QByteArray got = socket->read(static_cast<qint64>(kHandOverMessageMax + 1 - it->second.size()));
  it->second.insert(it->second.end(), got.begin(), got.end());
  const HandOverMessage message = readHandOver(it->second);
  if (message.read == HandOverRead::needMore) return;
  // One message per connection, answered and then done with; garbage gets no answer.
  const std::vector<std::uint8_t> bytes = std::move(it->second);
  buffers_.erase(it);
  if (message.read == HandOverRead::invalid) {
    socket->abort();
    return;
  }
  const char answer = receiver_ && receiver_(bytes) ? 1 : 0;
  socket->write(&answer, 1);
  socket->flush();
  socket->disconnectFromServer();
}

bool QtSingleInstance::handOver(const std::vector<std::uint8_t>& message) {
  const QString path = socketPath();
  if (path.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(kHandOverWaitMs)) return false;
  // Only to this user's own program: nobody else learns which file is opened.
  if (peerUser(static_cast<int>(socket.socketDescriptor())) != ::getuid()) return false;
  socket.write(reinterpret_cast<const char*>(message.data()), static_cast<qint64>(message.size()));
  if (!socket.waitForBytesWritten(kHandOverWaitMs)) return false;
  // The answer may have come with the holder's closing of the connection.
  if (socket.bytesAvailable() < 1) socket.waitForReadyRead(kHandOverWaitMs);
  char answer = 0;
  return socket.read(&answer, 1) == 1 && answer == 1;
}

}  // namespace q4
