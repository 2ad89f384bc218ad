// Speed of hyphenateWord over German words and of takeLine over a long text, with and without
// hyphenation. A replaced global operator new counts allocations inside the timed loops; both
// functions work in fixed-size and caller-provided storage, so the counters should read 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "print/hyphenation.h"
#include "print/line_breaking.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacements pair malloc with free; GCC cannot see that through the inlining and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const char* const kWords[] = {
    "Abendessen", "Abholen", "Bäckerei", "Bauer", "Beerdigung", "Berge", "Bergsteiger", "Besprechung",
    "Bestellung", "Bücher", "Café", "Destillation", "Eisenbahn", "Fenster", "Geburtstag", "Hausaufgabe",
    "Haustür", "Hochzeit", "Kasten", "Kaufmann", "Kindergarten", "Knoblauch", "Quelle", "Rückfahrt",
    "Schifffahrt", "Straße", "Theater", "Typen", "Übergabe", "Unterricht", "Urlaub,", "Verantwortung",
    "Wasserstraße", "Wohnungstür", "Zuckerbestellung", "Zahnarzttermin", "Mitgliederversammlung",
    "Steuererklärung", "Jahreshauptversammlung", "Versicherungsvertreter", "Elternabend", "Wochenmarkt",
    "Geschäftsreise", "Hausverwaltung", "Krankenkasse", "Stadtbibliothek", "Vorstellungsgespräch",
    "Umzugsunternehmen", "Führerscheinprüfung", "Gemeindeverwaltung", "Rechtsanwalt", "Autowerkstatt",
    "Heizungsablesung", "Schornsteinfeger", "Weihnachtsfeier", "Betriebsausflug", "Abteilungsleiter",
    "Arbeitszimmer", "Zahnreinigung", "Friseurtermin"};

std::vector<std::string> ansiWords() {
  std::vector<std::string> words;
  for (const char* w : kWords) words.push_back(q4::utf8ToAnsi(w));
  return words;
}

std::string longText() {
  const std::string paragraph = q4::utf8ToAnsi(
      "Abholen der Zuckerbestellung beim Kaufmann, danach Besprechung mit Herrn Meier über die "
      "Jahreshauptversammlung und die Steuererklärung; Vorstellungsgespräch in der "
      "Gemeindeverwaltung nicht vergessen.\r\n");
  std::string text;
  while (text.size() < 1 << 20) text += paragraph;
  return text;
}

void BM_HyphenateWord(benchmark::State& state) {
  const std::vector<std::string> words = ansiWords();
  long breaks = 0;
  long before = allocations.load();
  for (auto _ : state) {
    for (const std::string& w : words) {
      q4::BreakList b = q4::hyphenateWord(w);
      breaks += b.count;
      benchmark::DoNotOptimize(b);
    }
  }
  long allocated = allocations.load() - before;
  state.SetItemsProcessed(state.iterations() * static_cast<long>(words.size()));
  state.counters["allocations"] = static_cast<double>(allocated);
  state.counters["breaks/word"] =
      static_cast<double>(breaks) / static_cast<double>(state.iterations() * static_cast<long>(words.size()));
}
BENCHMARK(BM_HyphenateWord);

// The same words copied into strings first, as an API answering std::string would: shows that
// the counter sees allocations (at least one per word) when there are any.
void BM_AllocationCounterCheck(benchmark::State& state) {
  const std::vector<std::string> words = ansiWords();
  long before = allocations.load();
  for (auto _ : state) {
    for (const std::string& w : words) {
      std::string copy = w + "                ";
      benchmark::DoNotOptimize(copy.data());
    }
  }
  state.counters["allocations/word"] = static_cast<double>(allocations.load() - before) /
                                       static_cast<double>(state.iterations() * static_cast<long>(words.size()));
}
BENCHMARK(BM_AllocationCounterCheck);

int oneUnitPerCharacter(std::string_view s) { return static_cast<int>(s.size()); }

// Widths as a proportional font answers them, with a per-call cost like a real text extent.
int proportional(std::string_view s) {
  int w = 0;
  for (char c : s) w += (c == 'i' || c == 'l' || c == '.' || c == ',') ? 3 : (c == 'm' || c == 'W') ? 9 : 6;
  return w;
}

void takeAll(benchmark::State& state, q4::WidthMeasure measure, int width) {
  const bool hyphenate = state.range(0) != 0;
  const std::string text = longText();
  std::string line(text.size() + 1, '\0');
  long lines = 0;
  long before = allocations.load();
  for (auto _ : state) {
    std::size_t cursor = 0;
    while (!q4::atEndOfText(text, cursor)) {
      q4::TakenLine taken = q4::takeLine(measure, text, cursor, width, hyphenate, line);
      benchmark::DoNotOptimize(taken);
      ++lines;
    }
  }
  long allocated = allocations.load() - before;
  state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  state.counters["allocations"] = static_cast<double>(allocated);
}

void BM_TakeLineUnitWidth(benchmark::State& state) { takeAll(state, oneUnitPerCharacter, 40); }
BENCHMARK(BM_TakeLineUnitWidth)->Arg(0)->Arg(1)->ArgName("hyphenate");

void BM_TakeLineProportional(benchmark::State& state) { takeAll(state, proportional, 40 * 6); }
BENCHMARK(BM_TakeLineProportional)->Arg(0)->Arg(1)->ArgName("hyphenate");

}  // namespace

BENCHMARK_MAIN();
