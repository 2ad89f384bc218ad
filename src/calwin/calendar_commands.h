// The "&Kalender" menu of the main window as a model: it installs the handlers of the calendar
// commands on the MainWindowModel, keeps their enabling in step with the CalendarList, opens
// the three kinds of calendar window for a chosen definition and runs the definition dialogs.
// The list commands themselves (load, remove, new, save, save as, save all) live with the
// calendar list; this class hands them the windows' part (closing the windows of a removed
// definition, new captions after a rename).
#pragma once

#include <memory>
#include <string>

#include "calendar/calendar_definition_commands.h"
#include "calendar/calendar_list.h"
#include "calwin/calendar_window.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "shell/main_window_model.h"

namespace q4 {

class CalendarCommands {
 public:
  CalendarCommands(MainWindowModel& frame, FileSystem& fs, Clock& clock, CalendarList& list,
                   CalendarWindowList& windows);
  ~CalendarCommands();
  CalendarCommands(const CalendarCommands&) = delete;
  CalendarCommands& operator=(const CalendarCommands&) = delete;

  // 121, 122, 124: "Kein Kalendarium geladen!" with an empty list; otherwise chooseCalendar
  // and a window of that kind for it (none when the choice was cancelled).
  CalendarWindow* openCalendarWindow(CalendarWindowKind kind);
  // 126..129 on a chosen definition; nothing happens with an empty list.
  bool editDefinition(int command);

  // The default definition V_Kal.VR3 (in the data directories, else along the search path),
  // loaded and added; false after the loader's message when it could not be loaded.
  bool loadDefaultDefinition();
  // A definition by name, prepared, loaded and added; none after a message.
  CalendarDefinition* loadByName(const FilePath& name);

  CalendarCommandContext& context() { return context_; }

 private:
  void install();

  MainWindowModel& frame_;
  CalendarList& list_;
  CalendarWindowList& windows_;
  CalendarCommandContext context_;
  // The frame's close check may outlive this object; it asks here first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Where the default definition is: in the first data directory that holds it (the user's,
// the program's own folder, share/q4), else found by searchFile; empty if nowhere.
FilePath locateDefaultDefinition(const FileContext& ctx);

}  // namespace q4
