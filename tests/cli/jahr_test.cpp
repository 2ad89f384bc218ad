// q4 jahr: the year overview as a PDF file of one page, the settings of a printer-settings
// file, and the refusals (usage, a year outside the calendar, a file of another kind).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "run_program.h"

namespace q4 {
namespace {

using testing::runProgram;

// q4 prints PDF files only when its PDF module was built (with the Qt programs).
bool hasPdfPrints() { return testing::hasPdfModule(); }

#define REQUIRE_PDF_PRINTS() \
  if (!hasPdfPrints()) GTEST_SKIP() << "q4 built without the Qt programs"

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int pageCount(const std::string& pdf) {
  const std::regex page("/Type\\s*/Page[^s]");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(Jahr, TheYearOverviewIsAOnePagePdf) {
  REQUIRE_PDF_PRINTS();
  // Written under the name as given, whatever its characters.
  const std::string out = ::testing::TempDir() + "q4_jahr_\xC3\x9C" "bersicht_\xC5\x81\xC3\xB3" "d\xC5\xBA.pdf";
  std::remove(out.c_str());
  auto r = runProgram("q4", {"jahr", "--jahr", "2026", "--pdf", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  const std::string pdf = readFile(out);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(pageCount(pdf), 1);
}

TEST(Jahr, SettingsComeFromAPrinterSettingsFile) {
  REQUIRE_PDF_PRINTS();
  // Four months per row, margins of 20 mm, one-column holiday list; the rest zero.
  std::string settings = std::string("Drucker-Einstellungen f\xFCr Q4 V2\x1A");
  std::string year(130, '\0');
  year[0] = 1;   // frame
  year[4] = 1;   // week numbers
  year[9] = 1;   // one column
  for (int offset : {13, 15, 17, 19}) year[static_cast<std::size_t>(offset)] = 20;
  settings += year + std::string(354, '\0');
  const std::string file = ::testing::TempDir() + "q4_jahr_vier_Gr\xC3\xB6\xC3\x9F" "e.pdf";
  std::ofstream(file, std::ios::binary) << settings;
  const std::string out = ::testing::TempDir() + "q4_jahr_vier_aus.pdf";
  auto r = runProgram("q4", {"jahr", "--einstellungen", file, "--jahr", "1999", "--pdf", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(pageCount(readFile(out)), 1);
}

TEST(Jahr, Refusals) {
  REQUIRE_PDF_PRINTS();
  const std::string out = ::testing::TempDir() + "q4_jahr_nie.pdf";
  const std::string foreign = ::testing::TempDir() + "q4_jahr_fremd.pdf";
  std::ofstream(foreign, std::ios::binary) << "%PDF-1.4 kein Drucker";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string errPart;
  };
  const Case cases[] = {
      {{"jahr", "--pdf", out}, 2, "--jahr"},
      {{"jahr", "--jahr", "2026"}, 2, "--pdf"},
      {{"jahr", "--jahr", "zwei", "--pdf", out}, 2, "zwei"},
      {{"jahr", "--jahr", "3000", "--pdf", out}, 1, "3000 ung\xC3\xBCltig"},
      {{"jahr", "--einstellungen", foreign, "--jahr", "2026", "--pdf", out}, 1,
       "Ung\xC3\xBCltige Druckereinstellung!"},
  };
  for (const Case& c : cases) {
    std::remove(out.c_str());
    auto r = runProgram("q4", c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.errPart << "\n" << r.err;
    EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(out).good()) << c.errPart;
  }
}

}  // namespace
}  // namespace q4
