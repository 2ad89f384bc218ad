// The entry point of the module q4sync.so (see sync_module.h); built into the module only.
#include "sync/secret_store.h"
#include "sync/sync_module.h"

namespace q4 {
namespace {

SyncReport runWith(ExchangeWindow& window, const DavCredentials& credentials, const std::string& collectionUrl,
                   const SyncProgressFn& progress) {
  DavClient client(credentials);
  return synchronize(window, client, collectionUrl, progress);
}

constexpr SyncOperations kOperations{davUrlProblem,        serverOf, isPlainHttpToOtherHost, lookUpServerPassword,
                                     storeServerPassword, runWith,  syncSummary};

}  // namespace
}  // namespace q4

extern "C" __attribute__((visibility("default"))) const q4::SyncOperations* q4SyncOperations() {
  return &q4::kOperations;
}

// The entry point has the type q4 looks it up as.
[[maybe_unused]] static constexpr q4::OpenSyncOperations kEntryType = &q4SyncOperations;
