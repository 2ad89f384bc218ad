// Places only the person reaches: the directory of the programs' sockets and lock files, and
// the user at the other end of a local socket. The alarm channel carries appointment texts and
// commands to run, so neither its socket nor the single-instance lock may live where another
// user could take the name first or listen in.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace q4 {

enum class PrivateDirectoryCheck {
  ok,
  missing,
  notDirectory,  // also a symbolic link, wherever it points
  foreignOwner,
  openToOthers,  // group or other permission bits set
};

// Whether `path` is a directory, not a link, of `owner` that nobody else may enter or change.
PrivateDirectoryCheck checkPrivateDirectory(const std::string& path, uid_t owner);

// Makes `path` with mode 0700 when it is missing, then checks it. A directory that is there
// already is never changed, only checked.
PrivateDirectoryCheck makePrivateDirectory(const std::string& path, uid_t owner);

// The directory of this user's sockets and locks: XDG_RUNTIME_DIR when it is set and passes
// the check, else "q4-UID" in the temporary directory (TMPDIR, else /tmp), made when missing.
// None when that folder fails the check (another user's, or open to others): nothing is then
// to be made there.
std::optional<std::string> privateRuntimeDirectory();

// The user the process at the other end of a connected local socket runs as (as the kernel
// recorded it at the connection); none when the descriptor is no such socket.
std::optional<uid_t> peerUser(int socketDescriptor);

}  // namespace q4
