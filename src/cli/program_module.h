// The modules q4 loads at run time, only for the commands that need what they hold (the PDF
// prints, the iCalendar exchange): found beside the program, else in the library folder of the
// installation the program runs from.
#pragma once

#include <string>

namespace q4::cli {

// The address of `entry` in the module `file` (a bare file name), which stays loaded for the
// rest of the run (clean-up at exit may need its code); null with the reason, in UTF-8, in
// `error`.
void* moduleEntry(const std::string& file, const char* entry, std::string& error);

}  // namespace q4::cli
