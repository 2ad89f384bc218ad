// Server passwords in the Secret Service of the desktop session (libsecret), filed under the
// server's address and the user name. Nothing is asked of it when no session bus runs, so a
// terminal without a desktop waits for nothing. The program itself never stores a password.
#pragma once

#include <optional>
#include <string>

namespace q4 {

bool secretServiceReachable();
std::optional<std::string> lookUpServerPassword(const std::string& url, const std::string& user);
// True when the Secret Service took it.
bool storeServerPassword(const std::string& url, const std::string& user, const std::string& password);

}  // namespace q4
