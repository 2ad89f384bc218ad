// Speed of import and export: 100,000 appointments exported into each format from a file on
// the real file system, and imported back into a fresh file through the placement (no time
// grid, so each appointment costs one collision look-up, one record and one index insert).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "appointments/exchange.h"
#include "platform/posix_file_system.h"
#include "storage/storage.h"
#include "quiet_ui.h"

namespace {

using namespace q4;
namespace fsys = std::filesystem;

constexpr int kAppointments = 100000;
constexpr std::int32_t kFirstDay = 2460311;  // 1 January 2024

// Members are built in this order and destroyed in reverse: storage needs fs, and store needs fs,
// ui, storage and events, so store has to stay below all four.
struct Rig {
  Rig() : storage(initStorage(fs)), store(fs, ui, *storage, events) {}
  PosixFileSystem fs;
  QuietUi ui;
  std::unique_ptr<Storage> storage;
  EventBus events;
  AppointmentStore store;
  FixedClock clock{kFirstDay};
};

const fsys::path& workDir() {
  // The initializer runs on the first call only: the directory is emptied once per process, so
  // nothing from an earlier run is reused, while the benchmarks of one run share their files.
  static fsys::path dir = [] {
    fsys::path d = fsys::temp_directory_path() / "q4_bench_exchange";
    fsys::remove_all(d);
    fsys::create_directories(d);
    return d;
  }();
  return dir;
}

std::string name(const std::string& file) { return (workDir() / file).string(); }

// The source file: 100,000 appointments, ten a day at distinct times, made once.
void makeSource(Rig& rig) {
  // Each benchmark has its own Rig, but the file on disk outlives it, so only the first call in
  // the process writes it.
  static bool made = false;
  if (made) return;
  made = true;
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name("quelle.tq4")), false);
  rig.store.durableSaves = false;
  for (int i = 0; i < kAppointments; ++i) {
    ListEntry e;
    // The day advances every ten appointments and the hour runs from 8 to 17: i = 25 falls on
    // kFirstDay + 2 at 13:15, the last one on kFirstDay + 9999.
    e.record.key = {kFirstDay + i / 10, static_cast<std::uint8_t>(8 + i % 10), 15, 6};
    e.record.text = "Termin Nummer " + std::to_string(i) + " mit einem Text mittlerer L\xE4nge";
    e.record.duration = 30;
    e.file = f;
    saveEntry(e, *f);
  }
  releaseAppointmentFile(f);
}

const ExportFormat kFormats[] = {ExportFormat::appointmentFile, ExportFormat::dbase, ExportFormat::ascii,
                                 ExportFormat::icalendar};
// Parallel to kFormats: the benchmark argument, 0 to 3, indexes both, so a new format needs an
// entry in each and a wider DenseRange.
const char* const kNames[] = {"aus.tq4", "aus.dbf", "aus.txt", "aus.ics"};

void BM_Export(benchmark::State& state) {
  Rig rig;
  makeSource(rig);
  const int k = static_cast<int>(state.range(0));
  AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name("quelle.tq4")), false);
  ExchangeWindow window{PlacementTarget{*f, nullptr, {}}, rig.clock};
  long count = 0;
  for (auto _ : state) count = exportToFile(window, FilePath::fromNative(name(kNames[k])), kFormats[k]).count;
  releaseAppointmentFile(f);
  state.SetLabel(kNames[k]);
  state.counters["appointments"] = static_cast<double>(count);
}
BENCHMARK(BM_Export)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Import(benchmark::State& state) {
  Rig rig;
  makeSource(rig);
  const int k = static_cast<int>(state.range(0));
  {
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(name("quelle.tq4")), false);
    ExchangeWindow window{PlacementTarget{*f, nullptr, {}}, rig.clock};
    // Normally BM_Export has left this file behind; when a filter runs the import alone, it is
    // exported here, before the timed loop.
    if (!fsys::exists(name(kNames[k]))) exportToFile(window, FilePath::fromNative(name(kNames[k])), kFormats[k]);
    releaseAppointmentFile(f);
  }
  long count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string target = name("ziel" + std::to_string(k) + ".tq4");
    // Data file and index are both removed, so that the import starts from an empty target.
    fsys::remove(target);
    fsys::remove(name("ziel" + std::to_string(k) + ".tdx"));
    AppointmentFile* f = openAppointmentFile(rig.store, FilePath::fromNative(target), false);
    ExchangeWindow window{PlacementTarget{*f, nullptr, {}}, rig.clock};
    state.ResumeTiming();
    count = importFromFile(window, FilePath::fromNative(name(kNames[k]))).stats.read;
    // Closing is inside the timed part, so its cost counts towards the import; the release below
    // is not timed.
    closeFiles(*f);
    state.PauseTiming();
    releaseAppointmentFile(f);
    state.ResumeTiming();
  }
  state.SetLabel(kNames[k]);
  state.counters["appointments"] = static_cast<double>(count);
}
BENCHMARK(BM_Import)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
