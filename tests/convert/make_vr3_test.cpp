// MakeVR3: converting a VR2 file built here into VR3, the usage and error paths, and the
// built program itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "calendar/calendar_definition_format.h"
#include "convert/make_vr3.h"
#include "fake_file_system.h"
#include "path_lists.h"
#include "platform/codepage.h"
#include "run_program.h"

namespace q4 {
namespace {

using testing::FakeFileSystem;

// A VR2 file: fixed name fields of L + 1 bytes with rubbish after the names, as old files had.
std::string vr2File(const std::vector<std::string>& weekdays, const std::vector<std::string>& months,
                    const std::vector<std::pair<std::string, std::string>>& holidays,
                    std::string_view signature = kVr2Signature) {
  Vr2Header h = makeVr2Header();
  std::copy(signature.begin(), signature.end(), h.signature.begin() + 1);
  h.typeLetter = 'G';
  h.weekdayCount = static_cast<std::uint8_t>(weekdays.size());
  h.weekdayFieldLength = 12;
  h.monthCount = static_cast<std::uint8_t>(months.size());
  h.monthFieldLength = 15;
  h.holidayCount = static_cast<std::int16_t>(holidays.size());
  h.holidayFieldLength = 30;
  h.weekend = {5, 1, 6, 0};
  std::uint8_t header[kVr2HeaderSize];
  encodeVr2Header(h, header);
  std::string out(reinterpret_cast<char*>(header), sizeof header);
  auto field = [&](const std::string& name, int length) {
    std::string f(static_cast<std::size_t>(length) + 1, '#');
    f[0] = static_cast<char>(name.size());
    f.replace(1, name.size(), name);
    out += f;
  };
  for (const auto& n : weekdays) field(n, 12);
  for (const auto& n : months) field(n, 15);
  for (const auto& n : holidays) field(n.first, 30);
  for (const auto& n : holidays) out += n.second;
  return out;
}

const std::string kRule1("\x01\x00\x00\x00\x00" "D\x01\x00\x00\x00\x00", 11);
const std::string kRule2("\x00\xC2\x07\x00\x00" "A\xF5\xFF\x12\x34\x00", 11);

std::string expectedVr3(const std::vector<std::string>& names, int holidays,
                        const std::vector<std::string>& rules) {
  DefinitionHeader h = makeDefinitionHeader('G', 2, 1);
  h.holidayCount = static_cast<std::int16_t>(holidays);
  h.firstWeekendDay = 5;
  h.firstWeekendEnabled = 1;
  h.secondWeekendDay = 6;
  h.secondWeekendEnabled = 0;
  std::uint8_t bytes[kVr3HeaderSize];
  encodeDefinitionHeader(h, bytes);
  std::string out(reinterpret_cast<char*>(bytes), sizeof bytes);
  for (const auto& n : names) out += static_cast<char>(n.size()) + n;
  for (const auto& r : rules) out += r;
  return out;
}

int run(FakeFileSystem& fs, const std::vector<std::string>& args, std::string& output) {
  std::ostringstream out;
  const int code = runMakeVr3(testing::pathsOf(args), fs, out);
  output = out.str();
  return code;
}

const std::string kTitle =
    "MakeVR3 1.0 - Konverter f\xC3\xBCr Q4-Kalenderdefinitionen\n"
    "Wandelt Kalender-Dateien vom VR2-Format ins VR3-Format um\n";

TEST(MakeVr3, ConvertsBesideTheInputAndDropsTheFieldRests) {
  FakeFileSystem fs;
  const std::string umlaut = ansiToOem("Bu\xDF");  // names stay in the DOS code page
  fs.putFile("/K/STANDARD.VR2",
             vr2File({"Mo", ""}, {"Jan"}, {{"Neujahr", kRule1}, {umlaut, kRule2}}));
  std::string out;
  EXPECT_EQ(run(fs, {"/K/STANDARD"}, out), 0);
  EXPECT_EQ(out, kTitle + "Fertig!\n");
  EXPECT_EQ(fs.fileContent("/K/STANDARD.VR3"),
            expectedVr3({"Mo", "", "Jan", "Neujahr", umlaut}, 2, {kRule1, kRule2}));
  // Without holidays: the header and the weekday and month names only.
  fs.putFile("/K/LEER.VR2", vr2File({"Mo", ""}, {"Jan"}, {}));
  EXPECT_EQ(run(fs, {"/K/LEER.VR2"}, out), 0);
  EXPECT_EQ(fs.fileContent("/K/LEER.VR3")->size(), kVr3HeaderSize + 3 + 1 + 4);
}

TEST(MakeVr3, UsageAndMessages) {
  FakeFileSystem fs;
  std::string out;
  const std::string usage = kTitle + "\nAufruf: MakeVR3 <Dateiname>\n";
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"/?"}, {"/h"}, {"/H"}, {"?"}, {"A", "B"}}) {
    EXPECT_EQ(run(fs, args, out), 255);
    EXPECT_EQ(out, usage);
  }
  EXPECT_EQ(run(fs, {"/K/FEHLT"}, out), 3);  // its folder is missing too
  EXPECT_EQ(out, kTitle + "Datei /K/FEHLT.VR2 nicht gefunden!\n");
  // A name beyond Windows-1252 is printed as the system spells it, in UTF-8.
  EXPECT_EQ(run(fs, {"/K/\xC5\x81\xC3\xB3" "d\xC5\xBA"}, out), 3);
  EXPECT_EQ(out, kTitle + "Datei /K/\xC5\x81\xC3\xB3" "d\xC5\xBA.vr2 nicht gefunden!\n");  // the extension follows its letters

  // The first nine characters of the signature are free; the tenth is not.
  std::string other(kVr2Signature);
  other.replace(0, 9, "ANDERS   ");
  fs.putFile("/OK.VR2", vr2File({"Mo", "Di"}, {"Jan"}, {}, other));
  EXPECT_EQ(run(fs, {"/OK.VR2"}, out), 0);
  EXPECT_EQ(out, kTitle + "Fertig!\n");
  other[9] = '!';
  fs.putFile("/BAD.VR2", vr2File({"Mo", "Di"}, {"Jan"}, {}, other));
  fs.putFile("/BAD.VR3", "old");
  EXPECT_EQ(run(fs, {"/BAD.VR2"}, out), 13);
  EXPECT_EQ(out, kTitle + "Datei /BAD.VR2 ung\xC3\xBCltig!\n");
  EXPECT_EQ(fs.fileContent("/BAD.VR3"), "old");
}

TEST(MakeVr3, AShortFileIsARuntimeErrorAndLeavesNoHalfFile) {
  FakeFileSystem fs;
  std::string file = vr2File({"Mo", "Di"}, {"Jan"}, {{"Neujahr", kRule1}});
  file.resize(file.size() - 4);
  fs.putFile("/CUT.VR2", file);
  std::string out;
  EXPECT_EQ(run(fs, {"/CUT.VR2"}, out), 100);
  EXPECT_EQ(out, kTitle + "Laufzeitfehler 100 bei /CUT.VR2\n");
  EXPECT_FALSE(fs.fileContent("/CUT.VR3"));
  EXPECT_EQ(fs.fileContent("/CUT.VR2"), file);
  // A VR3 file that was there stays whole, also when the disk is full or the flush fails.
  fs.putFile("/CUT.VR2", vr2File({"Mo", "Di"}, {"Jan"}, {{"Neujahr", kRule1}}));
  fs.putFile("/CUT.VR3", "bisher");
  const struct {
    const char* what;
    std::optional<std::uint64_t> freeSpace;
    std::optional<testing::Fault> fault;
  } cases[] = {{"disk full", 10, std::nullopt}, {"flush", std::nullopt, testing::failAt(1, testing::FsOp::flush, 101)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs.clearFaults();
    fs.setFreeSpace(c.freeSpace);
    if (c.fault) fs.addFault(*c.fault);
    EXPECT_EQ(run(fs, {"/CUT.VR2"}, out), 101);
    EXPECT_EQ(fs.fileContent("/CUT.VR3"), "bisher");
    EXPECT_EQ(fs.allFiles(), (std::vector<std::string>{"/CUT.VR2", "/CUT.VR3"}));
  }
}

TEST(MakeVr3, TheBuiltProgram) {
  namespace fsys = std::filesystem;
  const fsys::path dir = fsys::temp_directory_path() / ("makevr3_test_" + std::to_string(::getpid()));
  fsys::create_directories(dir);
  const fsys::path input = dir / "STANDARD.VR2";
  {
    std::ofstream f(input, std::ios::binary);
    f << vr2File({"Mo", ""}, {"Jan"}, {{"Neujahr", kRule1}});
  }
  const std::string program = testing::binDirectory() + "/MakeVR3";
  auto result = testing::runProgram(program, {(dir / "STANDARD").string()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kTitle + "Fertig!\n");
  std::ifstream converted(dir / "STANDARD.VR3", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(converted)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, expectedVr3({"Mo", "", "Jan", "Neujahr"}, 1, {kRule1}));
  result = testing::runProgram(program, {});
  EXPECT_EQ(result.exitCode, 255);

  // Names and texts in UTF-8 as the terminal has them; the added extensions in the name's letters.
  fsys::copy_file(input, dir / "k\xC3\xA4se.vr2");
  result = testing::runProgram(program, {(dir / "k\xC3\xA4se").string()});
  EXPECT_EQ(result.out, kTitle + "Fertig!\n");
  EXPECT_TRUE(fsys::exists(dir / "k\xC3\xA4se.vr3"));
  result = testing::runProgram(program, {(dir / "M\xC3\xBCll").string()});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, kTitle + "Datei " + (dir / "M\xC3\xBCll.VR2").string() + " nicht gefunden!\n");
  fsys::remove_all(dir);
}

}  // namespace
}  // namespace q4
