// The help system of the frame on the screen: every frame gets a help desk (through a
// FrameSetupRegistration) that holds the help viewer and the HelpSystem model, enables the help
// menu, filters the frame's commands through help mode and watches the frame's keys and clicks:
//
// - F1 in the client area sends the help request to the child window with the focus (a window
//   that knows its help context shows it), else the index; Shift+F1 starts help mode, shown by
//   the help cursor; F1 on an open menu starts help mode and chooses the highlighted item.
// - In help mode a click on the title bar, its buttons and system menu, or the border of a child
//   window shows the frame parts' contexts 10 to 14, one on the client area's scroll bars 15 (the
//   main window's own frame belongs to the window manager and is not seen); a click in a child
//   window shows the window's context, one on the empty client area the index; Escape beeps and
//   ends help mode.
// - F1 in a dialog presses its "&Hilfe" button; F1 in the help window shows how to use help.
//
// A child view tells its help context by the property kHelpContextProperty of its widget (the
// calendar windows and the occupancy overview are known without it).
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "qt/help_window.h"
#include "shell/help_system.h"

class QMdiSubWindow;
class QMenu;
class QPushButton;

namespace q4 {

class MainFrame;

inline constexpr char kHelpContextProperty[] = "helpContext";

class HelpDesk : public QObject {
  Q_OBJECT
 public:
  explicit HelpDesk(MainFrame& frame);
  ~HelpDesk() override;

  HelpSystem& help() { return help_; }
  QtHelpViewer& viewer() { return viewer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool belongsToFrame(const QObject* object) const;
  bool keyPress(QObject* watched, QKeyEvent* event);
  bool mousePress(QObject* watched, const QPoint& globalPos);
  bool menuF1(QMenu* menu);
  void modeChanged(bool on);

  MainFrame& frame_;
  QtHelpViewer viewer_;
  HelpSystem help_;
  bool cursorSet_ = false;
  bool swallowRelease_ = false;
};

HelpDesk* helpDeskOf(MainFrame& frame);

// The help context of a child window's widget (or of the child window a widget lies in).
std::optional<int> helpContextOfWidget(const QWidget* widget);
// The frame part of a child window's frame at a position in its own coordinates.
NonClientPart subWindowPartAt(const QMdiSubWindow* sub, const QPoint& pos);

// Shows a help context in the help viewer of the newest frame; a beep when there is none.
void showHelpContext(int context);
// The help context of a dialog by its id (the id of the command that opens it, where it has
// one); 0 when it has none.
int dialogHelpContext(int dialogId);
// Its part for the appointment dialogs (their headers do not mix with the calendar ones').
int appointmentDialogHelpContext(int dialogId);
// The "&Hilfe" button (998) of a dialog: shows `context`.
QPushButton* makeHelpButton(QWidget* parent, int context);
// The same for the dialog whose view is running (see currentDialogId()).
QPushButton* makeDialogHelpButton(QWidget* parent);

}  // namespace q4
