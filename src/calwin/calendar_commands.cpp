// The calendar commands of the main menu; see calendar_commands.h.
#include "calwin/calendar_commands.h"

#include "calendar/calendar_dialogs.h"
#include "calwin/definition_dialogs.h"
#include "platform/dos_path.h"
#include "platform/text_format.h"
#include "shell/menu_table.h"
#include "shell/program_directory.h"

namespace q4 {

namespace {

// Connects the calendar menu with the definition dialogs, the list of definitions and the calendar
// windows. The constructor fills the context shared by the list commands and then installs
// handlers that capture this object; the destructor takes them out again, so each command given a
// handler in install() must also stand in kOwnCommands. Opening a window or editing a definition
// goes through chooseCalendar first, and a cancelled choice ends the command. Loading by name
// prepares the name, loads the definition and hands it to the list, and the default definition
// takes the same path once it has been located.
constexpr int kOwnCommands[] = {
    cmd::calendarLoad,     cmd::calendarRemove,   cmd::calendarChoose,       cmd::calendarShow,
    cmd::calendarInfo,     cmd::calendarCalculations, cmd::calendarNew,      cmd::calendarWeekdays,
    cmd::calendarMonths,   cmd::calendarWeekend,  cmd::calendarHolidays,     cmd::calendarSave,
    cmd::calendarSaveAs,   cmd::calendarSaveAll};

}  // namespace

FilePath locateDefaultDefinition(const FileContext& ctx) {
  const FilePath name = FilePath::fromNative(kDefaultDefinitionName);
  FilePath shipped = findDataFile(ctx.fs, name);
  if (!shipped.empty()) return shipped;
  return searchFile(ctx, name);
}

CalendarCommands::CalendarCommands(MainWindowModel& frame, FileSystem& fs, Clock& clock,
                                   CalendarList& list, CalendarWindowList& windows)
    : frame_(frame),
      list_(list),
      windows_(windows),
      context_{FileContext{fs, frame.ui()}, clock, list, {}, {}} {
  // Windows hold a plain reference to their definition, so the command that removes one needs this
  // hook to close them before the definition goes away.
  context_.closeWindows = [this](const CalendarDefinition& d) { windows_.closeWindowsOf(d); };
  context_.renamed = [this](const CalendarDefinition& d) { windows_.broadcastRenamed(d); };
  install();
}

// The handlers and hooks capture this, so they are replaced by empty ones here. The close check
// stays registered with the frame; it shares the flag behind alive_ and finds it false from now
// on.
CalendarCommands::~CalendarCommands() {
  *alive_ = false;
  for (int id : kOwnCommands) frame_.setHandler(id, {});
  list_.onCommandsChanged = nullptr;
  windows_.onIconsPresent = nullptr;
}

void CalendarCommands::install() {
  frame_.setHandler(cmd::calendarLoad, [this] { loadCalendarCommand(context_); });
  frame_.setHandler(cmd::calendarRemove, [this] { removeCalendarCommand(context_); });
  frame_.setHandler(cmd::calendarChoose, [this] { chooseMainAndSecondary(frame_.ui(), list_); });
  frame_.setHandler(cmd::calendarShow, [this] { openCalendarWindow(CalendarWindowKind::month); });
  frame_.setHandler(cmd::calendarInfo, [this] { openCalendarWindow(CalendarWindowKind::info); });
  frame_.setHandler(cmd::calendarCalculations,
                    [this] { openCalendarWindow(CalendarWindowKind::calculations); });
  frame_.setHandler(cmd::calendarNew, [this] { newCalendarCommand(context_); });
  // The id is captured by value, because the loop variable is gone by the time a handler runs.
  for (int id : {cmd::calendarWeekdays, cmd::calendarMonths, cmd::calendarWeekend, cmd::calendarHolidays})
    frame_.setHandler(id, [this, id] { editDefinition(id); });
  // With an empty list the command ends silently, unlike openCalendarWindow, which shows a
  // message.
  frame_.setHandler(cmd::calendarSave, [this] {
    if (!list_.empty()) saveCalendarCommand(context_);
  });
  frame_.setHandler(cmd::calendarSaveAs, [this] {
    if (!list_.empty()) saveCalendarAsCommand(context_);
  });
  frame_.setHandler(cmd::calendarSaveAll, [this] { saveAllCalendarsCommand(context_); });

  // Loading and making definitions needs no calendar; the rest follows the list.
  frame_.setEnabled(cmd::calendarLoad, true);
  frame_.setEnabled(cmd::calendarNew, true);
  list_.onCommandsChanged = [this](bool) { frame_.calendarCountChanged(static_cast<std::size_t>(list_.count())); };
  // The hook above reports later changes only, so the frame is told the present count once here.
  frame_.calendarCountChanged(static_cast<std::size_t>(list_.count()));
  windows_.onIconsPresent = [this](bool present) { frame_.setIconsPresent(present); };

  // Closing the frame offers every changed definition for saving; Cancel keeps it open.
  frame_.addCloseCheck([this, alive = alive_] {
    // Tested before anything is reached through this: after the destructor has run, only the
    // captured flag may be used, and the check then lets the frame close.
    if (!*alive) return true;
    for (int i = 0; i < list_.count(); ++i) {
      CalendarDefinition& definition = list_.at(i);
      // Unmodified definitions pass without a call to saveDefinition. The first false result ends
      // the loop and keeps the frame open; definitions handled before it are not rolled back.
      if (definition.isModified() && !saveDefinition(context_.files, definition, true)) return false;
    }
    return true;
  });
}

CalendarWindow* CalendarCommands::openCalendarWindow(CalendarWindowKind kind) {
  if (list_.empty()) {
    showError(frame_.ui(), kNothingLoadedText);
    return nullptr;
  }
  CalendarDefinition* definition = chooseCalendar(frame_.ui(), list_);
  if (!definition) return nullptr;
  // The window belongs to the CalendarWindowList, so the returned pointer is good only until the
  // list closes that window.
  return &windows_.open(*definition, kind);
}

// The definition is chosen before the command is looked at, and the result is that of the dialog.
// An empty list, a cancelled choice and an id other than the four all give false as well.
bool CalendarCommands::editDefinition(int command) {
  if (list_.empty()) return false;
  CalendarDefinition* definition = chooseCalendar(frame_.ui(), list_);
  if (!definition) return false;
  Ui& ui = frame_.ui();
  switch (command) {
    case cmd::calendarWeekdays: return editWeekdayNames(ui, *definition, windows_);
    case cmd::calendarMonths: return editMonthNames(ui, *definition, windows_);
    case cmd::calendarWeekend: return editWeekend(ui, *definition, windows_);
    case cmd::calendarHolidays: return editHolidays(ui, *definition, windows_);
    default: return false;
  }
}

CalendarDefinition* CalendarCommands::loadByName(const FilePath& name) {
  const FilePath prepared = prepareDefinitionFileName(context_.files, name);
  auto definition = loadDefinition(context_.files, context_.clock, prepared, &list_);
  // A failed load leaves the list as it was; the definition is added only once it is complete.
  if (!definition) return nullptr;
  return &list_.addCalendar(std::move(definition));
}

bool CalendarCommands::loadDefaultDefinition() {
  const FilePath found = locateDefaultDefinition(context_.files);
  if (found.empty()) {
    showError(frame_.ui(), insertName(kFileNotFoundText, kDefaultDefinitionName));
    return false;
  }
  return loadByName(found) != nullptr;
}

}  // namespace q4
