// The log-in reminder: an XDG autostart entry that starts JQW with one configuration file, so
// that the day's appointments are shown when the person logs in. There is one such entry; the
// configuration dialog switches it on for the file it edits, or off.
#pragma once

#include <string>

#include "platform/file_path.h"

namespace q4 {

inline constexpr const char* kAutostartEntryName = "q4-anmeldung.desktop";
inline constexpr const char* kAutostartWriteFailed = "Der Autostart-Eintrag %s kann nicht geschrieben werden.";
inline constexpr const char* kAutostartRemoveFailed = "Der Autostart-Eintrag %s kann nicht entfernt werden.";

// $XDG_CONFIG_HOME/autostart/q4-anmeldung.desktop, else ~/.config/autostart/....
FilePath autostartEntryPath();

// The text of the entry (UTF-8, the names as the system spells them) that starts `program`
// with `configFile` (both absolute), the arguments quoted as the desktop entry format wants them.
std::string autostartEntryText(const FilePath& program, const FilePath& configFile);

// Whether the entry at `entryPath` starts `program` with `configFile`.
bool autostartStarts(const FilePath& entryPath, const FilePath& program, const FilePath& configFile);

// Writes the entry for `configFile` (replacing one for another file), or removes it when `on`
// is false and it starts that file; an entry for another file is left alone then. False when
// the folder or the file could not be written or removed.
bool setAutostart(const FilePath& entryPath, bool on, const FilePath& program, const FilePath& configFile);

}  // namespace q4
