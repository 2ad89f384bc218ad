// The command "Datei → Abgleichen..." of an appointment window: the dialog of the server
// address, the user and the calendar collection (kept per appointment file in q4.ini, section
// "Abgleich"), the password (from the Secret Service, else asked without echo, else none and
// ~/.netrc), the run with its progress, and the summary in a message box. It runs the same
// sync as q4 abgleich, reached through its table (sync_call.h), so that a program can load it
// only when the command runs.
#pragma once

#include <string>

#include "appointments/exchange.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "sync/sync_run.h"

namespace q4 {

inline constexpr char kTextSyncCaption[] = "Abgleichen";
inline constexpr char kTextSyncNoServer[] = "Bitte die Adresse des Servers eingeben (https://...)!";
inline constexpr char kTextSyncNoCollection[] = "Bitte den Kalender auf dem Server eingeben!";
inline constexpr char kTextSyncPassword[] = "Kennwort f\xFCr %s auf %s:";
inline constexpr char kProfileSyncSection[] = "Abgleich";
inline constexpr char kTextSyncSettingsNotKept[] =
    "%s\n\nDer Name dieser Datei enth\xE4lt Zeichen au\xDF" "erhalb des Windows-Zeichensatzes: die Angaben des "
    "Abgleichs werden f\xFCr sie nicht gespeichert.";
inline constexpr char kTextNoSync[] = "Abgleich nicht m\xF6glich: ";

// The sync dialog: the server ("https://dav.example.org"), the user, and the collection, as a
// path on the server ("/anna/privat/") or a whole address.
struct SyncDialog : DialogData {
  static constexpr int kId = 190;
  std::string server;
  std::string user;
  std::string collection;
  int dialogId() const override { return kId; }
};

struct SyncModule;

// The first failing field's message (server, collection, then the address they make), or
// empty when the dialog can be confirmed.
std::string checkSyncDialog(const SyncDialog& dialog, const SyncModule& sync);
// The collection's address: the collection when it is a whole address, else joined to the
// server.
std::string collectionUrlOf(const SyncDialog& dialog, const SyncModule& sync);

// The settings kept for the file, and keeping them. q4.ini holds its texts in Windows-1252: a
// file whose name has no form there has no settings kept, and saving them answers false.
SyncDialog savedSyncSettings(Profile& profile, const FilePath& dataName);
bool saveSyncSettings(Profile& profile, const FilePath& dataName, const SyncDialog& dialog);

// The whole command for the window's file; `progress` shows the counts (may be empty).
void synchronizeFile(ExchangeWindow& window, Profile& profile, const SyncProgressFn& progress);

// Where the command finds the sync: the table, or null with the reason (in UTF-8) in `error`.
// Set once as the program starts; none set, the command says the sync is not there.
using SyncSource = const SyncModule* (*)(std::string& error);
void setSyncSource(SyncSource source);
// The sync from its module (q4sync.so), for a program that does not link it; a program that
// does sets linkedSync (sync_call.h).
const SyncModule* syncFromModule(std::string& error);

}  // namespace q4
