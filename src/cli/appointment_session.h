// What the q4 commands on appointment files share: the file system, the non-interactive Ui,
// the record layer, the event bus and the appointment store of one run, and the opening of
// the file named on the command line (which must exist; --passwort answers the password).
#pragma once

#include <memory>
#include <string>

#include "appointments/appointment_file.h"
#include "cli/cli.h"
#include "cli/cli_ui.h"
#include "platform/posix_file_system.h"

namespace q4::cli {

struct AppointmentSession {
  AppointmentSession(CliIo& io, const CliArgs& args);
  ~AppointmentSession();

  // Opens (or, with `create`, creates) the file and its operating-system files; false after a
  // message on standard error.
  bool open(const FilePath& name, bool create = false);
  // For the commands that change the file: exclusive access for the whole run, and a file that
  // JQW shows is refused.
  void writeMode();

  // After a file was not opened: says so when it is protected and no password was given.
  void reportMissingPassword(const FilePath& name);

  CliIo& io;
  PosixFileSystem fs;
  CliUi ui;
  std::unique_ptr<Storage> storage;
  EventBus events;
  std::unique_ptr<AppointmentStore> store;
  AppointmentFile* file = nullptr;
};

}  // namespace q4::cli
