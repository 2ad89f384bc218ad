/*
 * Holds which commands and popups are enabled and decides what a command id does when it arrives.
 * Window and calendar events change that state through setEnabled() and setPopupEnabled(), which
 * call the change listener only after a real change. dispatch() tests the enabled set first, then
 * looks for an installed handler, and last offers the id to the appointment window's target.
 */
#include "shell/main_window_model.h"

#include "shell/menu_table.h"

namespace q4 {

MainWindowModel::MainWindowModel(Ui& ui) : ui_(ui) {
  for (int id : menuCommandIds()) menuIds_.insert(id);
  enabled_ = {cmd::exitProgram, cmd::about};
  // No appointment window is active at the start: its popups stay closed.
  disabledPopups_ = {kAppointmentsPopup, kRecurrencePopup};

  setHandler(cmd::exitProgram, [this] {
    if (closeRequest_) closeRequest_();
  });
  setHandler(cmd::about, [this] {
    AboutDialog about;
    ui_.showDialog(about);
  });
}

bool MainWindowModel::isEnabled(int id) const { return enabled_.count(id) != 0; }

void MainWindowModel::setEnabled(int id, bool enabled) {
  // An id outside the menu is dropped here, so enabled_ holds menu ids only.
  if (!menuIds_.count(id) || isEnabled(id) == enabled) return;
  if (enabled)
    enabled_.insert(id);
  else
    enabled_.erase(id);
  notify();
}

void MainWindowModel::setEnabled(std::span<const int> group, bool enabled) {
  bool any = false;
  for (int id : group) {
    if (!menuIds_.count(id) || isEnabled(id) == enabled) continue;
    if (enabled)
      enabled_.insert(id);
    else
      enabled_.erase(id);
    any = true;
  }
  // One notification for the whole group, so the listener does not run once per id.
  if (any) notify();
}

bool MainWindowModel::isPopupEnabled(int position) const {
  return disabledPopups_.count(position) == 0;
}

void MainWindowModel::setPopupEnabled(int position, bool enabled) {
  if (isPopupEnabled(position) == enabled) return;
  if (enabled)
    disabledPopups_.erase(position);
  else
    disabledPopups_.insert(position);
  notify();
}

void MainWindowModel::setAppointmentWindowActive(bool active) {
  appointmentWindowActive_ = active;
  setPopupEnabled(kAppointmentsPopup, active);
  setPopupEnabled(kRecurrencePopup, active);
  setEnabled(appointmentCommandsA(), active);
  setEnabled(appointmentCommandsB(), active && calendarsLoaded_);
  // The note commands are only ever switched off here; activation leaves them for the window to
  // enable.
  if (!active) setEnabled(noteCommands(), false);
}

void MainWindowModel::calendarCountChanged(std::size_t count) {
  calendarsLoaded_ = count > 0;
  setEnabled(calendarCommands(), calendarsLoaded_);
  // Without an active window the group stays off; calendarsLoaded_ is remembered and applied at
  // the next activation.
  if (appointmentWindowActive_) setEnabled(appointmentCommandsB(), calendarsLoaded_);
}

void MainWindowModel::setIconsPresent(bool present) {
  if (present == iconsPresent_) return;
  iconsPresent_ = present;
  setEnabled(cmd::windowArrangeIcons, present);
}

void MainWindowModel::setChildWindowsPresent(bool present) {
  static constexpr int kChildCommands[] = {cmd::windowTile, cmd::windowCascade, cmd::windowCloseAll};
  setEnabled(kChildCommands, present);
}

void MainWindowModel::menuOpening() {
  if (!pasteProbe_) return;
  // The second condition lets a paste command that is off come back; the first lets one that is on
  // go off.
  if (isEnabled(cmd::entryPaste) || (appointmentWindowActive_ && calendarsLoaded_))
    setEnabled(cmd::entryPaste, pasteProbe_());
}

void MainWindowModel::setHandler(int id, Handler handler) { handlers_[id] = std::move(handler); }

MainWindowModel::DispatchResult MainWindowModel::dispatch(int id) {
  if (!isEnabled(id)) return DispatchResult::disabled;
  auto it = handlers_.find(id);
  // An empty function counts as no handler, so installing one hands the id back to the appointment
  // window's target.
  if (it == handlers_.end() || !it->second) {
    const MenuItem* item = findMenuItem(id);
    if (item && item->target == CommandTarget::appointmentWindow && appointmentWindow_) {
      // A copy: the window may deactivate itself (and remove the target) while it works.
      auto target = appointmentWindow_;
      if (target(id)) return DispatchResult::done;
    }
    return DispatchResult::unhandled;
  }
  // A copy: the handler may replace itself while it runs.
  Handler handler = it->second;
  handler();
  return DispatchResult::done;
}

bool MainWindowModel::mayClose() {
  // The first refusal ends the loop, so later checks are not asked; with no checks closing is
  // allowed.
  for (auto& check : closeChecks_)
    if (!check()) return false;
  return true;
}

void MainWindowModel::notify() {
  if (changed_) changed_();
}

}  // namespace q4
