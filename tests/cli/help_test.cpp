// --help and --version of every program, the help of every q4 command, and the manual page
// of q4 kept in step with the help: every command and every option the help names is in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "q4_version.h"
#include "run_program.h"

namespace q4 {
namespace {

using testing::runProgram;

// Takes the names from the list under "Befehle:", whose heading with its line break is 9
// characters long. The list ends at the first empty line or at the end of the text. Each line
// gives the word behind its two leading blanks, so "  info ..." becomes "info".
std::vector<std::string> helpCommands(const std::string& help) {
  std::vector<std::string> out;
  std::istringstream in(help.substr(help.find("Befehle:\n") + 9));
  for (std::string line; std::getline(in, line) && !line.empty();) out.push_back(line.substr(2, line.find(' ', 2) - 2));
  return out;
}

TEST(ProgramHelp, EveryProgramAnswersHelpAndVersion) {
  for (const char* program : {"q4", "MakeVR3", "JQW", "buzo"}) {
    if (!std::filesystem::exists(testing::binDirectory() + "/" + program)) continue;  // built without Qt
    SCOPED_TRACE(program);
    auto version = runProgram(program, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string(program) + " " + kVersion + "\n");
    auto help = runProgram(program, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind from position 0 can match only at the start, so this is a test of the prefix.
    EXPECT_EQ(help.out.rfind("Aufruf: ", 0), 0u) << help.out;
    EXPECT_EQ(runProgram(program, {"-h"}).out, help.out);
    EXPECT_EQ(help.err, "");
  }
}

TEST(ProgramHelp, EveryCommandHasItsHelpAndTheManualPageNamesAllOfIt) {
  const std::string help = runProgram("q4", {"--help"}).out;
  const std::vector<std::string> commands = helpCommands(help);
  // An empty or cut list would let the loop below pass with little or nothing checked.
  ASSERT_GE(commands.size(), 20u) << help;
  std::ifstream in(std::string(Q4_SOURCE_DIR) + "/data/man/q4.1");
  std::stringstream page;
  page << in.rdbuf();
  // The page may write a hyphen as \-, so "\-\-raster\-egal" has to become "--raster-egal" before
  // names are searched in it.
  const std::string man = std::regex_replace(page.str(), std::regex(R"(\\-)"), "-");
  const std::size_t th = man.find("\n.TH ");
  // th stands on the line break before .TH, so the search for the end of the line starts one
  // further.
  const std::string title = man.substr(th, man.find('\n', th + 1) - th);  // names the version
  EXPECT_NE(title.find("\"Q4 " + std::string(kVersion) + "\""), std::string::npos) << title;

  std::string allHelp = help;
  for (const std::string& c : commands) {
    SCOPED_TRACE(c);
    auto r = runProgram("q4", {c, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\n  q4 " + c), std::string::npos) << r.out;
    EXPECT_EQ(runProgram("q4", {c, "-h"}).out, r.out);
    EXPECT_NE(man.find(".B " + c + " "), std::string::npos);
    allHelp += r.out;
  }
  // An option counts only at the start or behind white space, [, | or (, which leaves out hyphens
  // inside words. Group 2 is the option without that character.
  const std::regex option(R"((^|[\s\[|(])(--?[a-z][a-z-]*))");
  std::set<std::string> options;
  for (auto it = std::sregex_iterator(allHelp.begin(), allHelp.end(), option); it != std::sregex_iterator(); ++it)
    options.insert((*it)[2]);
  // One known option must be there, since the loop below would pass on an empty set.
  EXPECT_TRUE(options.count("--raster-egal"));
  for (const std::string& o : options) EXPECT_NE(man.find(o), std::string::npos) << o;
}

}  // namespace
}  // namespace q4
