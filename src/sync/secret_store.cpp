// libsecret's simple password calls with a schema of our own.
#include "sync/secret_store.h"

#include <libsecret/secret.h>

#include <cstdlib>

#include "sync/dav_client.h"

namespace q4 {

namespace {

// The schema is static because its address is handed to libsecret on each call. The null name ends
// the attribute list, and "server" and "user" must match the names passed in lookup and store.
const SecretSchema* schema() {
  static const SecretSchema s = {"de.q4.Abgleich",
                                 SECRET_SCHEMA_NONE,
                                 {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

}  // namespace

bool secretServiceReachable() {
  // Looks only at whether the variable is set and not empty; no connection is tried.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return bus && *bus;
}

// No bus, an error and a password that was never stored all give none, so the caller cannot tell
// them apart. As serverOf drops the path, all collections of one user on one server share a
// password.
std::optional<std::string> lookUpServerPassword(const std::string& url, const std::string& user) {
  if (!secretServiceReachable()) return std::nullopt;
  GError* error = nullptr;
  const std::string server = serverOf(url);
  gchar* p = secret_password_lookup_sync(schema(), nullptr, &error, "server", server.c_str(), "user", user.c_str(),
                                         nullptr);
  if (error) g_error_free(error);
  if (!p) return std::nullopt;
  std::string out = p;
  // The buffer belongs to libsecret and is released with its own function, after the copy is made.
  secret_password_free(p);
  return out;
}

bool storeServerPassword(const std::string& url, const std::string& user, const std::string& password) {
  if (!secretServiceReachable()) return false;
  GError* error = nullptr;
  const std::string server = serverOf(url);
  // The label is what a password manager shows; lookups go by the attributes. Storing again for
  // the same server and user replaces the earlier password.
  const std::string label = "Q4-Abgleich " + user + "@" + server;
  gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
                                           nullptr, &error, "server", server.c_str(), "user", user.c_str(), nullptr);
  if (error) g_error_free(error);
  return ok;
}

}  // namespace q4
