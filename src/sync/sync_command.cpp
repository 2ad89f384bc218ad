// The sync command of an appointment window.
#include "sync/sync_command.h"

#include <cstdio>
#include <optional>

#include "platform/codepage.h"
#include "shell/program_module.h"
#include "sync/sync_call.h"

namespace q4 {

namespace {

// Carries the sync command from the dialog to the closing message. synchronizeFile gets the
// function table from the source that setSyncSource stored, fills the dialog from the profile,
// repeats it until checkSyncDialog finds no problem, then saves the fields and runs the sync.
// Dialog and profile texts are ANSI; they become UTF-8 just before the table's urlProblem and run
// receive them.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  std::size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos ? std::string() : s.substr(i);
}

// All files share one profile section, so the name keeps their keys apart: "termine" and "Server"
// give "termine|Server".
std::string keyOf(const std::string& ansiName, const char* field) { return ansiName + "|" + field; }

SyncSource syncSource = nullptr;

}  // namespace

void setSyncSource(SyncSource source) { syncSource = source; }

const SyncModule* syncFromModule(std::string& error) {
  std::string why;
  const SyncModule* sync = moduleTable<SyncModule>(kSyncModuleFile, kSyncModuleEntry, why);
  if (!sync) error = kTextModuleNotLoaded + why;
  return sync;
}

std::string collectionUrlOf(const SyncDialog& dialog, const SyncModule& sync) {
  const std::string collection = trimmed(dialog.collection);
  // A "://" in the collection marks a whole address, and the server field is then ignored. Either
  // way the result ends in a slash: a path "/anna/privat" ends as "/anna/privat/".
  std::string url =
      collection.find("://") != std::string::npos ? collection : sync.resolveUrl(trimmed(dialog.server), collection);
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

std::string checkSyncDialog(const SyncDialog& dialog, const SyncModule& sync) {
  if (trimmed(dialog.server).empty() && trimmed(dialog.collection).find("://") == std::string::npos)
    return kTextSyncNoServer;
  if (trimmed(dialog.collection).empty()) return kTextSyncNoCollection;
  const std::string url = ansiToUtf8(collectionUrlOf(dialog, sync));
  // The password is not known yet, hence false; runSync asks again once it is.
  if (std::string problem = sync.urlProblem(url, false); !problem.empty()) return problem;
  return {};
}

SyncDialog savedSyncSettings(Profile& profile, const FilePath& dataName) {
  SyncDialog d;
  const std::optional<std::string> name = dataName.toAnsi();
  if (!name) return d;
  d.server = profile.readString(kProfileSyncSection, keyOf(*name, "Server"), "");
  d.user = profile.readString(kProfileSyncSection, keyOf(*name, "Benutzer"), "");
  d.collection = profile.readString(kProfileSyncSection, keyOf(*name, "Kalender"), "");
  return d;
}

bool saveSyncSettings(Profile& profile, const FilePath& dataName, const SyncDialog& dialog) {
  const std::optional<std::string> name = dataName.toAnsi();
  if (!name) return false;
  profile.writeString(kProfileSyncSection, keyOf(*name, "Server"), trimmed(dialog.server));
  profile.writeString(kProfileSyncSection, keyOf(*name, "Benutzer"), trimmed(dialog.user));
  profile.writeString(kProfileSyncSection, keyOf(*name, "Kalender"), trimmed(dialog.collection));
  return true;
}

void synchronizeFile(ExchangeWindow& window, Profile& profile, const SyncProgressFn& progress) {
  AppointmentFile& file = window.target.file;
  Ui& ui = file.store.ui;
  // This reason stands when no source is set; a source that fails puts its own in its place.
  std::string error = "nicht eingebunden";
  const SyncModule* sync = syncSource ? syncSource(error) : nullptr;
  if (!sync) {
    showError(ui, kTextNoSync + utf8ToAnsi(error));
    return;
  }
  // Declared outside the loop, so that a refused entry is shown again for correction; cancelling
  // returns before anything is saved.
  SyncDialog dialog = savedSyncSettings(profile, file.dataName);
  for (;;) {
    if (ui.showDialog(dialog) != kDialogOk) return;
    std::string problem = checkSyncDialog(dialog, *sync);
    if (problem.empty()) break;
    showError(ui, problem);
  }
  // The run does not depend on them: it goes on, the person told that they are not kept.
  if (!saveSyncSettings(profile, file.dataName, dialog)) showError(ui, kTextSyncSettingsNotKept, file.dataName);
  SyncOutcome outcome;
  {
    // The inner block ends the wait cursor before the message box opens.
    WaitCursor wait(ui);
    outcome = sync->run(window, {ansiToUtf8(collectionUrlOf(dialog, *sync)), ansiToUtf8(trimmed(dialog.user)), true,
                                 progress});
  }
  const SyncReport& report = outcome.report;
  std::string text;
  for (const std::string& e : report.errors) text += e + "\n";
  if (report.ran) text += sync->summary(report);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // A run that got partly through shows its errors above the summary, with the exclamation icon.
  const bool ok = report.ran && report.errors.empty();
  ui.messageBox({text, kTextSyncCaption, ok ? MessageIcon::information : MessageIcon::exclamation,
                 MessageButtons::ok});
}

}  // namespace q4
