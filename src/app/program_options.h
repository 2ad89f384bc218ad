// The two options every program answers before it starts anything (no window, no file):
// --help (or -h) prints how to call it, --version its name and the build's version, both on
// standard output with exit code 0. Only the first argument counts, as with the programs'
// own command lines.
#pragma once

#include <cstdio>
#include <cstring>

#include "q4_version.h"

namespace q4::app {

// True when the first argument was one of them and was answered; `help` is UTF-8.
inline bool answerProgramOption(int argc, char** argv, const char* program, const char* help) {
  if (argc < 2) return false;
  const char* a = argv[1];
  if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
    std::fputs(help, stdout);
    return true;
  }
  if (std::strcmp(a, "--version") == 0) {
    std::printf("%s %s\n", program, kVersion);
    return true;
  }
  return false;
}

}  // namespace q4::app
