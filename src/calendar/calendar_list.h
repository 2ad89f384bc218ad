// The list of loaded calendar definitions with its main calendar ("Hauptkalender"), through
// which the whole program formats and reads dates, and its secondary calendar
// ("Nebenkalender"), which prints beside it. Either may be empty; both may be the same
// definition. The list owns its definitions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_definition.h"

namespace q4 {

class CalendarList {
 public:
  CalendarList();
  ~CalendarList();
  CalendarList(const CalendarList&) = delete;
  CalendarList& operator=(const CalendarList&) = delete;

  // Appends the definition; the previous main calendar becomes the secondary one and the new
  // definition the main calendar.
  CalendarDefinition& addCalendar(std::unique_ptr<CalendarDefinition> definition);
  // Takes the definition out and destroys it, then repairs main and secondary calendar: a
  // removed main calendar is replaced by the last definition (and the secondary calendar by
  // the first one if that last one was the secondary calendar and two remain, else by none);
  // a removed secondary calendar by the first definition that is not the main one while two
  // remain, else by none. Saving and closing windows come before (removeCalendarWithSave).
  void removeCalendar(CalendarDefinition& definition);
  // Takes the definition out without destroying it (the same repair of main and secondary).
  std::unique_ptr<CalendarDefinition> takeCalendar(CalendarDefinition& definition);

  // By file name as the system spells it (names are kept as fullPath gives them, so two
  // spellings of one file do not both occur); none when not loaded.
  CalendarDefinition* findByFileName(const FilePath& name) const;
  // The last-added definition of that type; none when there is none.
  CalendarDefinition* findByType(char typeLetter) const;

  CalendarDefinition* mainCalendar() const { return main_; }
  CalendarDefinition* secondaryCalendar() const { return secondary_; }
  // Both must be in the list (or none).
  void setMainAndSecondary(CalendarDefinition* main, CalendarDefinition* secondary);

  int count() const { return static_cast<int>(definitions_.size()); }
  bool empty() const { return definitions_.empty(); }
  CalendarDefinition& at(int index) const { return *definitions_[static_cast<std::size_t>(index)]; }
  // File names in list order.
  std::vector<FilePath> fileNames() const;
  int indexOf(const CalendarDefinition* definition) const;  // -1 when not in the list

  // Called after every add and remove with whether the list now holds definitions: the main
  // window enables or disables the calendar commands on it.
  std::function<void(bool anyLoaded)> onCommandsChanged;

 private:
  std::vector<std::unique_ptr<CalendarDefinition>> definitions_;
  CalendarDefinition* main_ = nullptr;
  CalendarDefinition* secondary_ = nullptr;
};

// The commands whose enabling follows whether any calendar is loaded (while the main window
// exists), and those that follow it too while an appointment window is active.
extern const std::vector<int> kCalendarDependentCommands;
extern const std::vector<int> kCalendarDependentAppointmentCommands;

}  // namespace q4
