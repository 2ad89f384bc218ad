// One sync as q4 abgleich and JQW's command run it, once the address and the user are known:
// the password from the Secret Service, else asked through the file's Ui (when `askPassword`,
// without echo), else none and ~/.netrc (never for plain http to another computer); the
// refusal of a password over plain http to another computer; the run; and the password kept in
// the Secret Service when it was typed and the run went through.
#pragma once

#include <string>

#include "appointments/exchange.h"
#include "sync/sync_run.h"

namespace q4 {

struct SyncCall {
  std::string url;   // UTF-8
  std::string user;  // UTF-8; empty: none (or the one ~/.netrc names)
  bool askPassword = false;
  SyncProgressFn progress;
};

struct SyncOutcome {
  SyncReport report;
  bool passwordKept = false;  // a typed password went into the Secret Service
};

SyncOutcome runSync(ExchangeWindow& window, const SyncCall& call);

// The sync as a module (q4sync.so beside the programs, or in the installation's library folder),
// so that q4 and JQW start without libcurl, libxml2 and libsecret. The module shows one entry point, which
// answers this table.
struct SyncModule {
  std::string (*urlProblem)(const std::string& url, bool withPassword);
  SyncOutcome (*run)(ExchangeWindow& window, const SyncCall& call);
  std::string (*summary)(const SyncReport& report);
  std::string (*resolveUrl)(const std::string& base, const std::string& href);
};
// The table of the sync linked into the program (what the module's entry point answers); a
// source for setSyncSource (sync_command.h), which never fails.
const SyncModule* linkedSync(std::string& error);

using OpenSyncModule = const SyncModule* (*)();
inline constexpr char kSyncModuleFile[] = "q4sync.so";
inline constexpr char kSyncModuleEntry[] = "q4SyncModule";

}  // namespace q4
