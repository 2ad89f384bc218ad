#include "qt/qt_single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>

#include "platform/private_directory.h"
#include "platform/profile.h"

namespace q4 {

namespace {

QString lockFileName() {
  const std::string home = userDirectory();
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

}  // namespace q4
