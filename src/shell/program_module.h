// The modules the programs load at run time, only for the commands that need what they hold
// (the PDF prints, the iCalendar exchange, the sync): found beside the program, else in the
// library folder of the installation the program runs from.
#pragma once

#include <string>

#include "appointments/exchange_run.h"

namespace q4 {

// What a program says before the reason when a module could not be loaded.
inline constexpr char kTextModuleNotLoaded[] = "Modul nicht geladen: ";

// The address of `entry` in the module `file` (a bare file name), which stays loaded for the
// rest of the run (clean-up at exit may need its code); null with the reason, in UTF-8, in
// `error`.
void* moduleEntry(const std::string& file, const char* entry, std::string& error);

// The table that the entry point `entry` of the module `file` answers (the entry takes no
// arguments); null with the reason, in UTF-8, in `error`.
template <class Table>
const Table* moduleTable(const std::string& file, const char* entry, std::string& error) {
  auto open = reinterpret_cast<const Table* (*)()>(moduleEntry(file, entry, error));
  return open ? open() : nullptr;
}

// The iCalendar exchange from its module, loaded when first asked for: the source of a program
// that does not link it (setIcalendarSource).
const IcalendarExchange* icalendarFromModule(std::string& error);

}  // namespace q4
