// The appointment engine on the real file system with a warm OS cache: showToday from opening
// the file to the finished today list, loadWhole, and the selection of a day and of about a
// hundred appointments, on files of 100,000 and 1,000,000 appointments spread over 30 years
// in two layouts of the data file: "entered" (each appointment written on a day up to 60
// days before its date, so the file runs roughly in date order, as a file filled over the
// years does) and "random" (records in no order at all, the worst case for reading). The
// second argument picks it (1 entered, 0 random). The safety copies
// the opening takes are timed apart through a file system that clocks its copyRange calls.
//
// The files are made once in $Q4_BENCH_DIR (default /tmp/q4-bench-engine) and kept there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "appointments/appointment_file.h"
#include "appwin/loading.h"
#include "appwin/selection.h"
#include "calendar/calendar_definition.h"
#include "platform/posix_file_system.h"
#include "storage/record_file.h"

namespace {

using namespace q4;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kFirstDay = 2451545;  // 1 January 2000
constexpr int kDays = 30 * 365 + 7;
constexpr std::int32_t kToday = kFirstDay + 15 * 365 + 100;

// Forwards everything; clocks the safety copies: the kernel copies alone (copyRange), and the
// whole of each copy, from creating the copy (a temporary "JQ" name) to giving it the
// original's time, with the making and removing of those names.
class TimingFileSystem : public FileSystem {
 public:
  std::int64_t copyNanos = 0;   // in copyRange
  std::int64_t copiesNanos = 0;  // the whole copies
  std::uint64_t copyBytes = 0;

  IoCode open(const FilePath& p, OpenMode m, FileHandle& h) override {
    if (m == OpenMode::create && isCopy(p)) copyStart_ = Clock::now();
    return fs.open(p, m, h);
  }
  IoCode close(FileHandle h) override { return fs.close(h); }
  IoCode read(FileHandle h, std::uint64_t o, void* b, std::size_t n, std::size_t& d) override {
    return fs.read(h, o, b, n, d);
  }
  IoCode write(FileHandle h, std::uint64_t o, const void* b, std::size_t n, std::size_t& d) override {
    return fs.write(h, o, b, n, d);
  }
  void readScattered(FileHandle h, std::span<ReadPiece> pieces) override { fs.readScattered(h, pieces); }
  IoCode fileSize(FileHandle h, std::uint64_t& s) override { return fs.fileSize(h, s); }
  IoCode truncate(FileHandle h, std::uint64_t s) override { return fs.truncate(h, s); }
  IoCode flush(FileHandle h) override { return fs.flush(h); }
  IoCode copyRange(FileHandle s, std::uint64_t so, FileHandle t, std::uint64_t to, std::size_t n,
                   std::size_t& d) override {
    auto start = Clock::now();
    IoCode c = fs.copyRange(s, so, t, to, n, d);
    copyNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    copyBytes += d;
    return c;
  }
  IoCode modificationTime(const FilePath& p, FileTime& t) override { return fs.modificationTime(p, t); }
  IoCode setModificationTime(const FilePath& p, FileTime t) override {
    IoCode c = fs.setModificationTime(p, t);
    if (isCopy(p)) copiesNanos += nanosSince(copyStart_);
    return c;
  }
  IoCode rename(const FilePath& a, const FilePath& b) override { return fs.rename(a, b); }
  IoCode replace(const FilePath& a, const FilePath& b) override { return fs.replace(a, b); }
  IoCode remove(const FilePath& p) override {
    auto start = Clock::now();
    IoCode c = fs.remove(p);
    if (isCopy(p)) copiesNanos += nanosSince(start);
    return c;
  }
  IoCode makeDirectory(const FilePath& p) override { return fs.makeDirectory(p); }
  IoCode removeDirectory(const FilePath& p) override { return fs.removeDirectory(p); }
  IoCode listDirectory(const FilePath& d, const std::string& p, std::vector<DirectoryEntry>& e) override {
    return fs.listDirectory(d, p, e);
  }
  IoCode stat(const FilePath& p, DirectoryEntry& e) override { return fs.stat(p, e); }
  IoCode freeSpace(const FilePath& p, std::uint64_t& b) override { return fs.freeSpace(p, b); }
  IoCode createTempFile(const std::string& p, FilePath& path) override {
    auto start = Clock::now();
    IoCode c = fs.createTempFile(p, path);
    copiesNanos += nanosSince(start);
    return c;
  }
  FilePath currentDirectory() override { return fs.currentDirectory(); }
  IoCode flushDirectory(const FilePath& d) override { return fs.flushDirectory(d); }
  IoCode openLockFile(const FilePath& p, FileHandle& h) override { return fs.openLockFile(p, h); }
  IoCode setLock(FileHandle h, int slot, LockKind kind) override { return fs.setLock(h, slot, kind); }
  IoCode setCurrentDirectory(const FilePath& p) override { return fs.setCurrentDirectory(p); }

 private:
  static bool isCopy(const FilePath& path) { return path.native().find("/JQ") != std::string::npos; }
  static std::int64_t nanosSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  }

  PosixFileSystem fs;
  Clock::time_point copyStart_;
};

// Answers No to every question (no past appointments, nothing created) and gives up on errors.
class BenchUi : public Ui {
 public:
  MessageAnswer messageBox(const MessageBoxSpec& request) override {
    if (request.buttons == MessageButtons::yesNo) return MessageAnswer::no;
    return request.buttons == MessageButtons::ok ? MessageAnswer::ok : MessageAnswer::cancel;
  }
  std::optional<FilePath> openFileName(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<FilePath> saveFileName(const FileDialogSpec&) override { return std::nullopt; }
  bool inputLine(const InputLineSpec&, std::string&) override { return false; }
  int showDialog(DialogData&) override { return kDialogCancel; }
  void beep() override {}
  Pointer setPointer(Pointer p) override { return p; }
};

std::string benchDirectory() {
  const char* d = std::getenv("Q4_BENCH_DIR");
  std::string dir = d ? d : "/tmp/q4-bench-engine";
  std::filesystem::create_directories(dir);
  return dir;
}

// One program run's services, as the desktop program holds them.
struct Rig {
  Rig() : storage(initStorage(fs)), store(fs, ui, *storage, events), ctx(store, calendars, clock) {
    calendars.addCalendar(newDefinition(FilePath::fromNative("/V_KAL.VR3"), 'G', clock));  // Saturday and Sunday off
    ctx.askPast = true;
    ctx.openWindow = [this](std::unique_ptr<AppointmentList> list, const std::string&) { shown = std::move(list); };
  }
  ~Rig() { shown.reset(); }

  TimingFileSystem fs;
  BenchUi ui;
  std::unique_ptr<Storage> storage;
  EventBus events;
  AppointmentStore store;
  FixedClock clock{kToday};
  CalendarList calendars;
  LoadingContext ctx;
  std::unique_ptr<AppointmentList> shown;
};

// The file of `count` appointments: made once (records in the layout asked for, then the index
// built by the first opening) and kept.
std::string appointmentFile(long count, bool entered) {
  const std::string name = benchDirectory() + "/ENGINE" + std::to_string(count) + (entered ? "E" : "R") + ".TQ4";
  const std::string index = name.substr(0, name.size() - 4) + ".TDX";
  if (std::filesystem::exists(name) && std::filesystem::exists(index)) return name;
  Rig rig;
  {
    SettingsBlock settings = encodeSettings(FileSettings{});
    installSettingsBlock(*rig.storage, settings.data(), settings.size());
    RecordFile f;
    createRecordFile(*rig.storage, f, FilePath::fromNative(name), static_cast<int>(kAppointmentRecordSize));
    closeRecordFile(*rig.storage, f);
  }
  std::mt19937 rng(4711);
  std::vector<AppointmentRecord> records;
  std::vector<std::pair<std::int32_t, long>> order;  // (day written, index)
  for (long i = 0; i < count; ++i) {
    AppointmentRecord r;
    r.key.day = kFirstDay + static_cast<std::int32_t>(rng() % kDays);
    const bool timed = rng() % 8 != 0;
    r.key.hour = timed ? static_cast<std::uint8_t>(7 + rng() % 13) : kNoTime;
    r.key.minute = timed ? static_cast<std::uint8_t>(15 * (rng() % 4)) : kNoTime;
    r.priority = static_cast<std::uint16_t>(rng() % 10);
    if (rng() % 10 == 0) {
      r.advanceNotice = static_cast<std::int16_t>(rng() % 15);
      r.advanceInWorkingDays = rng() % 2;
    }
    r.duration = 30;
    r.text = "Besprechung " + std::to_string(i) + " mit Frau M\xFCller im Raum " + std::to_string(rng() % 400);
    convertBeforeWrite(r);
    order.emplace_back(entered ? r.key.day - static_cast<std::int32_t>(rng() % 61) : 0, i);
    records.push_back(std::move(r));
  }
  // Random: in the order made (the days are random); entered: by the day they were written.
  if (entered) std::stable_sort(order.begin(), order.end());
  std::ofstream out(name, std::ios::binary | std::ios::app);
  std::vector<char> chunk;
  for (const auto& [written, i] : order) {
    RecordBuffer b = encodeRecord(records[static_cast<std::size_t>(i)]);
    chunk.insert(chunk.end(), b.begin(), b.end());
    if (chunk.size() >= (1u << 20)) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
  }
  out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  out.close();
  AppointmentFile* file = openAppointmentFile(rig.store, FilePath::fromNative(name), false);  // builds the index
  releaseAppointmentFile(file);
  return name;
}

// What the timed calls took in all, and of it in the safety copies.
struct Timed {
  std::int64_t total = 0, copies = 0, kernelCopy = 0;
  std::uint64_t bytes = 0;

  template <class Op>
  void run(TimingFileSystem& fs, Op&& op) {
    const std::int64_t copies0 = fs.copiesNanos, kernel0 = fs.copyNanos;
    const std::uint64_t bytes0 = fs.copyBytes;
    auto start = Clock::now();
    op();
    total += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    copies += fs.copiesNanos - copies0;
    kernelCopy += fs.copyNanos - kernel0;
    bytes += fs.copyBytes - bytes0;
  }
};

void reportCopies(benchmark::State& state, const Timed& t) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters["total_ms"] = t.total / 1e6 / iterations;
  state.counters["copies_ms"] = t.copies / 1e6 / iterations;
  state.counters["without_copies_ms"] = (t.total - t.copies) / 1e6 / iterations;
  // The copies' rate as a whole, and the kernel copy's alone.
  state.counters["copies_GB_per_s"] = t.copies ? t.bytes / (t.copies / 1e9) / 1e9 : 0;
  state.counters["kernel_copy_GB_per_s"] = t.kernelCopy ? t.bytes / (t.kernelCopy / 1e9) / 1e9 : 0;
}

void BM_ShowToday(benchmark::State& state) {
  const std::string name = appointmentFile(state.range(0), state.range(1) != 0);
  Rig rig;
  Timed timed;
  std::size_t entries = 0;
  for (auto _ : state) {
    bool shown = false;
    timed.run(rig.fs, [&] { shown = showToday(rig.ctx, FilePath::fromNative(name), 3); });
    if (!shown) state.SkipWithError("no today list");
    state.PauseTiming();
    entries = rig.shown ? rig.shown->size() : 0;
    rig.shown.reset();  // the window closes: the file is released and its copies deleted
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(entries);
  reportCopies(state, timed);
}

// The steps of showToday one by one (opening without its copies, today's selection, the notice,
// the test for past appointments), to show where the time goes.
void BM_ShowTodaySteps(benchmark::State& state) {
  const std::string name = appointmentFile(state.range(0), state.range(1) != 0);
  Rig rig;
  Timed open, today, notice, past;
  for (auto _ : state) {
    std::unique_ptr<AppointmentList> list;
    open.run(rig.fs, [&] {
      closeAllFiles(rig.store);
      list = std::make_unique<AppointmentList>(openAppointmentFile(rig.store, FilePath::fromNative(name), true));
    });
    today.run(rig.fs, [&] { selectAppointments(*list, kToday, kToday); });
    notice.run(rig.fs, [&] { addAdvanceNotice(*list, 3, false, rig.calendars, rig.clock); });
    past.run(rig.fs, [&] {
      bool ok = true;
      benchmark::DoNotOptimize(hasPastAppointments(*list->file(), kToday, ok));
    });
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["open_without_copies_ms"] = (open.total - open.copies) / 1e6 / n;
  state.counters["today_ms"] = today.total / 1e6 / n;
  state.counters["notice_ms"] = notice.total / 1e6 / n;
  state.counters["past_test_ms"] = past.total / 1e6 / n;
}

void BM_LoadWhole(benchmark::State& state) {
  const std::string name = appointmentFile(state.range(0), state.range(1) != 0);
  Rig rig;
  Timed timed;
  for (auto _ : state) {
    timed.run(rig.fs, [&] { loadWhole(rig.ctx, FilePath::fromNative(name)); });
    state.PauseTiming();
    if (!rig.shown || rig.shown->size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("short list");
    rig.shown.reset();
    state.ResumeTiming();
  }
  reportCopies(state, timed);
}

// Selecting from an open file: one day (about count / 11000 appointments), or a range of
// about a hundred, so that the cost per selected appointment can be compared across sizes.
void select(benchmark::State& state, int days) {
  const std::string name = appointmentFile(state.range(0), state.range(1) != 0);
  Rig rig;
  AppointmentFile* file = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
  std::mt19937 rng(1);
  std::size_t selected = 0;
  for (auto _ : state) {
    AppointmentList list(openAppointmentFile(rig.store, FilePath::fromNative(name), false));
    const std::int32_t from = kFirstDay + static_cast<std::int32_t>(rng() % (kDays - days));
    selectAppointments(list, from, from + days - 1);
    selected += list.size();
  }
  state.counters["selected"] = static_cast<double>(selected) / static_cast<double>(state.iterations());
  state.counters["us_per_appointment"] = benchmark::Counter(
      static_cast<double>(selected), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  releaseAppointmentFile(file);
}

// The advance notice alone on an open file: the walk over the next 100 working days.
void BM_AdvanceNotice(benchmark::State& state) {
  const std::string name = appointmentFile(state.range(0), state.range(1) != 0);
  Rig rig;
  AppointmentFile* file = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
  std::size_t added = 0;
  for (auto _ : state) {
    AppointmentList list(openAppointmentFile(rig.store, FilePath::fromNative(name), false));
    addAdvanceNotice(list, 3, false, rig.calendars, rig.clock);
    added = list.size();
  }
  state.counters["added"] = static_cast<double>(added);
  releaseAppointmentFile(file);
}

// The automatic transfer's look at every appointment before today (the bench files hold no
// rules, so nothing is planned): it costs in proportion to the past of the file.
void BM_TransferLookup(benchmark::State& state) {
  const std::string name = appointmentFile(state.range(0), state.range(1) != 0);
  Rig rig;
  AppointmentFile* file = openAppointmentFile(rig.store, FilePath::fromNative(name), false);
  for (auto _ : state) benchmark::DoNotOptimize(transferRecurring(rig.ctx, *file));
  releaseAppointmentFile(file);
}

void BM_SelectDay(benchmark::State& state) { select(state, 1); }
void BM_SelectHundred(benchmark::State& state) { select(state, state.range(0) >= 1000000 ? 1 : 11); }

void sizesAndLayouts(benchmark::internal::Benchmark* b) {
  b->ArgNames({"appointments", "entered"});
  for (long count : {100000L, 1000000L})
    for (long entered : {1L, 0L}) b->Args({count, entered});
}

BENCHMARK(BM_ShowToday)->Apply(sizesAndLayouts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowTodaySteps)->Apply(sizesAndLayouts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadWhole)->Args({100000, 1})->Args({100000, 0})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_LoadWhole)->Args({1000000, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_AdvanceNotice)->Apply(sizesAndLayouts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransferLookup)->Apply(sizesAndLayouts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectDay)->Apply(sizesAndLayouts)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SelectHundred)->Apply(sizesAndLayouts)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
