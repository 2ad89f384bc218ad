#include "platform/alarm_channel.h"

#include "platform/private_directory.h"

namespace q4 {

std::string alarmServerPath() {
  std::optional<std::string> dir = privateRuntimeDirectory();
  if (!dir) return {};
  std::string path = *dir + "/" + kAlarmServerName;
  // A socket path must fit the 108 bytes of the socket address (with the lock file's suffix
  // and the name Qt makes while it sets the socket up).
  if (path.size() >= 100) return {};
  return path;
}

}  // namespace q4
