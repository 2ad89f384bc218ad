#include "appwin/record_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "appointments/password.h"
#include "appointments/store_steps.h"
#include "platform/bytes.h"

namespace q4 {

namespace {

// How many records ahead of the one handed over the next one's head is fetched.
constexpr std::size_t kPrefetchDistance = 8;

// Reads a run again inside the retry loop after its first read (in a scattered batch) failed
// with `firstCode`: the person is asked as if that first read had been this loop's own.
bool rereadRun(AppointmentFile& file, std::int32_t first, std::int32_t count, std::uint8_t* bytes, IoCode firstCode) {
  const std::size_t size = static_cast<std::size_t>(count) * kAppointmentRecordSize;
  FileSystem& fs = file.store.fs;
  bool firstAttempt = true;
  return runFileStep(file.store.ui, file.dataName, [&] {
           if (firstAttempt) {
             firstAttempt = false;
             return firstCode;
           }
           if (!ensureOpen(file)) return IoCode{6};
           std::size_t done = 0;
           IoCode c = fs.read(file.data.handle, static_cast<std::uint64_t>(first) * kAppointmentRecordSize, bytes,
                              size, done);
           return c ? c : (done < size ? IoCode{100} : IoCode{0});
         }) == StepResult::ok;
}

// (record number, position) pairs in ascending record-number order: a radix sort on 11-bit
// digits, as many passes as the highest number has digits (two up to two million records),
// linear where a comparison sort of many thousand pairs would not be. The counts stay in the
// fastest cache, so that a few thousand pairs cost no more than a few hundred.
void sortByNumber(std::vector<std::pair<std::int32_t, std::uint32_t>>& pairs) {
  if (pairs.size() < 256) {
    std::sort(pairs.begin(), pairs.end());
    return;
  }
  constexpr int kDigitBits = 11;
  constexpr std::uint32_t kDigitMask = (1u << kDigitBits) - 1;
  std::uint32_t highest = 0;
  for (const auto& p : pairs) highest = std::max(highest, static_cast<std::uint32_t>(p.first));
  std::vector<std::pair<std::int32_t, std::uint32_t>> other(pairs.size());
  std::array<std::uint32_t, kDigitMask + 2> counts;
  for (int shift = 0; shift < 32 && (highest >> shift) != 0; shift += kDigitBits) {
    counts.fill(0);
    for (const auto& p : pairs) ++counts[((static_cast<std::uint32_t>(p.first) >> shift) & kDigitMask) + 1];
    for (std::size_t d = 1; d < counts.size(); ++d) counts[d] += counts[d - 1];
    for (const auto& p : pairs) other[counts[(static_cast<std::uint32_t>(p.first) >> shift) & kDigitMask]++] = p;
    pairs.swap(other);
  }
}

}  // namespace

AppointmentRecord recordFrom(const AppointmentFile& file, StoredRecord stored) {
  AppointmentRecord r = decodeRecord(stored);
  if (!file.store.rawMode) convertAfterRead(r);
  return r;
}

bool readRecords(AppointmentFile& file, const std::vector<std::int32_t>& numbers,
                 const std::function<bool(std::size_t position, StoredRecord stored)>& take,
                 const std::vector<AppointmentKey>* keys) {
  if (numbers.empty()) return true;
  if (!ensureOpen(file)) return false;
  // (record number, position), in file order.
  std::vector<std::pair<std::int32_t, std::uint32_t>> order(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) order[i] = {numbers[i], static_cast<std::uint32_t>(i)};
  sortByNumber(order);
  // Every number must name a record of the file, once.
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i].first <= 0 || order[i].first >= file.data.recordCount ||
        (i > 0 && order[i].first == order[i - 1].first)) {
      repairIndex(file);
      return false;
    }

  // The runs of one batch: records [first, first + count) for the numbers order[from, to).
  struct Run {
    std::int32_t first, count;
    std::size_t from, to;
  };
  std::vector<Run> runs;
  std::vector<ReadPiece> pieces;
  // Not cleared beforehand: every byte handed over was read (its pages are first touched by the
  // reads themselves, in parallel where the file system reads in parallel).
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t capacity = 0;
  std::size_t i = 0;
  while (i < order.size()) {
    // Gather runs up to the batch size; a number outside the data file (as the record layer
    // counts it) ends the gathering and, once the runs before it are handed over, the reading,
    // as a single read would refuse it.
    runs.clear();
    std::size_t batchBytes = 0;
    bool outside = false;
    while (i < order.size() && batchBytes < kBatchBytes) {
      const std::int32_t first = order[i].first;
      if (first <= 0 || first >= file.data.recordCount) {
        outside = true;
        break;
      }
      std::size_t j = i + 1;
      while (j < order.size()) {
        const std::int32_t n = order[j].first;
        if (n >= file.data.recordCount || n - order[j - 1].first > kReadTogetherGap ||
            n - first >= kMaxRecordsPerRead)
          break;
        ++j;
      }
      const std::int32_t count = order[j - 1].first - first + 1;
      runs.push_back({first, count, i, j});
      batchBytes += static_cast<std::size_t>(count) * kAppointmentRecordSize;
      i = j;
    }
    if (batchBytes > capacity) {
      bytes = std::make_unique_for_overwrite<std::uint8_t[]>(batchBytes);
      capacity = batchBytes;
    }
    pieces.resize(runs.size());
    std::size_t at = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const std::size_t size = static_cast<std::size_t>(runs[r].count) * kAppointmentRecordSize;
      pieces[r] = {static_cast<std::uint64_t>(runs[r].first) * kAppointmentRecordSize, bytes.get() + at, size, 0, 0};
      at += size;
    }
    file.store.fs.readScattered(file.data.handle, pieces);
    // The records were read by other threads and lie in their caches: the heads of those a few
    // places ahead (key, priority, notice: what consumers look at first) are fetched early, so
    // that the transfers overlap instead of coming one by one.
    std::size_t ahead = 0;  // the next run whose records may be asked for
    auto prefetchAhead = [&](std::size_t k) {
      const std::size_t want = k + kPrefetchDistance;
      while (ahead < runs.size() && runs[ahead].to <= want) ++ahead;
      if (ahead == runs.size() || want < runs[ahead].from) return;
      const std::uint8_t* head = static_cast<const std::uint8_t*>(pieces[ahead].buffer) +
                                 static_cast<std::size_t>(order[want].first - runs[ahead].first) * kAppointmentRecordSize;
      __builtin_prefetch(head);
      __builtin_prefetch(head + 32);
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const Run& run = runs[r];
      auto* data = static_cast<std::uint8_t*>(pieces[r].buffer);
      const IoCode code = pieces[r].code ? pieces[r].code : (pieces[r].done < pieces[r].size ? IoCode{100} : 0);
      if (code && !rereadRun(file, run.first, run.count, data, code)) return false;
      // Handed over where they lie: a consumer that looks at a few fields touches no more.
      for (std::size_t k = run.from; k < run.to; ++k) {
        prefetchAhead(k);
        std::span<std::uint8_t, kAppointmentRecordSize> stored(
            data + static_cast<std::size_t>(order[k].first - run.first) * kAppointmentRecordSize,
            kAppointmentRecordSize);
        // An entry of a deleted record, or of a record with another key, is a damaged index.
        const bool live = getI32(stored.data()) == 0;
        scrambleRecord(stored, file.settings.password);
        if (!live || (keys && storedKey(stored) != (*keys)[order[k].second])) {
          repairIndex(file);
          return false;
        }
        if (!take(order[k].second, stored)) return false;
      }
    }
    if (outside) {
      AppointmentRecord unused;
      readRecord(file, order[i].first, unused);
      return false;
    }
  }
  return true;
}

}  // namespace q4
