// Conversions per second in each calendar system: DayNumber to date, date to DayNumber, and
// the round trip with a validity check that month grids and day-off counts do per day.
#include <benchmark/benchmark.h>

#include <vector>

#include "calendar/calendar_system.h"
#include "platform/clock.h"

namespace {

using q4::CalendarDate;
using q4::CalendarSystem;
using q4::DayNumber;

constexpr char kLetters[] = "GEJMNHF";

std::unique_ptr<CalendarSystem> systemOf(const benchmark::State& state) {
  q4::FixedClock clock(2451545);
  return q4::createCalendarSystem(kLetters[state.range(0)], clock);
}

// Days spread over the whole range in a fixed pseudo-random order, so that neither the branch
// predictor nor the Hebrew one-entry caches see only one year (sequential: see below).
std::vector<DayNumber> spreadDays(const CalendarSystem& s, bool sequential) {
  std::vector<DayNumber> days;
  const DayNumber span = s.maxDayNumber() - s.minDayNumber() + 1;
  std::uint32_t x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1664525u + 1013904223u;
    days.push_back(sequential ? s.minDayNumber() + (i % span)
                              : s.minDayNumber() + static_cast<DayNumber>(x % static_cast<std::uint32_t>(span)));
  }
  return days;
}

void label(benchmark::State& state, bool sequential) {
  state.SetLabel(std::string(1, kLetters[state.range(0)]) + (sequential ? " sequential" : " spread"));
}

void BM_FromDayNumber(benchmark::State& state) {
  auto s = systemOf(state);
  const bool sequential = state.range(1) != 0;
  auto days = spreadDays(*s, sequential);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s->fromDayNumber(days[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
  label(state, sequential);
}

void BM_ToDayNumber(benchmark::State& state) {
  auto s = systemOf(state);
  const bool sequential = state.range(1) != 0;
  std::vector<CalendarDate> dates;
  for (DayNumber d : spreadDays(*s, sequential)) dates.push_back(s->fromDayNumber(d));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s->dayNumberOf(dates[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
  label(state, sequential);
}

void BM_RoundTripChecked(benchmark::State& state) {
  auto s = systemOf(state);
  const bool sequential = state.range(1) != 0;
  auto days = spreadDays(*s, sequential);
  std::size_t i = 0;
  for (auto _ : state) {
    CalendarDate d = s->fromDayNumber(days[i++ & 4095]);
    benchmark::DoNotOptimize(s->isDateValid(d) ? s->dayNumberOf(d) : 0);
  }
  state.SetItemsProcessed(state.iterations());
  label(state, sequential);
}

void systemsAndOrders(benchmark::internal::Benchmark* b) {
  for (int system = 0; system < 7; ++system)
    for (int sequential : {0, 1}) b->Args({system, sequential});
}

BENCHMARK(BM_FromDayNumber)->Apply(systemsAndOrders);
BENCHMARK(BM_ToDayNumber)->Apply(systemsAndOrders);
BENCHMARK(BM_RoundTripChecked)->Apply(systemsAndOrders);

}  // namespace

BENCHMARK_MAIN();
