// The calendar part of the frame: every frame gets the calendar list, the list of calendar
// windows and the calendar menu commands (set up through a FrameSetupRegistration), and each
// calendar window the model list opens becomes an MDI child of the frame.
#pragma once

#include <QObject>
#include <memory>

#include "calendar/calendar_list.h"
#include "calwin/calendar_commands.h"
#include "calwin/calendar_window.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"

namespace q4 {

class MainFrame;

// What the frame holds for the calendars; a child object of the frame.
class CalendarDesk : public QObject {
  Q_OBJECT

 public:
  explicit CalendarDesk(MainFrame& frame);
  ~CalendarDesk() override;

  CalendarList& calendars() { return calendars_; }
  CalendarWindowList& windows() { return windows_; }
  CalendarCommands& commands() { return *commands_; }

 private:
  MainFrame& frame_;
  PosixFileSystem fs_;
  SystemClock clock_;
  CalendarList calendars_;
  CalendarWindowList windows_;
  std::unique_ptr<CalendarCommands> commands_;
};

// The desk of a frame (every frame built with the calendar set-up has one).
CalendarDesk* calendarDeskOf(MainFrame& frame);

// The start of a fresh frame: the default definition V_Kal.VR3 is loaded and added.
bool loadDefaultCalendar(MainFrame& frame);

}  // namespace q4
