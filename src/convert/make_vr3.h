// MakeVR3, the console converter from the old VR2 calendar definition format to the VR3
// format: one argument, the VR2 file (".VR2" added without an extension); the VR3 file is
// written beside it. The console texts are German in UTF-8; the exit code is 0 only after a
// conversion, 255 after the usage text, the system's code 2 or 3 when the source is not found,
// 13 (invalid data) for a file that is no VR2 definition, and the I/O code (a "Laufzeitfehler")
// when reading or writing fails midway.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace q4 {

constexpr int kMakeVr3ExitUsage = 255;
constexpr int kMakeVr3ExitInvalid = 13;

// `args` are the arguments after the program name. Output goes to `out` in UTF-8.
int runMakeVr3(const std::vector<FilePath>& args, FileSystem& fs, std::ostream& out);

}  // namespace q4
