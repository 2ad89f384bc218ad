// The "already running" test of JQW: an exclusive lock (flock) on a lock file in the user's
// private runtime directory (platform/private_directory.h). The kernel drops the lock when the
// holding process ends, however it ends, so a crash leaves nothing behind that blocks the next
// start; the file itself may stay and means nothing. The lock file is named after the per-user
// directory of the program's own files (desktop, profile), so that runs with separate Q4_HOME
// directories do not exclude each other, while two runs over the same files do.
//
// Beside the lock the holder listens on a local socket of the same name (".sock"), which only
// this user can reach: the directory is private, the socket is the owner's alone, and both
// ends check that the process at the other end runs as the same user. A later start connects,
// sends its message (shell/instance_handover.h) and waits for a one-byte answer: 1 taken,
// 0 refused.
#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/single_instance.h"

class QLocalSocket;

namespace q4 {

class QtSingleInstance : public SingleInstance {
 public:
  // Answers whether the holder takes a message; it is called with every complete message that
  // reached it from this user's processes.
  using Receiver = std::function<bool(const std::vector<std::uint8_t>& message)>;

  // `directory`: where the lock file lives; empty: the private runtime directory (none when
  // there is no such directory: the lock is then not made).
  explicit QtSingleInstance(const QString& directory = {});
  ~QtSingleInstance() override;
  QtSingleInstance(const QtSingleInstance&) = delete;
  QtSingleInstance& operator=(const QtSingleInstance&) = delete;

  // Held until this object goes. Where no lock file can be made at all, the program is not
  // kept from starting: the test then answers true.
  bool claim() override;
  const QString& lockPath() const { return path_; }
  QString socketPath() const;

  // The holder's side: listens for the messages of later starts. False when this object holds
  // no claim or the socket cannot be made (later starts then get the "already running" message).
  bool listen(Receiver receiver);
  // A later start's side: the message given to the holder; false when nobody took it (in time).
  bool handOver(const std::vector<std::uint8_t>& message) override;

 private:
  void accept();
  void read(QLocalSocket* socket);

  QString path_;
  int fd_ = -1;
  std::unique_ptr<QLocalServer> server_;
  Receiver receiver_;
  std::map<QLocalSocket*, std::vector<std::uint8_t>> buffers_;
};

}  // namespace q4
