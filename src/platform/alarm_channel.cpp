#include "platform/alarm_channel.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>

namespace q4 {

std::string alarmServerPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    struct stat st {};
    std::string path = std::string(runtime) + "/" + kAlarmServerName;
    // A socket path must fit the 108 bytes of the socket address.
    if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && path.size() < 100) return path;
  }
  // Without a runtime directory the name would land in the shared temporary directory, where
  // another user's alarm program could take it; the user's own number keeps them apart.
  return std::string(kAlarmServerName) + "-" + std::to_string(::getuid());
}

}  // namespace q4
