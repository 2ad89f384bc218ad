// A later start's hand-over in the running program; see second_start.h.
#include "qt/second_start.h"

#include <QApplication>
#include <QWidget>

#include "shell/instance_handover.h"

namespace q4 {

namespace {
// How often a waiting hand-over looks whether the dialog in its way has gone.
constexpr int kRetryMs = 200;
}  // namespace

SecondStarts::SecondStarts(QWidget& frame, FileContext files, Open open)
    : QObject(&frame), frame_(frame), files_(files), open_(std::move(open)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { work(); });
}

bool SecondStarts::take(const std::vector<std::uint8_t>& message) {
  const HandOverMessage m = readHandOver(message);
  if (m.read != HandOverRead::complete || pending_.size() >= kMaxWaiting) return false;
  if (m.fileName.empty()) {
    pending_.emplace_back(std::nullopt);
  } else {
    std::optional<CommandLine> commandLine = acceptHandOver(files_, m.fileName);
    if (!commandLine) return false;
    pending_.emplace_back(std::move(commandLine));
  }
  // Out of the socket's signal: the opening may ask questions of its own.
  timer_.start(0);
  return true;
}

void SecondStarts::work() {
  toFront();
  while (!pending_.empty()) {
    if (QApplication::activeModalWidget()) {
      timer_.start(kRetryMs);
      return;
    }
    const std::optional<CommandLine> next = std::move(pending_.front());
    pending_.pop_front();
    if (next) open_(*next);
  }
  toFront();
}

void SecondStarts::toFront() {
  if (frame_.isMinimized()) frame_.showNormal();
  frame_.raise();
  frame_.activateWindow();
  // Where the window manager keeps the focus where it is, the task bar at least says so.
  QApplication::alert(&frame_);
}

}  // namespace q4
