// Runs one of the built programs (build/bin/<name>) with arguments and optional standard input,
// and answers its exit code, standard output and standard error; and checks a table of runs of
// q4 against their expected exit codes and outputs.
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

// One run of q4 and what it must answer.
struct ProgramRun {
  std::vector<std::string> args;
  int exitCode;
  std::string out;
};

// Runs q4 for every entry (in the given environment) and expects its exit code and output.
void expectProgramRuns(const std::vector<ProgramRun>& runs,
                       const std::map<std::string, std::string>& environment = {});

// The directory the programs are built into.
std::string binDirectory();
// Whether q4's PDF module was built beside it (only with the Qt programs).
bool hasPdfModule();

}  // namespace q4::testing
