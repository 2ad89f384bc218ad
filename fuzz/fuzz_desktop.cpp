// Fuzz target of the desktop file (Q4.DSK): the head and the whole file are decoded from the
// input. Nothing may crash, hang or read outside the input; and a desktop that was read must
// write and read back to the same bytes, or every session would change the file further.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "shell/desktop_file.h"

using namespace q4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::vector<std::uint8_t> input(bytes, bytes + size);
  (void)decodeDesktopNames(input);
  const std::optional<DesktopImage> image = decodeDesktop(input);
  if (!image) return 0;
  const std::vector<std::uint8_t> written = encodeDesktop(*image);
  const std::optional<DesktopImage> again = decodeDesktop(written);
  if (!again) fuzz::fail("a desktop that was read could not be read back after writing");
  if (encodeDesktop(*again) != written) fuzz::fail("a desktop keeps changing on writing and reading back");
  return 0;
}
