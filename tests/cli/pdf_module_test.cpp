// q4 links no Qt: the dynamic loader lists no Qt library for it, and where its PDF module is
// missing the two prints refuse with a German message while the other commands still work.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

using testing::binDirectory;
using testing::runProgram;

TEST(PdfModule, Q4LoadsNoQtLibrary) {
  // The loader prints what it maps and stops before main.
  auto r = runProgram("q4", {}, "", {{"LD_TRACE_LOADED_OBJECTS", "1"}});
  ASSERT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libQt"), std::string::npos) << r.out;
}

class PdfModuleMissing : public testing::TempDirectoryTest {};

TEST_F(PdfModuleMissing, ThePrintsRefuseAndTheRestWorks) {
  namespace fs = std::filesystem;
  for (const char* file : {"q4", "V_Kal.VR3"}) fs::copy_file(fs::path(binDirectory()) / file, dir / file);
  const std::string q4 = (dir / "q4").string(), pdf = (dir / "aus.pdf").string();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"jahr", "--jahr", "2026", "--pdf", pdf},
        {"tage", "--von", "1.1.2026", "--bis", "2.1.2026", "--pdf", pdf}}) {
    auto r = runProgram(q4, args);
    EXPECT_EQ(r.exitCode, 1) << args[0];
    EXPECT_NE(r.err.find("PDF-Druck nicht m\xC3\xB6glich, Druckmodul nicht geladen: "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(pdf));
  }
  auto r = runProgram(q4, {"datum", "2451545"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2451545\t1\t1\t2000\t5\t52\t1\t1\n");
}

}  // namespace
}  // namespace q4
