// The credentials and the run of one sync.
#include "sync/sync_call.h"

#include <cstdio>

#include "platform/codepage.h"
#include "sync/dav_client.h"
#include "sync/secret_store.h"
#include "sync/sync_command.h"

namespace q4 {

// Settles the credentials of one sync, runs it and stores a newly typed password afterwards.
// runSync looks for the password first, then has davUrlProblem judge the address, and only then
// creates the client. linkedSync offers runSync and its helpers as one static table, so the
// pointer stays valid after the call.
const SyncModule* linkedSync(std::string&) {
  static constexpr SyncModule kModule{davUrlProblem, runSync, syncSummary, resolveUrl};
  return &kModule;
}

SyncOutcome runSync(ExchangeWindow& window, const SyncCall& call) {
  SyncOutcome outcome;
  Ui& ui = window.target.file.store.ui;
  DavCredentials credentials;
  credentials.user = call.user;
  credentials.netrc = !isPlainHttpToOtherHost(call.url);
  bool typed = false;
  if (!call.user.empty()) {
    credentials.password = lookUpServerPassword(call.url, call.user);
    if (!credentials.password && call.askPassword) {
      char prompt[512];
      std::snprintf(prompt, sizeof prompt, kTextSyncPassword, utf8ToAnsi(call.user).c_str(),
                    utf8ToAnsi(serverOf(call.url)).c_str());
      std::string answer;
      if (ui.inputLine(InputLineSpec{kTextSyncCaption, prompt, 255, true}, answer) && !answer.empty()) {
        credentials.password = ansiToUtf8(answer);
        typed = true;
      }
    }
  }
  // Checked after the password search, since the answer depends on whether there is one; a refusal
  // returns with report.ran still false.
  if (std::string problem = davUrlProblem(call.url, credentials.password.has_value()); !problem.empty()) {
    outcome.report.errors.push_back(utf8ToAnsi(call.url) + ": " + problem);
    return outcome;
  }
  DavClient client(credentials);
  outcome.report = synchronize(window, client, call.url, call.progress);
  // A mistyped password that makes the run report errors is not stored.
  if (typed && outcome.report.ran && outcome.report.errors.empty())
    outcome.passwordKept = storeServerPassword(call.url, call.user, *credentials.password);
  return outcome;
}

}  // namespace q4
