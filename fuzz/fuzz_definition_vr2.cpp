// Fuzz target of the old calendar definition format (VR2) through the converter MakeVR3: the
// file from the input is converted in the in-memory file system. Nothing may crash or hang;
// and whatever VR3 file the converter writes must be one the program loads.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_definition_file.h"
#include "calendar/calendar_definition_format.h"
#include "convert/make_vr3.h"
#include "fake_file_system.h"
#include "fuzz_support.h"
#include "platform/clock.h"

using namespace q4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  testing::FakeFileSystem fs;
  fs.putFile("/K.VR2", std::string(reinterpret_cast<const char*>(bytes), size));
  std::ostringstream out;
  int code = runMakeVr3({FilePath::fromNative("/K.VR2")}, fs, out);
  std::optional<std::string> written = fs.fileContent("/K.VR3");
  if (code == 0 && written) {
    std::vector<std::uint8_t> raw(written->begin(), written->end());
    DefinitionImage image;
    DefinitionParseError e = decodeDefinitionFile(raw, image);
    if (e != DefinitionParseError::none)
      fuzz::fail("the converter wrote a VR3 file the program cannot read (" + std::to_string(static_cast<int>(e)) +
                 "): " + out.str());
    fuzz::AnsweringUi ui;
    FileContext ctx{fs, ui};
    FixedClock clock(2451545);
    if (!loadDefinition(ctx, clock, FilePath::fromNative("/K.VR3"))) fuzz::fail("the program refuses the converter's VR3 file");
  }
  return 0;
}
