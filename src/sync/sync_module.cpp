// The entry point of the sync module that q4 loads (sync_call.h).
#include "sync/dav_client.h"
#include "sync/sync_call.h"

namespace {

constexpr q4::SyncModule kModule{q4::davUrlProblem, q4::runSync, q4::syncSummary};

}  // namespace

extern "C" __attribute__((visibility("default"))) const q4::SyncModule* q4SyncModule() { return &kModule; }

// The entry point has the type q4 looks it up as.
[[maybe_unused]] static constexpr q4::OpenSyncModule kEntryType = &q4SyncModule;
