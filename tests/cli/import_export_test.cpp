// q4 import and q4 export: a text file imported into a new appointment file, exported into
// every format and imported back, the count messages on standard output, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_program.h"
#include "temp_directory.h"

namespace q4 {
namespace {

using testing::runProgram;
namespace fsys = std::filesystem;

class ImportExportCliTest : public testing::TempDirectoryTest {
 protected:
  testing::ProgramResult q4(std::vector<std::string> args) {
    return runProgram("q4", args, "", {{"TMPDIR", dir.string()}, {"TZ", "UTC0"}});
  }
  std::string path(const std::string& name) { return (dir / name).string(); }
  std::string content(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(ImportExportCliTest, RoundTripThroughEveryFormat) {
  std::ofstream(dir / "in.txt", std::ios::binary) << "20240315,\"09:05\",\"Zahnarzt\"\r\n20240316,\"\",\"M\x81hle\"\r\n";
  auto r = q4({"import", path("a.tq4"), path("in.txt")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2 Termine eingelesen!\n");
  const std::string listing = q4({"termine", path("a.tq4")}).out;
  EXPECT_NE(listing.find("M\xC3\xBChle"), std::string::npos);
  for (const char* ext : {"TQ4", "DBF", "TXT", "ICS"}) {
    std::string out = std::string("aus.") + ext;
    r = q4({"export", path("a.tq4"), path(out)});
    EXPECT_EQ(r.exitCode, 0) << ext << r.err;
    EXPECT_EQ(r.out, "2 Termine exportiert!\n");
    std::string back = std::string("zurueck_") + ext + ".tq4";
    r = q4({"import", path(back), path(out)});
    EXPECT_EQ(r.out, "2 Termine eingelesen!\n") << ext << r.err;
    EXPECT_EQ(q4({"termine", path(back)}).out, listing) << ext;
  }
  // Names the program writes are the names given.
  EXPECT_EQ(content("aus.TXT"), content("in.txt"));
}

TEST_F(ImportExportCliTest, AStrangersCalendarCannotMakeBuzoRunACommand) {
  std::ofstream(dir / "fremd.ics", std::ios::binary)
      << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fremd//EN\r\nBEGIN:VEVENT\r\nUID:1\r\n"
         "DTSTAMP:20240301T000000Z\r\nDTSTART:20240315T101500\r\nSUMMARY:sh -c \"id > /tmp/x\"\r\n"
         "X-Q4-FIELDS:0/0/0/2/1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  auto r = q4({"import", path("a.tq4"), path("fremd.ics")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "1 Termine eingelesen!\n1 Termine: \xC2\xBB" "Ausf\xC3\xBChren\xC2\xAB entfernt\n");
  // Exported again, the appointment carries no flag at all.
  ASSERT_EQ(q4({"export", path("a.tq4"), path("aus.ics")}).exitCode, 0);
  EXPECT_NE(content("aus.ics").find("X-Q4-FIELDS:0/0/0/0/1"), std::string::npos) << content("aus.ics");
}

TEST_F(ImportExportCliTest, Refusals) {
  std::ofstream(dir / "in.txt", std::ios::binary) << "20240315,\"\",\"x\"\r\n";
  ASSERT_EQ(q4({"import", path("a.tq4"), path("in.txt")}).exitCode, 0);
  auto r = q4({"export", path("a.tq4"), path("in.txt")});  // exists: not overwritten without -i
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("\xC3\xBC" "berschreiben?"), std::string::npos);
  EXPECT_EQ(q4({"export", path("a.tq4"), path("aus.xyz")}).exitCode, 2);
  r = q4({"export", path("a.tq4"), path("a.tq4")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("nicht in sich selbst exportiert"), std::string::npos) << r.err;
  r = q4({"import", path("a.tq4"), path("a.tq4")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Aktuelle Datei kann nicht importiert werden!"), std::string::npos);
  std::ofstream(dir / "x.bin", std::ios::binary) << "unbekannt";
  r = q4({"import", path("a.tq4"), path("x.bin")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Unbekanntes Dateiformat!"), std::string::npos);
}

// A full disk under q4 export, with the shell's file size limit standing in for it (the notes
// make the calendar far larger than the appointment file): exit 1 after the report, no count,
// the target that was there kept, and no scratch file beside it.
TEST_F(ImportExportCliTest, AnExportThatCannotWriteEverythingFailsAndKeepsTheTarget) {
  std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  for (int day = 15; day < 18; ++day)
    ics += "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:202403" + std::to_string(day) + "\r\nSUMMARY:Termin\r\nDESCRIPTION:" +
           std::string(10000, 'n') + "\r\nEND:VEVENT\r\n";
  std::ofstream(dir / "in.ics", std::ios::binary) << ics << "END:VCALENDAR\r\n";
  ASSERT_EQ(q4({"import", path("a.tq4"), path("in.ics")}).exitCode, 0);
  ASSERT_EQ(q4({"export", path("a.tq4"), path("aus.ics")}).exitCode, 0);
  const std::string before = content("aus.ics");
  ASSERT_GT(before.size(), 30000u);

  // 16 blocks are 8 or 16 KiB, as the shell counts them.
  auto r = runProgram("/bin/sh",
                      {"-c", "ulimit -f 16; trap '' XFSZ; exec \"$0\" \"$@\"", testing::binDirectory() + "/q4",
                       "export", path("a.tq4"), path("aus.ics"), "-i"},
                      "j\n", {{"TMPDIR", dir.string()}, {"TZ", "UTC0"}});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Wiederholen?"), std::string::npos) << r.err;
  EXPECT_EQ(content("aus.ics"), before);
  for (const auto& entry : fsys::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find('$'), std::string::npos) << entry.path();
}

// The closing message counts what was stored, what was passed over and why, and says when the
// import stopped early; any of them makes the exit code 1.
TEST_F(ImportExportCliTest, TheCountsTellWhatWasStored) {
  std::ofstream(dir / "alt.txt", std::ios::binary) << "20240315,\"10:00\",\"Treffen\"\r\n";
  ASSERT_EQ(q4({"import", path("a.tq4"), path("alt.txt")}).exitCode, 0);
  struct Case {
    const char* lines;
    int exitCode;
    const char* out;
    std::vector<const char*> err;  // parts of standard error
    int stored;                    // appointments in the file afterwards
  };
  const Case cases[] = {
      {"20240315,\"11:00\",\"neu\"\r\n", 0, "1 Termine eingelesen!\n", {}, 2},
      {"20240315,\"09:00\",\"eins\"\r\n20240315,\"10:00\",\"zwei\"\r\n20240315,\"11:00\",\"drei\"\r\n", 1,
       "3 Termine eingelesen!\ndavon 2 gespeichert, 1 \xC3\xBC" "bergangen (Terminkollision oder Frage nicht "
       "best\xC3\xA4tigt)\n",
       {"Terminkollision!", "\"zwei\" am 15. 3. 2024 um 10:00 kollidiert mit \"Treffen\""}, 3},
      {"20240315,\"09:00\",\"eins\"\r\nkaputt\r\n20240315,\"11:00\",\"drei\"\r\n", 1,
       "1 Termine eingelesen!\nImport vorzeitig beendet: der Rest der Quelle wurde nicht eingelesen!\n",
       {"Fehler in ASCII-Datei!"}, 2},
      {"20240231,\"09:00\",\"nie\"\r\n", 1,
       "0 Termine eingelesen!\n1 Datens\xC3\xA4tze ohne g\xC3\xBCltiges Datum \xC3\xBC" "bergangen\n", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    fsys::copy_file(dir / "a.tq4", dir / "B.TQ4", fsys::copy_options::overwrite_existing);
    fsys::copy_file(dir / "a.tdx", dir / "B.TDX", fsys::copy_options::overwrite_existing);
    std::ofstream(dir / "in.txt", std::ios::binary | std::ios::trunc) << c.lines;
    auto r = q4({"import", path("b.tq4"), path("in.txt")});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out, c.out) << r.err;
    for (const char* part : c.err) EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
    const std::string listing = q4({"termine", path("b.tq4")}).out;
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), c.stored) << listing;
  }
}

}  // namespace
}  // namespace q4
