/*
 * Starts a program as a child process, with its three standard streams redirected to files in a
 * fresh directory under /tmp, waits for it and reads the files back. Since the output goes to
 * files and not pipes, a child can write any amount while the parent only waits. The table check
 * sends each entry through the same path and reports differences as test failures that do not stop
 * the remaining runs.
 */
#include "run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace q4::testing {

std::string binDirectory() {
#ifdef Q4_BIN_DIR
  return Q4_BIN_DIR;
#else
  // The fallback is a relative path, so it depends on the directory the tests are started in.
  const char* d = std::getenv("Q4_BIN_DIR");
  return d ? d : "build/bin";
#endif
}

bool hasPdfModule() { return std::filesystem::exists(binDirectory() + "/q4pdf.so"); }

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::map<std::string, std::string>& environment) {
  char dir[] = "/tmp/q4runXXXXXX";
  ProgramResult result;
  if (!mkdtemp(dir)) return result;
  std::string base = dir;
  std::string inPath = base + "/in", outPath = base + "/out", errPath = base + "/err";
  {
    // The block closes the stream, so the input is completely written before the child opens the
    // file.
    std::ofstream in(inPath, std::ios::binary);
    in << input;
  }
  // A bare name is taken from the build directory, one with a slash as it stands: "q4" may become
  // "build/bin/q4", "/bin/sh" stays. execv does not search PATH.
  std::string exe = program.find('/') == std::string::npos ? binDirectory() + "/" + program : program;
  pid_t pid = fork();
  if (pid == 0) {
    int i = ::open(inPath.c_str(), O_RDONLY);
    int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(i, 0);
    dup2(o, 1);
    dup2(e, 2);
    // Added to the inherited environment, replacing variables of the same name.
    for (const auto& [k, v] : environment) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal answers -1, as does a run whose directory could not be made.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  rmdir(dir);
  return result;
}

void expectProgramRuns(const std::vector<ProgramRun>& runs, const std::map<std::string, std::string>& environment) {
  for (const ProgramRun& run : runs) {
    std::string command = "q4";
    for (const std::string& a : run.args) command += " " + a;
    ProgramResult r = runProgram("q4", run.args, "", environment);
    EXPECT_EQ(r.exitCode, run.exitCode) << command << "\n" << r.err;
    EXPECT_EQ(r.out, run.out) << command;
  }
}

}  // namespace q4::testing
