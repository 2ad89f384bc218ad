// The calendar server sync as a module loaded at run time (q4sync.so, beside the program or in
// the installation's library folder), so that q4 starts without libcurl, libxml2, libsecret and
// what they load; only q4 abgleich loads it. The module shows one entry point, which answers the
// table below. JQW links the sync itself.
#pragma once

#include <optional>
#include <string>

#include "sync/dav_client.h"
#include "sync/sync_run.h"

namespace q4 {

struct SyncOperations {
  std::string (*urlProblem)(const std::string& url, bool withPassword);
  std::string (*serverOf)(const std::string& url);
  bool (*plainHttpToOtherHost)(const std::string& url);
  std::optional<std::string> (*lookUpPassword)(const std::string& url, const std::string& user);
  bool (*storePassword)(const std::string& url, const std::string& user, const std::string& password);
  SyncReport (*run)(ExchangeWindow& window, const DavCredentials& credentials, const std::string& collectionUrl,
                    const SyncProgressFn& progress);
  std::string (*summary)(const SyncReport& report);
};

using OpenSyncOperations = const SyncOperations* (*)();
inline constexpr char kSyncModuleFile[] = "q4sync.so";
inline constexpr char kSyncModuleEntry[] = "q4SyncOperations";

}  // namespace q4
