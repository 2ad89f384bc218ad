// The entry point of the sync module that q4 and JQW load (sync_call.h).
#include "sync/sync_call.h"

extern "C" __attribute__((visibility("default"))) const q4::SyncModule* q4SyncModule() {
  std::string unused;
  return q4::linkedSync(unused);
}

// The entry point has the type q4 looks it up as.
[[maybe_unused]] static constexpr q4::OpenSyncModule kEntryType = &q4SyncModule;
