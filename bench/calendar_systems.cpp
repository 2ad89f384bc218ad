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

// Runs one conversion per iteration over the 4096 prepared inputs and reports items per second.
template <class Input, class Convert>
void measure(benchmark::State& state, const std::vector<Input>& inputs, Convert convert) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(convert(inputs[i++ & 4095]));
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string(1, kLetters[state.range(0)]) + (state.range(1) ? " sequential" : " spread"));
}

void BM_FromDayNumber(benchmark::State& state) {
  auto s = systemOf(state);
  measure(state, spreadDays(*s, state.range(1) != 0), [&](DayNumber d) { return s->fromDayNumber(d); });
}

void BM_ToDayNumber(benchmark::State& state) {
  auto s = systemOf(state);
  std::vector<CalendarDate> dates;
  for (DayNumber d : spreadDays(*s, state.range(1) != 0)) dates.push_back(s->fromDayNumber(d));
  measure(state, dates, [&](const CalendarDate& d) { return s->dayNumberOf(d); });
}

// The round trip with the validity check that month grids and day-off counts do per day.
void BM_RoundTripChecked(benchmark::State& state) {
  auto s = systemOf(state);
  measure(state, spreadDays(*s, state.range(1) != 0), [&](DayNumber n) {
    CalendarDate d = s->fromDayNumber(n);
    return s->isDateValid(d) ? s->dayNumberOf(d) : 0;
  });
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
