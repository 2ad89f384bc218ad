#include "appwin/record_reader.h"

#include <algorithm>
#include <cstring>

#include "appointments/password.h"
#include "appointments/store_steps.h"

namespace q4 {

namespace {

bool readRun(AppointmentFile& file, std::int32_t first, std::int32_t count, std::vector<std::uint8_t>& bytes) {
  const std::size_t size = static_cast<std::size_t>(count) * kAppointmentRecordSize;
  bytes.resize(size);
  FileSystem& fs = file.store.fs;
  return runFileStep(file.store.ui, file.dataName, [&] {
           if (!ensureOpen(file)) return IoCode{6};
           std::size_t done = 0;
           IoCode c = fs.read(file.data.handle, static_cast<std::uint64_t>(first) * kAppointmentRecordSize,
                              bytes.data(), size, done);
           return c ? c : (done < size ? IoCode{100} : IoCode{0});
         }) == StepResult::ok;
}

// (record number, position) pairs in ascending record-number order: two passes of a radix sort
// on 16-bit digits, linear where a comparison sort of many thousand pairs would not be.
void sortByNumber(std::vector<std::pair<std::int32_t, std::uint32_t>>& pairs) {
  if (pairs.size() < 256) {
    std::sort(pairs.begin(), pairs.end());
    return;
  }
  std::vector<std::pair<std::int32_t, std::uint32_t>> other(pairs.size());
  std::vector<std::uint32_t> counts(65537);
  for (int shift : {0, 16}) {
    std::fill(counts.begin(), counts.end(), 0u);
    for (const auto& p : pairs) ++counts[((static_cast<std::uint32_t>(p.first) >> shift) & 0xFFFF) + 1];
    for (std::size_t d = 1; d < counts.size(); ++d) counts[d] += counts[d - 1];
    for (const auto& p : pairs) other[counts[(static_cast<std::uint32_t>(p.first) >> shift) & 0xFFFF]++] = p;
    pairs.swap(other);
  }
}

}  // namespace

AppointmentRecord recordFrom(const AppointmentFile& file, const RecordBuffer& stored) {
  AppointmentRecord r = decodeRecord(stored);
  if (!file.store.rawMode) convertAfterRead(r);
  return r;
}

bool readRecords(AppointmentFile& file, const std::vector<std::int32_t>& numbers,
                 const std::function<bool(std::size_t position, const RecordBuffer& stored)>& take) {
  if (numbers.empty()) return true;
  if (!ensureOpen(file)) return false;
  // (record number, position), in file order.
  std::vector<std::pair<std::int32_t, std::uint32_t>> order(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) order[i] = {numbers[i], static_cast<std::uint32_t>(i)};
  sortByNumber(order);

  std::vector<std::uint8_t> bytes;
  RecordBuffer b;
  std::size_t i = 0;
  while (i < order.size()) {
    const std::int32_t first = order[i].first;
    // Numbers outside the data file as the record layer counts it are refused as a single
    // read would refuse them.
    if (first <= 0 || first >= file.data.recordCount) {
      AppointmentRecord unused;
      readRecord(file, first, unused);
      return false;
    }
    std::size_t j = i + 1;
    while (j < order.size()) {
      const std::int32_t n = order[j].first;
      if (n >= file.data.recordCount || n - order[j - 1].first > kReadTogetherGap || n - first >= kMaxRecordsPerRead)
        break;
      ++j;
    }
    if (!readRun(file, first, order[j - 1].first - first + 1, bytes)) return false;
    for (std::size_t k = i; k < j; ++k) {
      std::memcpy(b.data(), bytes.data() + static_cast<std::size_t>(order[k].first - first) * kAppointmentRecordSize,
                  b.size());
      scrambleRecord(b, file.settings.password);
      if (!take(order[k].second, b)) return false;
    }
    i = j;
  }
  return true;
}

}  // namespace q4
