// The running JQW's side of a later start's hand-over (shell/instance_handover.h): a handed-over
// file is opened as a single file of the command line would be, and the frame comes to the
// front. Nothing is opened while a modal dialog or message is open: the file waits until the
// person has answered it, so that a hand-over never runs inside a dialog's own loop; the frame
// is raised meanwhile, so that the person sees what is in the way. A few hand-overs may wait at
// a time; more are refused, so that a flood of starts cannot pile up windows.
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "shell/command_line.h"

class QWidget;

namespace q4 {

class SecondStarts : public QObject {
 public:
  using Open = std::function<void(const CommandLine&)>;
  SecondStarts(QWidget& frame, FileContext files, Open open);

  // One message of a later start; true when it is taken (to be opened, or just the frame to the
  // front when it names nothing).
  bool take(const std::vector<std::uint8_t>& message);
  std::size_t waiting() const { return pending_.size(); }

  static constexpr std::size_t kMaxWaiting = 8;

 private:
  void work();
  void toFront();

  QWidget& frame_;
  FileContext files_;
  Open open_;
  std::deque<std::optional<CommandLine>> pending_;  // none: to the front only
  QTimer timer_;
};

}  // namespace q4
