// The behaviour of the frame window without its pixels: which menu commands and popups are
// enabled, and what each command does. The Qt frame shows this state and forwards every
// triggered command id to dispatch().
//
// This is the scaffolding of the frame: for now only "&Beenden" and "&Info über Q4" do
// something and every other command is disabled. The features that follow install their
// handlers with setHandler() and switch their commands and groups on with setEnabled().
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace q4 {

// The about box: a caption, the program icon, one centred line and "O&k". It has no resource
// number of its own; the id only has to differ from every other dialog's.
struct AboutDialog : DialogData {
  static constexpr int kId = 9001;
  int dialogId() const override { return kId; }
  std::string caption = "Info \xfc" "ber Q4";
  std::string text = "Q4 f\xfc" "r Windows Version 2.10";
};

// The frame's title and the default caption of message boxes.
inline const std::string kProgramTitle = "Q4 f\xfc" "r Windows";

class MainWindowModel {
 public:
  using Handler = std::function<void()>;
  enum class DispatchResult { done, disabled, unhandled };

  explicit MainWindowModel(Ui& ui);
  MainWindowModel(const MainWindowModel&) = delete;
  MainWindowModel& operator=(const MainWindowModel&) = delete;

  // Commands without a menu item are never enabled; setting them changes nothing.
  bool isEnabled(int id) const;
  void setEnabled(int id, bool enabled);
  void setEnabled(std::span<const int> group, bool enabled);
  // Popups of the menu bar by position (kAppointmentsPopup, kRecurrencePopup ...).
  bool isPopupEnabled(int position) const;
  void setPopupEnabled(int position, bool enabled);

  // The switches other windows pull. An appointment window that becomes active opens the
  // popups "&Termine" and "&Wiedervorlage" and appointmentCommandsA, and appointmentCommandsB
  // when a calendar is loaded; it refines single commands itself afterwards. Deactivated, all
  // of that and the note commands are off again.
  void setAppointmentWindowActive(bool active);
  // The calendar list gained or lost a calendar: calendarCommands (and, while an appointment
  // window is active, appointmentCommandsB) are on exactly when it holds one.
  void calendarCountChanged(std::size_t count);
  // Minimized child windows appeared or the last one was restored: "&Symbole anordnen"
  // follows, and only a change of state changes it.
  void setIconsPresent(bool present);
  // The frame holds child windows (or no longer does): "&Nebeneinander", "&Überlappend" and
  // "&Alle schließen" are on exactly while there is one.
  void setChildWindowsPresent(bool present);

  // A popup of the menu bar is about to open: "&Einfügen" goes off when the clipboard holds
  // nothing that could be pasted (asked through the probe the appointment windows install).
  // It comes on again here too when something was copied meanwhile, as long as its group is
  // on (an appointment window is active and a calendar loaded): otherwise it would stay grey
  // over a full clipboard until the list lost and regained the focus.
  void menuOpening();
  void setPasteProbe(std::function<bool()> probe) { pasteProbe_ = std::move(probe); }

  // Installs what a command does, replacing an earlier handler. Enabling is separate, so
  // that a feature can keep its command disabled until its window is there.
  void setHandler(int id, Handler handler);
  // Where the commands go that the menu table marks as answered by the appointment window:
  // the active appointment window installs this (answering whether it handled the id) and
  // removes it again with an empty function. A handler installed for the id itself wins.
  void setAppointmentWindowTarget(std::function<bool(int id)> target) {
    appointmentWindow_ = std::move(target);
  }
  // Carries out an enabled command. Disabled ids are refused, as the menu would have done;
  // accelerators of disabled commands arrive here too.
  DispatchResult dispatch(int id);

  // The view listens here to update its actions whenever enabling changes.
  void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }
  // "&Beenden" closes the frame the way its own close button does; the view provides that.
  void setCloseRequest(std::function<void()> request) { closeRequest_ = std::move(request); }
  // Checks asked in order of registration before the frame may close; one refusal is enough.
  void addCloseCheck(std::function<bool()> check) { closeChecks_.push_back(std::move(check)); }
  bool mayClose();

  // The closing sequence of the frame (offering changes, the exit dialog, the desktop, the
  // child windows); the desktop installs it. Without one, closing asks the close checks.
  void setClosingSequence(std::function<bool()> closing) { closing_ = std::move(closing); }
  // What the frame's close event asks.
  bool mayCloseFrame() { return closing_ ? closing_() : mayClose(); }

  // The frame's share of the desktop: the save-desktop flag (pre-set of the exit dialog's
  // check box), the show state of the last size event (0 normal, 1 minimized, 2 maximized)
  // and the restored flag (read from the desktop, not yet activated).
  bool saveDesktopFlag() const { return saveDesktop_; }
  void setSaveDesktopFlag(bool on) { saveDesktop_ = on; }
  int showState() const { return showState_; }
  // Size events that report other windows being maximized or restored are not passed here.
  void recordShowState(int state) {
    if (state >= 0 && state <= 2) showState_ = state;
  }
  bool isRestored() const { return restored_; }
  void setRestored(bool on) { restored_ = on; }
  // The first activation after a restore: true when the frame is now to be shown minimized.
  // The restored flag is cleared either way.
  bool takeRestoredActivation() {
    const bool minimize = restored_ && showState_ == 1;
    restored_ = false;
    return minimize;
  }

  Ui& ui() { return ui_; }

 private:
  void notify();

  Ui& ui_;
  bool appointmentWindowActive_ = false;
  bool calendarsLoaded_ = false;
  bool iconsPresent_ = false;
  std::set<int> menuIds_;
  std::set<int> enabled_;
  std::set<int> disabledPopups_;
  std::map<int, Handler> handlers_;
  std::function<bool(int)> appointmentWindow_;
  std::function<void()> changed_;
  std::function<void()> closeRequest_;
  std::function<bool()> pasteProbe_;
  std::vector<std::function<bool()>> closeChecks_;
  std::function<bool()> closing_;
  bool saveDesktop_ = true;
  int showState_ = 0;
  bool restored_ = false;
};

}  // namespace q4
