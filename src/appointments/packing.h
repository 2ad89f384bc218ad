// "&Packen": rewrites an appointment file without its deleted records (renumbering the live
// ones from 1 in their old order), rebuilds the index, tells every window, and offers to delete
// the note files that no appointment uses any more.
#pragma once

#include "appointments/appointment_file.h"

namespace q4 {

// False when nothing was packed (no deleted records, or an error the person gave up on).
bool packAppointmentFile(AppointmentFile& file);

}  // namespace q4
