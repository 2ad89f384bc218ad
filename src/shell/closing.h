// The closing of the main window: pending changes of appointment files and calendar
// definitions offered for saving, the exit dialog with its check box "Anordnung der Fenster
// speichern", the desktop saved when wanted, the profile entry "SaveDeskTop" written, and
// finally every child window asked whether it may close. Any refusal stops the sequence;
// nothing after the refusing step happens, so that a cancelled closing leaves the desktop
// file and the profile as they were.
//
// The steps that touch appointment files, calendars, the desktop file and the windows belong
// to their owners and come in as functions; this file holds the order, the dialog and the
// profile entries.
#pragma once

#include <functional>
#include <string>

#include "platform/profile.h"
#include "platform/ui.h"

namespace q4 {

inline constexpr char kProfileSection[] = "Q4";
inline constexpr char kProfileAskOnExit[] = "FrageFensterSpeichern";
// Read at start-up whether to restore (missing counts as 0), written at closing.
inline constexpr char kProfileRestoreDesktop[] = "SaveDeskTop";
// The same entry read for the pre-set of the exit dialog's check box (missing counts as 1).
inline constexpr char kProfileSaveDesktopPreset[] = "SaveDesktop";

// Dialog 118 "Q4 beenden": the program icon, a line of text, check box 101 and the buttons
// "O&k" and "&Abbruch".
struct ExitDialog : DialogData {
  static constexpr int kId = 118;
  static constexpr int kSaveDesktopBox = 101;
  int dialogId() const override { return kId; }
  std::string caption = "Q4 beenden";
  std::string text = "Hiermit beenden Sie Ihre Q4-Sitzung";
  std::string checkBoxText = "Anordnung der Fenster speichern";
  bool saveDesktop = false;  // check box 101
};

struct ClosingSteps {
  // Each answers false when the person cancelled (the closing is refused).
  std::function<bool()> offerAppointmentFiles;
  std::function<bool()> offerCalendars;
  // Writes the desktop file (its failure is reported there and does not stop the closing).
  std::function<void()> saveDesktop;
  // Carries out what the earlier steps only decided (changes to be dropped) once the closing
  // is certain up to the windows' own say; may be empty.
  std::function<void()> commit;
  std::function<bool()> closeChildren;
};

// Runs the closing; true when the main window may close. `saveDesktopFlag` is the frame's
// save-desktop flag: the pre-set of the check box and, after "O&k", its result. With
// `autoStore` (the run setting desktopAutoStore of a start-up configuration file) the desktop
// is saved without the exit dialog, as that setting promises; the windows are still asked.
bool runClosing(Ui& ui, Profile& profile, bool& saveDesktopFlag, const ClosingSteps& steps,
                bool autoStore = false);

// The start-up's two readings of the same profile entry: whether to restore the desktop
// ("SaveDeskTop" a number other than 0, missing 0) and the save-desktop flag's pre-set
// ("SaveDesktop" equal to 1, missing 1).
bool desktopRestoreWanted(Profile& profile);
bool saveDesktopPreset(Profile& profile);

}  // namespace q4
