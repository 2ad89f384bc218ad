// Fuzz target of the appointment file on the real file system: a data file and an index from
// the input are written into a scratch folder (the index given the data file's time, so that a
// damaged index is trusted unless its own state says otherwise), then read the ways the
// programs read them: the whole file and a period selected, the whole file loaded, the today
// list with its advance notice and past appointments, each through the POSIX reads (the
// scattered reads of several threads included). Nothing may crash or hang, and a listing
// must never hold an appointment twice or one the data file does not have.
//
// Input: flags (bit 0 the index carries the unfinished mark, bit 1 a period instead of the
// whole file), the period's start as a day offset byte, then the data file and the index as
// blocks with a 16-bit length.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "appointments/appointment_file.h"
#include "appwin/appointment_list.h"
#include "appwin/loading.h"
#include "appwin/selection.h"
#include "calendar/calendar_definition.h"
#include "fuzz_support.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "storage/storage.h"

using namespace q4;

namespace {

constexpr std::int32_t kToday = 2451550;

const std::string& scratch() {
  static const std::string dir = [] {
    std::string d = "/tmp/q4fuzzXXXXXX";
    if (!mkdtemp(d.data())) abort();
    setenv("Q4_HOME", (d + "/home").c_str(), 1);
    setenv("Q4_LOCK_WAIT_MS", "0", 1);
    return d;
  }();
  return dir;
}

void put(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// The list holds each record once and only live records of the data file.
void expectSoundList(const AppointmentList& list, const std::string& data) {
  std::set<std::int32_t> seen;
  for (const auto& e : list.entries()) {
    if (!seen.insert(e->recordNumber).second) fuzz::fail("an appointment listed twice");
    const std::size_t at = static_cast<std::size_t>(e->recordNumber) * kAppointmentRecordSize;
    if (e->recordNumber <= 0 || at + kAppointmentRecordSize > data.size()) fuzz::fail("a listed record beyond the file");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::Input in(bytes, size);
  const std::uint8_t flags = in.byte();
  const std::uint8_t offset = in.byte();
  const std::string dataImage = in.block();
  std::string indexImage = in.block();
  if ((flags & 1) && indexImage.size() > kUnfinishedMarkOffset) indexImage[kUnfinishedMarkOffset] = 1;

  const std::string data = scratch() + "/A.TQ4", index = scratch() + "/A.TDX";
  put(data, dataImage);
  put(index, indexImage);
  std::filesystem::last_write_time(index, std::filesystem::last_write_time(data));

  PosixFileSystem fs;
  fuzz::AnsweringUi ui;
  auto storage = initStorage(fs);
  EventBus events;
  AppointmentStore store(fs, ui, *storage, events);
  store.access = AccessMode::read;
  store.safetyCopies = false;
  FixedClock clock(kToday);
  CalendarList calendars;
  calendars.addCalendar(newDefinition(FilePath::fromNative("/V_KAL.VR3"), 'G', clock));
  LoadingContext ctx(store, calendars, clock);
  // The windows the loading opens: their lists are checked against the data file.
  ctx.openWindow = [&](std::unique_ptr<AppointmentList> list, const std::string&) {
    expectSoundList(*list, dataImage);
  };

  {
    AppointmentFile* file = openAppointmentFile(store, FilePath::fromNative(data), false);
    std::unique_ptr<AppointmentList> list = file ? std::make_unique<AppointmentList>(file) : nullptr;
    if (list) {
      const bool period = flags & 2;
      if (selectAppointments(*list, period ? kToday - 128 + offset : 0, period ? kToday + offset : kLastDay))
        expectSoundList(*list, dataImage);
    }
  }
  loadWhole(ctx, FilePath::fromNative(data));
  showToday(ctx, FilePath::fromNative(data), static_cast<std::int16_t>(offset % 10));
  store.openFiles.clear();
  return 0;
}
