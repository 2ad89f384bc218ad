// The "already running" test of JQW: an exclusive lock (flock) on a lock file in the user's
// private runtime directory (platform/private_directory.h). The kernel drops the lock when the
// holding process ends, however it ends, so a crash leaves nothing behind that blocks the next
// start; the file itself may stay and means nothing. The lock file is named after the per-user
// directory of the program's own files (desktop, profile), so that runs with separate Q4_HOME
// directories do not exclude each other, while two runs over the same files do.
#pragma once

#include <QString>

#include "platform/single_instance.h"

namespace q4 {

class QtSingleInstance : public SingleInstance {
 public:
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

 private:
  QString path_;
  int fd_ = -1;
};

}  // namespace q4
