// q4 tage: the day overview as a PDF file, with appointments from a file and with the page
// feed of a printer-settings file, and the refusals (usage, dates, a missing file).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

using testing::runProgram;

class Tage : public testing::TempDirectoryTest {
 protected:
  void SetUp() override {
    TempDirectoryTest::SetUp();
    if (!testing::hasPdfModule()) GTEST_SKIP() << "q4 built without the Qt programs";
    file = (dir / "T.TQ4").string();
    out = (dir / "aus.pdf").string();
  }
  // The pages of the PDF written to `out`; 0 when there is no PDF.
  int pages() const {
    std::ifstream in(out, std::ios::binary);
    const std::string pdf(std::istreambuf_iterator<char>(in), {});
    if (pdf.substr(0, 5) != "%PDF-") return 0;
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
  }

  std::string file, out;
};

TEST_F(Tage, AWeekWithItsAppointmentsIsOnePage) {
  ASSERT_EQ(runProgram("q4", {"neu", file, "21.12.2026", "09:30", "Besprechung"}).exitCode, 0);
  ASSERT_EQ(runProgram("q4", {"neu", file, "24.12.2026", "Heiligabend bei den Eltern"}).exitCode, 0);
  auto r = runProgram("q4", {"tage", "--von", "21.12.2026", "--bis", "27.12.2026", "--termine", file, "--pdf", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(pages(), 1);
}

TEST_F(Tage, DatesWithMonthNames) {
  auto r = runProgram("q4", {"tage", "--von", "1 M\xC3\xA4rz 2027", "--bis", "7 M\xC3\xA4rz 2027", "--pdf", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pages(), 1);
}

TEST_F(Tage, TheSettingsFileDecidesThePageFeedAndTheAppointmentFile) {
  // Daily page feed, everything else zero but the appointment file below.
  std::string day(354, '\0');
  day[16] = 1;
  // The end before the start is taken the other way round; the settings' appointment file
  // (inserted: the flag at 39, the name at 40) is read too.
  ASSERT_EQ(runProgram("q4", {"neu", file, "2.1.2027", "Neujahrsempfang"}).exitCode, 0);
  day[39] = 1;
  day[40] = static_cast<char>(file.size());
  ASSERT_LT(file.size(), 80u);
  day.replace(41, file.size(), file);
  const std::string settings = (dir / "TAEGLICH.PDF").string();
  std::ofstream(settings, std::ios::binary)
      << std::string("Drucker-Einstellungen f\xFCr Q4 V2\x1A") + std::string(130, '\0') + day;
  auto r = runProgram("q4", {"tage", "--einstellungen", settings, "--von", "3.1.2027", "--bis", "1.1.2027", "--pdf", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pages(), 3);

  // A settings file naming a file that is not there refuses to print.
  std::filesystem::remove(file);
  std::remove(out.c_str());
  r = runProgram("q4", {"tage", "--einstellungen", settings, "--von", "1.1.2027", "--bis", "3.1.2027", "--pdf", out});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(pages(), 0);
}

TEST_F(Tage, Refusals) {
  const std::string missing = (dir / "FEHLT.TQ4").string();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string errPart;
  };
  const Case cases[] = {
      {{"tage", "--bis", "1.1.2027", "--pdf", out}, 2, "--von"},
      {{"tage", "--von", "1.1.2027", "--pdf", out}, 2, "--bis"},
      {{"tage", "--von", "1.1.2027", "--bis", "2.1.2027"}, 2, "--pdf"},
      {{"tage", "--von", "1.1.2027", "--bis", "2.1.2027", "--pdf", out, "mehr"}, 2, "mehr"},
      {{"tage", "--von", "32.1.2027", "--bis", "2.1.2027", "--pdf", out}, 1, "32.1.2027 ung\xC3\xBCltig"},
      {{"tage", "--von", "1 M\xC3\xA4rz 2027", "--bis", "32 M\xC3\xA4rz 2027", "--pdf", out}, 1,
       "32 M\xC3\xA4rz 2027 ung\xC3\xBCltig"},
      {{"tage", "--von", "1.1.2027", "--bis", "2.1.2027", "--termine", missing, "--pdf", out}, 1, "FEHLT.TQ4"},
  };
  for (const Case& c : cases) {
    auto r = runProgram("q4", c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.errPart << "\n" << r.err;
    EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    EXPECT_EQ(pages(), 0) << c.errPart;
  }
}

}  // namespace
}  // namespace q4
