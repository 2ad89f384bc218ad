#include "platform/private_directory.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace q4 {

PrivateDirectoryCheck checkPrivateDirectory(const std::string& path, uid_t owner) {
  struct stat st {};
  // lstat: a link to a private directory is still a name another user may have placed.
  if (::lstat(path.c_str(), &st) != 0) return PrivateDirectoryCheck::missing;
  if (!S_ISDIR(st.st_mode)) return PrivateDirectoryCheck::notDirectory;
  if (st.st_uid != owner) return PrivateDirectoryCheck::foreignOwner;
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) return PrivateDirectoryCheck::openToOthers;
  return PrivateDirectoryCheck::ok;
}

PrivateDirectoryCheck makePrivateDirectory(const std::string& path, uid_t owner) {
  // mkdir fails on any name that is there (also a link), so the check below sees what stands.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return PrivateDirectoryCheck::missing;
  return checkPrivateDirectory(path, owner);
}

std::optional<std::string> privateRuntimeDirectory() {
  const uid_t me = ::getuid();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && checkPrivateDirectory(runtime, me) == PrivateDirectoryCheck::ok)
    return std::string(runtime);
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string own = base + "/q4-" + std::to_string(me);
  if (makePrivateDirectory(own, me) != PrivateDirectoryCheck::ok) return std::nullopt;
  return own;
}

std::optional<uid_t> peerUser(int socketDescriptor) {
  struct ucred cred {};
  socklen_t length = sizeof cred;
  if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
    return std::nullopt;
  return cred.uid;
}

}  // namespace q4
