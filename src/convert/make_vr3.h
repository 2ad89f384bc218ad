// MakeVR3, the console converter from the old VR2 calendar definition format to the VR3
// format: one argument, the VR2 file (".VR2" added without an extension); the VR3 file is
// written beside it. The console texts are German in code page 437; the exit code is 255
// after the usage text, 0 after every message of the program itself, and the I/O code (a
// "Laufzeitfehler") when reading or writing fails midway.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace q4 {

constexpr int kMakeVr3ExitUsage = 255;

// `args` are the arguments after the program name. Output goes to `out` already in code page
// 437.
int runMakeVr3(const std::vector<std::string>& args, FileSystem& fs, std::ostream& out);

}  // namespace q4
