// The calendar commands of the main menu that manage the list of loaded definitions:
// "&Laden..." (118), "&Entfernen" (119), "&Neu..." (125), "&Speichern" (130), "Speichern
// &unter..." (131) and "Alle s&peichern" (132). The main window calls them; what they need of
// the windows (closing those of a removed definition, new titles after a rename) comes in as
// callbacks.
#pragma once

#include <functional>

#include "calendar/calendar_definition_file.h"
#include "calendar/calendar_list.h"

namespace q4 {


struct CalendarCommandContext {
  FileContext files;
  Clock& clock;
  CalendarList& list;
  // Closes every window that shows the definition.
  std::function<void(const CalendarDefinition&)> closeWindows;
  // The definition got a new file name: its windows update their titles.
  std::function<void(const CalendarDefinition&)> renamed;
};

// 118: the file-open dialog (*.VR3); the file is prepared, loaded and added.
bool loadCalendarCommand(CalendarCommandContext& ctx);
// 119: chooseCalendar, then a modified definition is saved with the question (Cancel ends the
// removal), its windows closed, and it is taken out of the list.
bool removeCalendarCommand(CalendarCommandContext& ctx);
// Removing a given definition the same way.
bool removeCalendarWithSave(CalendarCommandContext& ctx, CalendarDefinition& definition);
// 125: the type dialog, then a new definition under the next free NEU####.VR3 name, added and
// announced with "Kalendarium %s wurde geladen!".
bool newCalendarCommand(CalendarCommandContext& ctx);
// 130: chooseCalendar, then save without asking.
bool saveCalendarCommand(CalendarCommandContext& ctx);
// 131: chooseCalendar, the file-save dialog preset with its name; an existing file needs Yes
// to "Datei %s überschreiben?"; then the definition takes the new name and is saved.
bool saveCalendarAsCommand(CalendarCommandContext& ctx);
// 132: every loaded definition saved without asking; false if any failed.
bool saveAllCalendarsCommand(CalendarCommandContext& ctx);

}  // namespace q4
