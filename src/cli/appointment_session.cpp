#include "cli/appointment_session.h"

#include "storage/io_error.h"

namespace q4::cli {

AppointmentSession::AppointmentSession(CliIo& io, const CliArgs& args)
    : io(io), ui(io, args), storage(initStorage(fs, &ui)) {
  store = std::make_unique<AppointmentStore>(fs, ui, *storage, events);
  // q4 never asks the closing question, so it needs no safety copies, and takes nothing back,
  // so it keeps no undo log; it only reads unless a writing command says otherwise (writeMode).
  store->safetyCopies = false;
  store->keepsUndo = false;
  store->access = AccessMode::read;
}

void AppointmentSession::writeMode() { store->access = AccessMode::write; }

AppointmentSession::~AppointmentSession() {
  if (file) releaseAppointmentFile(file);
  store.reset();
}

bool AppointmentSession::open(const FilePath& name, bool create) {
  FilePath dataName, indexName;
  appointmentFileNames(store->files(), name, dataName, indexName);
  if (dataName.empty()) return false;
  if (!create && !fs.exists(dataName)) {
    printError(io, "%s: " + ioErrorText(2), dataName);
    return false;
  }
  file = openAppointmentFile(*store, dataName, false);
  if (file && ensureOpen(*file)) return true;
  reportMissingPassword(dataName);
  return false;
}

void AppointmentSession::reportMissingPassword(const FilePath& name) {
  if (ui.passwordMissing()) printError(io, "%s ist durch ein Passwort gesch\xFCtzt: --passwort oder -i angeben", name);
}

}  // namespace q4::cli
