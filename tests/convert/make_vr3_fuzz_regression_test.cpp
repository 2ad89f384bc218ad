// VR2 files the fuzzer found that the converter turned into VR3 files the program refuses.
#include <gtest/gtest.h>

#include <sstream>

#include "calendar/calendar_definition_format.h"
#include "convert/make_vr3.h"
#include "fake_file_system.h"

namespace q4 {
namespace {

// A VR2 file of the header alone: no names, no holidays unless the count says otherwise.
std::string headerOnly(char typeLetter, std::int16_t holidayCount) {
  Vr2Header h = makeVr2Header();
  h.typeLetter = typeLetter;
  h.holidayCount = holidayCount;
  std::uint8_t bytes[kVr2HeaderSize];
  encodeVr2Header(h, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

// A type letter outside the program's calendar systems and a negative holiday count used to
// be copied into the VR3 header ("Fertig!"), and the program then refused the file as
// invalid or cut short. They are invalid VR2 files: the message, no VR3 file, the exit code of invalid data.
TEST(MakeVr3FuzzRegression, AFileThatWouldGiveAnUnreadableDefinitionIsInvalid) {
  struct Case {
    char type;
    std::int16_t holidays;
  };
  for (const Case& c : {Case{'\0', 0}, Case{'X', 0}, Case{'g', 0}, Case{'G', -1}, Case{'G', -32768}}) {
    SCOPED_TRACE(std::string(1, c.type) + " " + std::to_string(c.holidays));
    testing::FakeFileSystem fs;
    fs.putFile("/K.VR2", headerOnly(c.type, c.holidays));
    std::ostringstream out;
    EXPECT_EQ(runMakeVr3({FilePath::fromNative("/K.VR2")}, fs, out), kMakeVr3ExitInvalid);
    EXPECT_NE(out.str().find("Datei /K.VR2 ung\xC3\xBCltig!\n"), std::string::npos) << out.str();
    EXPECT_FALSE(fs.fileContent("/K.VR3"));
  }
  // The same header with a known type and no holidays converts.
  testing::FakeFileSystem fs;
  fs.putFile("/K.VR2", headerOnly('G', 0));
  std::ostringstream out;
  EXPECT_EQ(runMakeVr3({FilePath::fromNative("/K.VR2")}, fs, out), 0);
  ASSERT_TRUE(fs.fileContent("/K.VR3"));
  const std::string vr3 = *fs.fileContent("/K.VR3");
  DefinitionImage image;
  EXPECT_EQ(decodeDefinitionFile(std::vector<std::uint8_t>(vr3.begin(), vr3.end()), image), DefinitionParseError::none);
}

}  // namespace
}  // namespace q4
