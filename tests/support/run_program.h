// Runs one of the built programs (build/bin/<name>) with arguments and optional standard input,
// and answers its exit code, standard output and standard error.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace q4::testing {

struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "",
                         const std::map<std::string, std::string>& environment = {});

// The directory the programs are built into.
std::string binDirectory();

}  // namespace q4::testing
