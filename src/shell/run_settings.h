// The settings the whole run reads, taken from a start-up configuration file: advance notice,
// automatic transfer (only while the start-up file is processed), the hint at past
// appointments and storing the desktop at the end; and the name of the loaded printer
// settings. One object per run, held by the program's session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/configuration.h"

namespace q4 {

struct RunSettings {
  std::int16_t advanceDays = 0;
  bool autoTransfer = false;
  // On without a configuration file; a configuration file without the key switches it off,
  // because a fresh Configuration has it off.
  bool askPast = true;
  bool desktopAutoStore = false;
  std::optional<FilePath> printerSettingsName;

  // After a configuration file was read successfully: all four values come from it, whether
  // its keys were present or not.
  void takeFrom(const Configuration& config) {
    advanceDays = config.advanceDays;
    autoTransfer = config.autoTransfer;
    askPast = config.askPast;
    desktopAutoStore = config.desktopAutoStore;
  }
};

}  // namespace q4
