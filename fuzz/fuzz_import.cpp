// Fuzz target of the import readers: a file from the input is imported into a fresh
// appointment file through the format detection and the reader of its format (another
// appointment file with its index, the predecessor program's records, a dBase III+ table, the
// ASCII lines, iCalendar), every appointment placed through the time grid. Nothing may crash,
// hang or leak; and the target file must pass its check afterwards.
//
// Input: flags (bits 0..2 how many placement dialogs are confirmed before the rest are
// cancelled), then the file and, for an appointment file, its index, as blocks with a 16-bit
// length.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "appointments/appointment_file.h"
#include "appointments/exchange.h"
#include "appointments/file_check.h"
#include "fake_file_system.h"
#include "fuzz_support.h"
#include "platform/clock.h"
#include "storage/storage.h"

using namespace q4;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::Input in(bytes, size);
  std::uint8_t flags = in.byte();
  std::string source = in.block();
  std::string sourceIndex = in.block();

  testing::FakeFileSystem fs;
  const FileTime t = 1700000000LL * 1000000000LL;
  fs.putFile("/S.TQ4", source, t);
  fs.putFile("/S.TDX", sourceIndex, t);
  fuzz::AnsweringUi ui;
  ui.dialogOks = flags & 7;
  auto storage = initStorage(fs);
  EventBus events;
  AppointmentStore store(fs, ui, *storage, events);
  FixedClock clock(2460385, {12, 0, 0});

  AppointmentFile* target = openAppointmentFile(store, FilePath::fromNative("/Z.TQ4"), false);
  if (!target) fuzz::fail("the target file could not be created");
  {
    ExchangeWindow window{PlacementTarget{*target, nullptr, {}}, clock};
    ImportResult r = importFromFile(window, FilePath::fromNative("/S.TQ4"));
    // Q4_FUZZ_VERBOSE=1 tells what an input did, for looking at seeds and findings.
    static const bool verbose = std::getenv("Q4_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "import ran %d, %ld read, %ld messages\n", r.ran, r.stats.read, ui.messages);
  }
  AppointmentCheck check = checkAppointmentFile(*target);
  if (!check.ok()) {
    std::string what;
    for (const auto& f : check.findings) what += f + "; ";
    fuzz::fail("the import left the target file damaged: " + what);
  }
  closeAppointmentFile(*target, false);
  releaseAppointmentFile(target);
  return 0;
}
