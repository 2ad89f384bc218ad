// One appointment held in memory by an appointment list: its record number in the file
// (0 = not stored yet), a copy of the record, the write-back state and the owning file.
// `saveEntry` writes an entry back according to its state.
#pragma once

#include <cstdint>

#include "appointments/appointment_record.h"

namespace q4 {

class AppointmentFile;

// Write-back states of an entry.
constexpr std::uint8_t kEntryUnchanged = 0;
constexpr std::uint8_t kEntryChanged = 1;  // the key may have changed
constexpr std::uint8_t kEntryDeleted = 4;

struct ListEntry {
  std::int32_t recordNumber = 0;
  AppointmentRecord record;
  std::uint8_t state = kEntryUnchanged;
  AppointmentFile* file = nullptr;
};

}  // namespace q4
