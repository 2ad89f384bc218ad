// The help system of the frame without its pixels: the help menu, F1 and the Shift+F1 help
// mode, and what a command, a click or a key means while help mode is on. The frame's view
// turns what the person does into these calls and keeps the help cursor in step with
// helpMode(); every answer goes to the HelpViewer or is a beep.
//
// HelpAwareWindow is the part of a child window that knows its help context: F1 and the help
// request of the frame show that context, a click in help mode does too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/help_viewer.h"
#include "platform/ui.h"

namespace q4 {

class MainWindowModel;

// Where the help set lives: the index page help/index.html of a data directory. The topics are
// the files beside it.
FilePath helpFilePath(const FilePath& dataDirectory);
// The first data directory's that exists; else the one beside the program, which the viewer
// then reports as missing.
FilePath helpFilePath();

// The parts of a window's frame a mouse button can hit outside the client area.
enum class NonClientPart { caption, minimizeButton, maximizeButton, systemMenu, border, scrollBar, other };

// The help context of a frame part: caption 10, minimize 11, maximize 12, system menu 13,
// border or corner 14, scroll bar 15; 0 for a part without one.
std::int32_t helpContextOf(NonClientPart part);

// What a window answers to the frame's help request when it has shown its own help.
constexpr int kHelpRequestAnswered = -12;

// Help contexts that are not menu command ids.
constexpr std::int32_t kHelpCommandsContext = 901;  // the help menu itself

class HelpSystem {
 public:
  HelpSystem(HelpViewer& viewer, Ui& ui) : viewer_(viewer), ui_(ui) {}
  HelpSystem(const HelpSystem&) = delete;
  HelpSystem& operator=(const HelpSystem&) = delete;

  bool helpMode() const { return helpMode_; }
  void setHelpMode(bool on);
  // Told every time helpMode changes: the view sets the help cursor or restores the normal one.
  void setModeListener(std::function<void(bool on)> listener) { modeListener_ = std::move(listener); }

  // Installs and enables the help menu's commands 900, 901 and 910 to 913 on the frame.
  void installCommands(MainWindowModel& frame);
  // What those commands do outside help mode.
  void helpCommand(int id);

  // A command arriving at the frame. In help mode it is not carried out: help mode goes off
  // and the command's help is shown (or a beep for ids below 101); the answer is true. Outside
  // help mode the answer is false and the frame carries the command out.
  bool interceptCommand(int id);

  // F1 while the frame's client area has the focus. `sendHelpRequest` sends the help request
  // to the window with the focus and answers its reply; unless that is kHelpRequestAnswered
  // the index is shown.
  void clientF1(const std::function<int()>& sendHelpRequest);
  // Shift+F1 in the client area, or F1 on an open menu (whose highlighted item the view then
  // chooses, so that its command arrives in help mode): help mode goes on.
  void enterHelpMode() { setHelpMode(true); }
  // A mouse button on a frame part outside the client area. In help mode a part with a help
  // context switches help mode off, shows that context and answers true (the view drops the
  // click); other parts and clicks outside help mode answer false and get their own handling.
  bool nonClientButton(NonClientPart part);
  // A mouse click in the empty client area: in help mode, help mode off and the index; true
  // when the click was taken.
  bool clientClick();
  // Escape in the client area always beeps, and ends help mode.
  void clientEscape();

  void showContext(std::int32_t context) { viewer_.showContext(context); }
  // The frame goes away: the viewer is told to quit.
  void frameDestroyed() { viewer_.quit(); }

 private:
  HelpViewer& viewer_;
  Ui& ui_;
  bool helpMode_ = false;
  std::function<void(bool)> modeListener_;
};

class HelpAwareWindow {
 public:
  HelpAwareWindow(HelpSystem& help, std::int32_t helpContext) : help_(help), helpContext_(helpContext) {}

  std::int32_t helpContext() const { return helpContext_; }

  // F1 in the window.
  void f1() { help_.showContext(helpContext_); }
  // The frame's help request: the window shows its context and says so.
  int helpRequest() {
    help_.showContext(helpContext_);
    return kHelpRequestAnswered;
  }
  // A mouse click in the window: in help mode help mode goes off and the context is shown;
  // true when the click was taken.
  bool click();
  // A button on the window's own frame parts counts as one on the main window's.
  bool nonClientButton(NonClientPart part) { return help_.nonClientButton(part); }
  // Escape in help mode goes to the client area of the frame; true when it was taken.
  bool escape();

 private:
  HelpSystem& help_;
  std::int32_t helpContext_;
};

}  // namespace q4
