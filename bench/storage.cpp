// The record layer against SQLite on one appointment workload: inserting appointment keys
// (day number big-endian, hour, minute; many equal keys) with their 312-byte records, exact
// lookups of random keys, and walking all entries of random days. Both run on the real file
// system in a temporary directory; SQLite keeps its default page cache, the record layer its
// 47-page cache. Q4_BENCH_ENTRIES sets the number of appointments (default 1,000,000).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "storage/btree_index.h"
#include "storage/page_cache.h"
#include "storage/record_file.h"
#include "storage/storage.h"

namespace {

using namespace q4;

// Six benchmark functions, three for each engine, run over one shared workload and put their wall
// time into the map that main turns into a table of ratios. The two insert runs come first and
// leave their files in the temporary directory, where the lookup and day walk runs open them
// again. A stopwatch started after the setup supplies the time reported to the library, so opening
// a database or preparing a query for reading stays outside it. Main removes the directory once
// the runs are over.
constexpr int kRecordSize = 312;
constexpr std::int32_t kFirstDay = 2451545;  // 1 January 2000
// 10957 days, so the generated day numbers run from 2451545 to 2462501.
constexpr int kDays = 30 * 365 + 7;

struct Workload {
  std::vector<std::string> keys;     // in insertion order
  std::vector<std::string> lookups;  // keys that are in the index
  std::vector<std::int32_t> days;    // days to walk
};

// The big-endian day makes plain byte order the same as time order, which both engines' range
// walks rely on. Day 2451545 at 9:30 becomes 00 25 68 59 09 1E.
std::string appointmentKey(std::int32_t day, int hour, int minute) {
  std::string k(6, '\0');
  putU32BE(reinterpret_cast<std::uint8_t*>(k.data()), static_cast<std::uint32_t>(day));
  k[4] = static_cast<char>(hour);
  k[5] = static_cast<char>(minute);
  return k;
}

const Workload& workload() {
  static const Workload w = [] {
    Workload out;
    long n = 1000000;
    if (const char* e = std::getenv("Q4_BENCH_ENTRIES")) n = std::atol(e);
    // The fixed seed gives the same keys, lookups and days on each run with the same number of
    // entries, so results can be compared.
    std::mt19937 rng(4711);
    for (long i = 0; i < n; ++i) {
      std::int32_t day = kFirstDay + static_cast<std::int32_t>(rng() % kDays);
      // Office hours on the half hour, now and then an appointment without a time.
      int hour = rng() % 10 == 0 ? 255 : 8 + static_cast<int>(rng() % 12);
      // Twelve hours with two half hours and the untimed form make 25 possible keys a day, about
      // 274,000 over all days. A million appointments therefore share a key between three and four
      // at a time on average.
      int minute = hour == 255 ? 0 : 30 * static_cast<int>(rng() % 2);
      out.keys.push_back(appointmentKey(day, hour, minute));
    }
    // Drawn from the inserted keys, so each lookup must hit; both lookup runs fail if one does
    // not.
    for (int i = 0; i < 100000; ++i) out.lookups.push_back(out.keys[rng() % out.keys.size()]);
    for (int i = 0; i < 10000; ++i) out.days.push_back(kFirstDay + static_cast<std::int32_t>(rng() % kDays));
    return out;
  }();
  return w;
}

// Bytes 0 to 3 stay zero, the key lies in 4 to 9, and from 12 on letters follow that shift with i,
// so neighbouring records differ. Record 0 starts its letters with 'm', as 12 % 26 is 12.
std::vector<std::uint8_t> recordFor(const std::string& key, long i) {
  std::vector<std::uint8_t> r(kRecordSize, 0);
  std::copy(key.begin(), key.end(), r.begin() + 4);
  for (int j = 12; j < kRecordSize; ++j) r[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>('a' + (i + j) % 26);
  return r;
}

// The directory is made on the first call and the same path returned afterwards. mkdtemp writes
// the final name over the X's in place, hence the writable string.
std::string& directory() {
  static std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "q4bench-XXXXXX").string();
    if (!mkdtemp(t.data())) std::abort();
    return t;
  }();
  return dir;
}
std::string q4Data() { return directory() + "/BENCH.TQ4"; }
std::string q4Index() { return directory() + "/BENCH.TDX"; }
std::string sqliteFile() { return directory() + "/bench.sqlite"; }

// The names are an operation, a blank and the engine; main puts them together the same way to find
// the pairs, so a renamed entry drops out of the table.
std::map<std::string, double> seconds;  // wall time of each measured run, for the ratios

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// SkipWithError only marks the run as failed and does not leave the function, so callers return
// right after it.
void fail(benchmark::State& state, const std::string& what) { state.SkipWithError(what.c_str()); }

// ---- the record layer ----

struct Q4Files {
  PosixFileSystem fs;
  // Built from fs, so it must stand after it; members are destroyed in reverse order, and the file
  // system outlives the storage.
  std::unique_ptr<Storage> s = initStorage(fs);
  RecordFile data;
  BTreeIndex index;
};

void Q4Insert(benchmark::State& state) {
  const Workload& w = workload();
  for (auto _ : state) {
    Q4Files f;
    Stopwatch t;
    createRecordFile(*f.s, f.data, FilePath::fromNative(q4Data()), kRecordSize);
    createIndexFile(*f.s, f.index, FilePath::fromNative(q4Index()), 6, true);
    for (std::size_t i = 0; i < w.keys.size(); ++i) {
      // The call gets a copy, so the workload that the other runs share stays as it was.
      std::string k = w.keys[i];
      // The record is written first because its number is what the index stores beside the key.
      std::int32_t n = writeNewRecord(*f.s, f.data, recordFor(k, static_cast<long>(i)).data());
      insertKey(*f.s, f.index, n, k);
      if (!f.s->status.noError) return fail(state, "insert failed");
    }
    closeIndexFile(*f.s, f.index);
    closeRecordFile(*f.s, f.data);
    // Taken after both files are closed, so the closing counts as part of inserting, as the COMMIT
    // does on the SQLite side.
    seconds["insert q4"] = t.elapsed();
    state.SetIterationTime(t.elapsed());
    state.counters["pageReads"] = static_cast<double>(f.s->cache->pageReads);
    state.counters["pageWrites"] = static_cast<double>(f.s->cache->pageWrites);
  }
  // One pass over the keys is the right total because once() fixes the iterations at one.
  state.SetItemsProcessed(static_cast<std::int64_t>(w.keys.size()));
}

// Counts the pages from the root down the leftmost children until page number 0. All leaves of a
// B-tree lie at the same depth, so one path is enough: a root above leaves gives 2, a root of 0
// gives 0.
int treeHeight(Q4Files& f) {
  int h = 0;
  for (std::int32_t p = f.index.root; p != 0; ++h) p = page_cache::getPage(*f.s, f.index, p)->view().leftChild();
  return h;
}

void Q4FindExact(benchmark::State& state) {
  const Workload& w = workload();
  for (auto _ : state) {
    Q4Files f;
    openRecordFile(*f.s, f.data, FilePath::fromNative(q4Data()), kRecordSize);
    openIndexFile(*f.s, f.index, FilePath::fromNative(q4Index()), 6, true);
    // Read after opening, so the counter below holds only the pages the lookups fetched.
    std::uint64_t before = f.s->cache->pageReads;
    Stopwatch t;
    long found = 0;
    for (const std::string& key : w.lookups) {
      std::string k = key;
      std::int32_t rec = 0;
      findExact(*f.s, f.index, rec, k);
      found += f.s->status.succeeded;
    }
    // The time is taken before the cold lookups, whose 200 reopenings would otherwise swamp it.
    seconds["findExact q4"] = t.elapsed();
    state.SetIterationTime(t.elapsed());
    if (found != static_cast<long>(w.lookups.size())) return fail(state, "a key was not found");
    state.counters["readsPerLookup"] =
        static_cast<double>(f.s->cache->pageReads - before) / static_cast<double>(w.lookups.size());
    // Cold lookups: the index opened afresh, so none of its pages is cached.
    std::uint64_t worst = 0;
    for (int i = 0; i < 200; ++i) {
      closeIndexFile(*f.s, f.index);
      openIndexFile(*f.s, f.index, FilePath::fromNative(q4Index()), 6, true);
      std::uint64_t r0 = f.s->cache->pageReads;
      // Steps of 37 spread the picks: with 100,000 lookups they are entries 0, 37, 74 up to 7363.
      std::string k = w.lookups[static_cast<std::size_t>(i) * 37 % w.lookups.size()];
      std::int32_t rec = 0;
      findExact(*f.s, f.index, rec, k);
      worst = std::max(worst, f.s->cache->pageReads - r0);
    }
    // Walking down the tree goes through the page cache too, so it comes after the read counts are
    // taken.
    int height = treeHeight(f);
    state.counters["coldReadsMax"] = static_cast<double>(worst);
    state.counters["treeHeight"] = height;
    // A descent needs at most one page per level; with a height of 4, a fifth read fails the run.
    if (worst > static_cast<std::uint64_t>(height)) return fail(state, "a cold lookup read more pages than levels");
    closeIndexFile(*f.s, f.index);
    closeRecordFile(*f.s, f.data);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(w.lookups.size()));
}

void Q4DayWalk(benchmark::State& state) {
  const Workload& w = workload();
  for (auto _ : state) {
    Q4Files f;
    openRecordFile(*f.s, f.data, FilePath::fromNative(q4Data()), kRecordSize);
    openIndexFile(*f.s, f.index, FilePath::fromNative(q4Index()), 6, true);
    Stopwatch t;
    long entries = 0;
    for (std::int32_t day : w.days) {
      std::string first = appointmentKey(day, 0, 0);
      std::string k = first;
      std::int32_t rec = 0;
      // Starts at the smallest key the day can have and goes on while the four day bytes match, so
      // untimed entries with hour 255 are included. It ends at the next day's first key or when no
      // entry follows. Only the index is walked; no record is fetched.
      for (findAtLeast(*f.s, f.index, rec, k); f.s->status.succeeded && k.compare(0, 4, first, 0, 4) == 0;
           stepForward(*f.s, f.index, rec, k))
        ++entries;
    }
    seconds["dayWalk q4"] = t.elapsed();
    state.SetIterationTime(t.elapsed());
    state.counters["entries"] = static_cast<double>(entries);
    closeIndexFile(*f.s, f.index);
    closeRecordFile(*f.s, f.data);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(w.days.size()));
}

// ---- SQLite ----

struct Db {
  sqlite3* db = nullptr;
  explicit Db(bool fresh) {
    // A database left by an earlier run would make CREATE TABLE fail.
    if (fresh) std::filesystem::remove(sqliteFile());
    sqlite3_open(sqliteFile().c_str(), &db);
  }
  ~Db() { sqlite3_close(db); }
  // Runs several statements from one string and stops at the first that fails.
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    return st;
  }
};

void SqliteInsert(benchmark::State& state) {
  const Workload& w = workload();
  for (auto _ : state) {
    Db d(true);
    Stopwatch t;
    // The index exists before the rows, so it grows with each insert as the other engine's does.
    // BEGIN puts all rows into one transaction; without it each INSERT would be committed on its
    // own.
    if (!d.exec("CREATE TABLE appt(id INTEGER PRIMARY KEY, k BLOB NOT NULL, rec BLOB NOT NULL);"
                "CREATE INDEX appt_k ON appt(k); BEGIN;"))
      return fail(state, sqlite3_errmsg(d.db));
    sqlite3_stmt* ins = d.prepare("INSERT INTO appt(k, rec) VALUES(?1, ?2)");
    for (std::size_t i = 0; i < w.keys.size(); ++i) {
      std::vector<std::uint8_t> r = recordFor(w.keys[i], static_cast<long>(i));
      sqlite3_bind_blob(ins, 1, w.keys[i].data(), 6, SQLITE_STATIC);
      // The record ends with this round while its binding lasts until the next one, so SQLite
      // takes a copy. The key lives in the workload and can be bound without copying.
      sqlite3_bind_blob(ins, 2, r.data(), kRecordSize, SQLITE_TRANSIENT);
      if (sqlite3_step(ins) != SQLITE_DONE) return fail(state, sqlite3_errmsg(d.db));
      // A statement must be reset before new values can be bound to it.
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    d.exec("COMMIT;");
    seconds["insert sqlite"] = t.elapsed();
    state.SetIterationTime(t.elapsed());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(w.keys.size()));
}

void SqliteFindExact(benchmark::State& state) {
  const Workload& w = workload();
  for (auto _ : state) {
    Db d(false);
    // The id is the rowid, which SQLite keeps in the index entry, so the table itself need not be
    // read. LIMIT 1 suffices where many appointments share the key.
    sqlite3_stmt* q = d.prepare("SELECT id FROM appt WHERE k = ?1 LIMIT 1");
    Stopwatch t;
    long found = 0;
    for (const std::string& key : w.lookups) {
      sqlite3_bind_blob(q, 1, key.data(), 6, SQLITE_STATIC);
      if (sqlite3_step(q) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(q, 0));
        ++found;
      }
      sqlite3_reset(q);
    }
    seconds["findExact sqlite"] = t.elapsed();
    state.SetIterationTime(t.elapsed());
    // Finalized before the check, since sqlite3_close refuses a connection that still has an open
    // statement.
    sqlite3_finalize(q);
    if (found != static_cast<long>(w.lookups.size())) return fail(state, "a key was not found");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(w.lookups.size()));
}

void SqliteDayWalk(benchmark::State& state) {
  const Workload& w = workload();
  for (auto _ : state) {
    Db d(false);
    sqlite3_stmt* q = d.prepare("SELECT id, k FROM appt WHERE k >= ?1 AND k < ?2 ORDER BY k");
    Stopwatch t;
    long entries = 0;
    for (std::int32_t day : w.days) {
      // The upper bound is the next day's smallest key and is excluded. An untimed entry, 00 25 68
      // 59 FF 00, still sorts below 00 25 68 5A 00 00, as SQLite compares blobs byte by byte.
      std::string from = appointmentKey(day, 0, 0), to = appointmentKey(day + 1, 0, 0);
      sqlite3_bind_blob(q, 1, from.data(), 6, SQLITE_STATIC);
      sqlite3_bind_blob(q, 2, to.data(), 6, SQLITE_STATIC);
      while (sqlite3_step(q) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(q, 0));
        benchmark::DoNotOptimize(sqlite3_column_blob(q, 1));
        ++entries;
      }
      sqlite3_reset(q);
    }
    seconds["dayWalk sqlite"] = t.elapsed();
    state.SetIterationTime(t.elapsed());
    state.counters["entries"] = static_cast<double>(entries);
    sqlite3_finalize(q);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(w.days.size()));
}

// Manual time makes the library report what SetIterationTime was given, not the whole loop body.
void once(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Benchmarks run in the order of registration, so the inserts must stay ahead of the runs that
// read their files.
BENCHMARK(Q4Insert)->Apply(once);
BENCHMARK(SqliteInsert)->Apply(once);
BENCHMARK(Q4FindExact)->Apply(once);
BENCHMARK(SqliteFindExact)->Apply(once);
BENCHMARK(Q4DayWalk)->Apply(once);
BENCHMARK(SqliteDayWalk)->Apply(once);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  workload();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-10s %10s %10s %8s\n", "", "q4 s", "sqlite s", "q4/sqlite");
  for (const char* what : {"insert", "findExact", "dayWalk"}) {
    auto q = seconds.find(std::string(what) + " q4"), l = seconds.find(std::string(what) + " sqlite");
    // A run left out by a filter has no entry, and its row is skipped. A ratio below 1 means the
    // record layer was faster: 2 s against 4 s prints 0.50.
    if (q == seconds.end() || l == seconds.end()) continue;
    std::printf("%-10s %10.3f %10.3f %8.2f\n", what, q->second, l->second, q->second / l->second);
  }
  std::filesystem::remove_all(directory());
  return 0;
}
