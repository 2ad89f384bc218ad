// The closing of the main window; see closing.h.
#include "shell/closing.h"

namespace q4 {

bool runClosing(Ui& ui, Profile& profile, bool& saveDesktopFlag, const ClosingSteps& steps, bool autoStore) {
  if (steps.offerAppointmentFiles && !steps.offerAppointmentFiles()) return false;
  if (steps.offerCalendars && !steps.offerCalendars()) return false;
  if (autoStore) {
    saveDesktopFlag = true;
  } else if (profile.readInt(kProfileSection, kProfileAskOnExit, 1) == 1) {
    ExitDialog dialog;
    dialog.saveDesktop = saveDesktopFlag;
    if (ui.showDialog(dialog) != kDialogOk) return false;
    saveDesktopFlag = dialog.saveDesktop;
  }
  // The answers first, so that the desktop names the files as they are left: a new file answered
  // "Nein" is gone, one answered "Ja" has its name.
  if (steps.commit) steps.commit();
  if (saveDesktopFlag && steps.saveDesktop) steps.saveDesktop();
  profile.writeString(kProfileSection, kProfileRestoreDesktop, saveDesktopFlag ? "1" : "0");
  return !steps.closeChildren || steps.closeChildren();
}

bool desktopRestoreWanted(Profile& profile) {
  return profile.readInt(kProfileSection, kProfileRestoreDesktop, 0) != 0;
}

bool saveDesktopPreset(Profile& profile) {
  return profile.readInt(kProfileSection, kProfileSaveDesktopPreset, 1) == 1;
}

}  // namespace q4
