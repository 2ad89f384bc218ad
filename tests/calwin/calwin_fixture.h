// Calendar definitions for the calendar window tests: the shipped default definition (German
// names and holidays) and plain new definitions of any type, with a fixed clock.
#pragma once

#include <memory>
#include <string>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_definition_file.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "scripted_ui.h"

namespace q4::testing {

constexpr DayNumber kJan1st2000 = 2451545;

// The shipped V_Kal.VR3 beside the built programs; its current date is `today`.
inline std::unique_ptr<CalendarDefinition> loadDefaultDefinition(DayNumber today = kJan1st2000) {
  PosixFileSystem fs;
  ScriptedUi ui;
  FixedClock clock(today);
  return loadDefinition(FileContext{fs, ui}, clock, FilePath::fromNative(std::string(Q4_BIN_DIR) + "/V_Kal.VR3"));
}

// A new definition of a type (names "1".."7", one unused holiday) at `today`.
inline std::unique_ptr<CalendarDefinition> plainDefinition(char type, DayNumber today = kJan1st2000,
                                                           const FilePath& name = FilePath::fromNative("/T/NEU.VR3")) {
  FixedClock clock(today);
  auto definition = newDefinition(name, type, clock);
  definition->setModified(false);
  return definition;
}

}  // namespace q4::testing
