#include "appwin/selection.h"

#include <cstdint>
#include <functional>
#include <new>
#include <unordered_set>

#include "appointments/placement_index.h"
#include "appwin/record_reader.h"
#include "recurrence/next_occurrence.h"
#include "storage/io_error.h"

namespace q4 {

namespace {

// What a walk found in the index: the entries it may add, in index order. A walk that finds
// many tells the file system early, so that it can get ready to read them.
struct Found {
  explicit Found(AppointmentFile& file) : fs(file.store.fs) {}

  void add(const IndexHit& hit) {
    numbers.push_back(hit.recordNumber);
    keys.push_back(hit.key);
    if (numbers.size() == kManyRecords) fs.expectScatteredReads(4 * kManyRecords);
  }

  FileSystem& fs;
  std::vector<std::int32_t> numbers;
  std::vector<AppointmentKey> keys;  // the index's key of each, which the record must have
};

// Runs a walk once more when it failed because the index was found damaged and was built anew
// meanwhile: the list then holds every appointment once.
template <class Walk>
bool repeatAfterRepair(AppointmentFile& file, Walk&& walk) {
  const int repairs = file.indexRepairs;
  if (walk()) return true;
  return file.indexRepairs != repairs && walk();
}

// Reads the records of a walk; `keep` decides for each (by its position, from the stored
// bytes or the decoded record) whether it joins the list. The entries join in index order.
// Decides from the stored bytes alone, before anything is decoded.
using PreKeep = std::function<bool(std::size_t position, StoredRecord stored)>;

bool readAndInsert(AppointmentList& list, const Found& found, const PreKeep& preKeep,
                   const std::function<bool(const AppointmentRecord& r)>& keep) {
  AppointmentFile& file = *list.file();
  std::vector<std::unique_ptr<ListEntry>> batch(found.numbers.size());
  bool ok = readRecords(file, found.numbers, [&](std::size_t i, StoredRecord stored) {
    if (preKeep && !preKeep(i, stored)) return true;
    AppointmentRecord r = decodeRecord(stored);
    // An old date-only key is widened by reading; the entry remembers that it was converted.
    const bool shortKey = r.key.length < 5;
    if (!file.store.rawMode) convertAfterRead(r);
    if (keep && !keep(r)) return true;
    auto e = std::make_unique<ListEntry>();
    e->file = &file;
    e->recordNumber = found.numbers[i];
    e->record = std::move(r);
    if (shortKey) e->state = kEntryKeyConverted;
    batch[i] = std::move(e);
    return true;
  }, &found.keys);
  if (!ok) return false;
  list.insertAll(std::move(batch));
  return true;
}

// The record numbers already in the list: a today list restored on a later day holds a day
// that the notice or the past appointments would otherwise bring a second time.
std::unordered_set<std::int32_t> numbersIn(const AppointmentList& list) {
  std::unordered_set<std::int32_t> numbers;
  for (const auto& e : list.entries()) numbers.insert(e->recordNumber);
  return numbers;
}

// Positions the walk on the last appointment before `today`.
bool lastBefore(AppointmentFile& file, std::int32_t today, IndexHit& hit) {
  if (!indexFindAtLeast(file, firstKeyOfDay(today), hit)) return false;
  if (!hit.found) file.index.pathDepth = 0;  // none from today on: the very last entry
  return indexStepBackward(file, hit);
}

}  // namespace

namespace {

// The walk of selectAppointments; with `take`, the list is handed over and emptied whenever
// it holds `piece` entries or more and the key changes (so that no key is split), and at the
// end. A walk repeated after a repair passes over the entries already handed over.
bool selectRange(AppointmentList& list, std::int32_t fromDate, std::int32_t toDate, std::size_t piece,
                 const std::function<void(const AppointmentList&)>& take) {
  if (toDate < fromDate) std::swap(fromDate, toDate);
  list.fromDate = fromDate;
  list.toDate = toDate;
  AppointmentFile* file = list.file();
  if (!file || !ensureOpen(*file)) return false;
  WaitCursor wait(file->store.ui);
  const AppointmentKey end = lastKeyOfDay(toDate);
  auto keep = [&](const AppointmentRecord& r) { return list.passesFilter(r.text); };
  std::size_t handedOver = 0;
  return repeatAfterRepair(*file, [&] {
  try {
    Found found(*file);
    auto handOver = [&] {
      if (!readAndInsert(list, found, nullptr, keep)) return false;
      if (!take) return true;
      take(list);
      list.clear();
      handedOver += found.numbers.size();
      found.numbers.clear();
      found.keys.clear();
      return true;
    };
    IndexHit hit;
    if (!indexFindAtLeast(*file, firstKeyOfDay(fromDate), hit)) return false;
    std::size_t seen = 0;
    bool failed = false;
    bool walked = indexWalkForward(*file, hit, [&](const IndexHit& h) {
      if (compareKeys(h.key, end) > 0) return false;
      if (seen++ < handedOver) return true;
      if (found.numbers.size() >= piece && compareKeys(h.key, found.keys.back()) != 0 && !handOver()) {
        failed = true;
        return false;
      }
      found.add(h);
      return true;
    });
    if (!walked || failed) return false;
    return (take && found.numbers.empty()) || handOver();
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(file->store.ui);
    return false;
  }
  });
}

}  // namespace

bool selectAppointments(AppointmentList& list, std::int32_t fromDate, std::int32_t toDate) {
  return selectRange(list, fromDate, toDate, SIZE_MAX, nullptr);
}

bool selectAppointmentsInPieces(AppointmentList& list, std::int32_t fromDate, std::int32_t toDate, std::size_t piece,
                                const std::function<void(const AppointmentList&)>& take) {
  return selectRange(list, fromDate, toDate, piece, take);
}

const CalendarSystem& advanceNoticeCalendar(const CalendarList& calendars, std::unique_ptr<CalendarSystem>& holder) {
  auto gregorian = [](const CalendarSystem* c) { return c && (c->typeLetter() == 'G' || c->typeLetter() == 'E'); };
  if (gregorian(calendars.mainCalendar())) return *calendars.mainCalendar();
  for (int i = calendars.count() - 1; i >= 0; --i)
    if (gregorian(&calendars.at(i))) return calendars.at(i);
  holder = createCalendarSystem('G');
  return *holder;
}

bool addAdvanceNotice(AppointmentList& list, std::int16_t advanceDays, bool addPast, const CalendarList& calendars,
                      Clock& clock) {
  AppointmentFile* file = list.file();
  if (!file || !ensureOpen(*file)) return false;
  std::unique_ptr<CalendarSystem> holder;
  const CalendarSystem& calendar = advanceNoticeCalendar(calendars, holder);
  const std::int32_t t = today(clock);
  try {
    const std::unordered_set<std::int32_t> present = numbersIn(list);
    // The counts need only the dates, which the keys hold: the index is walked first, and only
    // the appointments within reach are read.
    Found found(*file);
    std::vector<std::pair<int, int>> distances;  // (days, working days) per found appointment
    IndexHit hit;
    if (!indexFindAtLeast(*file, firstKeyOfDay(t + 1), hit)) return false;
    int d = 0, w = 0;
    std::int32_t j = t;
    bool walked = indexWalkForward(*file, hit, [&](const IndexHit& h) {
      const std::int32_t day = h.key.day;
      while (j < day && w < kAdvanceNoticeWorkingDays) {
        ++d;
        if (!isDayOffIn(calendar, j)) ++w;
        ++j;
      }
      if (w >= kAdvanceNoticeWorkingDays) return false;
      if (!present.count(h.recordNumber)) {
        found.add(h);
        distances.emplace_back(d, w);
      }
      return true;
    });
    if (!walked) return false;
    bool ok = readAndInsert(list, found, [&](std::size_t i, StoredRecord stored) {
      const auto [days, workingDays] = distances[i];
      const StoredNotice n = storedNotice(stored);
      return (n.inWorkingDays ? n.advanceNotice >= workingDays : n.advanceNotice >= days) || advanceDays >= days;
    }, nullptr);
    if (!ok) return false;
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(file->store.ui);
    return false;
  }
  if (!addPast) return true;
  bool ok = true;
  if (!hasPastAppointments(*file, t, ok)) return ok;
  return addPastAppointments(list, t);
}

bool hasPastAppointments(AppointmentFile& file, std::int32_t today, bool& ok) {
  IndexHit hit;
  ok = lastBefore(file, today, hit);
  return ok && hit.found;
}

bool addPastAppointments(AppointmentList& list, std::int32_t today) {
  AppointmentFile* file = list.file();
  if (!file) return false;
  WaitCursor wait(file->store.ui);
  try {
    const std::unordered_set<std::int32_t> present = numbersIn(list);
    Found found(*file);
    IndexHit hit;
    if (!lastBefore(*file, today, hit)) return false;
    if (!indexWalkBackward(*file, hit, [&](const IndexHit& h) {
          if (!present.count(h.recordNumber)) found.add(h);
          return true;
        }))
      return false;
    // Walked latest first; the list takes them in index order.
    std::reverse(found.numbers.begin(), found.numbers.end());
    std::reverse(found.keys.begin(), found.keys.end());
    return readAndInsert(list, found, nullptr, nullptr);
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(file->store.ui);
    return false;
  }
}

}  // namespace q4
