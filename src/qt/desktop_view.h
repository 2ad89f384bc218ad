// The desktop of a frame: saving the loaded calendars, the frame and every child window into
// the desktop file and bringing them back at the next start, and the frame's closing sequence
// (changed files and calendars offered for saving, the exit dialog, the desktop, the child
// windows). Every frame gets a DesktopDesk through a frame set-up; it also answers
// "&Alle speichern" (139) and "&Symbole anordnen" (24335), keeps the frame's show state and
// shows a frame restored minimized as minimized at its first activation.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "shell/desktop_file.h"

class QMdiSubWindow;

namespace q4 {

class MainFrame;
class Profile;
struct RunSettings;

// The profile the closing reads and writes ("FrageFensterSpeichern", "SaveDeskTop") and the
// calendar windows' restore reads ("DatumMerken"). Handing it in also hands the frame's
// closing to the closing sequence; until then the frame closes by its close checks alone (so
// that frames of tests close without the exit dialog).
// With `settings`, a run setting desktopAutoStore that is on saves the desktop at closing
// without the exit dialog.
void setDesktopProfile(MainFrame& frame, Profile& profile, const RunSettings* settings = nullptr);
Profile& desktopProfileOf(MainFrame& frame);

// Writes the desktop of the frame to `path` (a failure is reported as an I/O error naming the
// file); the previous file stays when the writing fails. Calendars and windows whose file was
// never written are left out.
bool saveDesktop(MainFrame& frame, const FilePath& path);
inline void saveDesktop(MainFrame& frame) { saveDesktop(frame, desktopFilePath()); }

// Brings back the desktop of `path` into a fresh frame (no calendars, no child windows): the
// calendar list, the frame's position, size and show state (the frame model's showState(),
// 2 for a frame to be maximized at set-up; the restored flag is set), every child window
// whose file or calendar can be found, and printerSettingsName into `settings`. A calendar or
// file that is gone is named and left out with its windows. False after the message when the
// file is damaged: the frame then stays fresh, without calendars.
bool restoreDesktop(MainFrame& frame, const FilePath& path, RunSettings& settings);
inline bool restoreDesktop(MainFrame& frame, RunSettings& settings) {
  return restoreDesktop(frame, desktopFilePath(), settings);
}

// The child windows of the frame as object records, in creation order, and back: each record
// becomes a window of its kind (records of unknown kinds and windows whose file or calendar is
// gone are skipped). Answers how many windows came back.
std::vector<ObjectRecord> childWindowRecords(MainFrame& frame);
int restoreChildWindows(MainFrame& frame, const std::vector<ObjectRecord>& records);

}  // namespace q4
