// "&Packen": rewrites an appointment file without its deleted records (renumbering the live
// ones from 1 in their old order), rebuilds the index, tells every window, and offers to delete
// the note files that no appointment uses any more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appointments/appointment_file.h"

namespace q4 {

// The note directory of an appointment file: its directory plus its base name, with '/'.
std::string noteDirectoryOf(const std::string& dataName);
// Note 42 is "00000042.NTZ" in the note directory.
std::string noteFileNameOf(const std::string& noteDirectory, std::int32_t number);

// False when nothing was packed (no deleted records, or an error the person gave up on).
bool packAppointmentFile(AppointmentFile& file);

// Deletes every note file of the directory whose number is not in `used`.
void deleteUnusedNoteFiles(const FileContext& ctx, const std::string& noteDirectory,
                           const std::vector<std::int32_t>& used);

}  // namespace q4
