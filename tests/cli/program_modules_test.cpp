// q4 links neither Qt nor libical nor the libraries of the sync, JQW neither of the last two: the
// dynamic loader lists none of them for them, the modules that bring them are found beside the program, and where they are
// missing the PDF prints, the iCalendar exchange and the sync refuse with a German message
// while the other commands work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

using testing::binDirectory;
using testing::runProgram;

TEST(ProgramModules, NeitherProgramLoadsWhatItsModulesBring) {
  struct Case {
    const char* program;
    std::vector<const char*> absent;
  };
  // JQW needs Qt itself, but neither libical nor the sync's libraries before a command asks.
  for (const Case& c : std::vector<Case>{{"q4", {"libQt", "libical", "libicu", "libcurl", "libxml2", "libsecret"}},
                                         {"JQW", {"libical", "libcurl", "libxml2", "libsecret", "libgnutls"}}}) {
    if (!std::filesystem::exists(std::filesystem::path(binDirectory()) / c.program)) continue;  // without Qt
    // The loader prints what it maps and stops before main.
    auto r = runProgram(c.program, {}, "", {{"LD_TRACE_LOADED_OBJECTS", "1"}});
    ASSERT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
    for (const char* library : c.absent) EXPECT_EQ(r.out.find(library), std::string::npos) << c.program << r.out;
  }
}

class ProgramModulesMissing : public testing::TempDirectoryTest {};

TEST_F(ProgramModulesMissing, TheirCommandsRefuseAndTheRestWorks) {
  namespace fs = std::filesystem;
  for (const char* file : {"q4", "V_Kal.VR3"}) fs::copy_file(fs::path(binDirectory()) / file, dir / file);
  const std::string q4 = (dir / "q4").string(), pdf = (dir / "aus.pdf").string();
  const std::string tq4 = (dir / "T.TQ4").string(), ics = (dir / "T.ics").string(), out = (dir / "aus.ics").string();
  ASSERT_EQ(runProgram(q4, {"neu", tq4, "1.3.2026", "10:00", "Termin"}).exitCode, 0);
  std::ofstream(ics) << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:1\r\n"
                        "DTSTART;VALUE=DATE:20260302\r\nSUMMARY:Neu\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const char* noPdf = "PDF-Druck nicht m\xC3\xB6glich, Druckmodul nicht geladen: ";
  const char* noIcalendar = "iCalendar-Import und -Export nicht m\xC3\xB6glich: Modul nicht geladen: ";
  const char* noSync = "Abgleich nicht m\xC3\xB6glich: Modul nicht geladen: ";
  for (const Case& c : std::vector<Case>{{{"jahr", "--jahr", "2026", "--pdf", pdf}, noPdf},
                                         {{"tage", "--von", "1.1.2026", "--bis", "2.1.2026", "--pdf", pdf}, noPdf},
                                         {{"import", tq4, ics}, noIcalendar},
                                         {{"export", tq4, out}, noIcalendar},
                                         {{"abgleich", tq4, "http://127.0.0.1:9/kal/"}, noSync}}) {
    auto r = runProgram(q4, c.args);
    EXPECT_EQ(r.exitCode, 1) << c.args[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(out));
  auto r = runProgram(q4, {"termine", tq4});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, " 1.\t 3.\t 2026\t10:00\tTermin\n");
  r = runProgram(q4, {"datum", "2451545"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2451545\t1\t1\t2000\t5\t52\t1\t1\n");
}

}  // namespace
}  // namespace q4
