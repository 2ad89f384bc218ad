// The behaviour of the frame window without its pixels: which menu commands and popups are
// enabled, and what each command does. The Qt frame shows this state and forwards every
// triggered command id to dispatch().
//
// This is the scaffolding of the frame: for now only "&Beenden" and "&Info über Q4" do
// something and every other command is disabled. The features that follow install their
// handlers with setHandler() and switch their commands and groups on with setEnabled().
#pragma once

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

  // Installs what a command does, replacing an earlier handler. Enabling is separate, so
  // that a feature can keep its command disabled until its window is there.
  void setHandler(int id, Handler handler);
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

  Ui& ui() { return ui_; }

 private:
  void notify();

  Ui& ui_;
  std::set<int> menuIds_;
  std::set<int> enabled_;
  std::set<int> disabledPopups_;
  std::map<int, Handler> handlers_;
  std::function<void()> changed_;
  std::function<void()> closeRequest_;
  std::vector<std::function<bool()>> closeChecks_;
};

}  // namespace q4
