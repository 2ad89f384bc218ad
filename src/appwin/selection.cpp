#include "appwin/selection.h"

#include <new>
#include <unordered_set>

#include "appointments/placement_index.h"
#include "recurrence/next_occurrence.h"
#include "storage/io_error.h"

namespace q4 {

namespace {

// Reads the record a walk found into a fresh entry of the list's file.
std::unique_ptr<ListEntry> readEntry(AppointmentFile& file, const IndexHit& hit) {
  auto e = std::make_unique<ListEntry>();
  e->file = &file;
  e->recordNumber = hit.recordNumber;
  if (!readRecord(file, hit.recordNumber, e->record)) return nullptr;
  // Old date-only keys come widened from reading; the entry remembers that it was converted.
  if (hit.rawLength < 5) e->state = kEntryKeyConverted;
  return e;
}

// The record numbers already in the list: a today list restored on a later day holds a day
// that the notice or the past appointments would otherwise bring a second time.
std::unordered_set<std::int32_t> numbersIn(const AppointmentList& list) {
  std::unordered_set<std::int32_t> numbers;
  for (const auto& e : list.entries()) numbers.insert(e->recordNumber);
  return numbers;
}

}  // namespace

bool selectAppointments(AppointmentList& list, std::int32_t fromDate, std::int32_t toDate) {
  if (toDate < fromDate) std::swap(fromDate, toDate);
  list.fromDate = fromDate;
  list.toDate = toDate;
  AppointmentFile* file = list.file();
  if (!file || !ensureOpen(*file)) return false;
  WaitCursor wait(file->store.ui);
  const AppointmentKey end = lastKeyOfDay(toDate);
  try {
    IndexHit hit;
    if (!indexFindAtLeast(*file, firstKeyOfDay(fromDate), hit)) return false;
    while (hit.found && compareKeys(hit.key, end) <= 0) {
      std::unique_ptr<ListEntry> e = readEntry(*file, hit);
      if (!e) return false;
      if (list.passesFilter(e->record.text)) list.insert(std::move(e));
      if (!indexStepForward(*file, hit)) return false;
    }
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(file->store.ui);
    return false;
  }
  return true;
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
    IndexHit hit;
    if (!indexFindAtLeast(*file, firstKeyOfDay(t + 1), hit)) return false;
    int d = 0, w = 0;
    std::int32_t j = t;
    while (hit.found) {
      const std::int32_t day = hit.key.day;
      while (j < day && w < kAdvanceNoticeWorkingDays) {
        ++d;
        if (!isDayOffIn(calendar, j)) ++w;
        ++j;
      }
      if (w >= kAdvanceNoticeWorkingDays) break;
      if (present.count(hit.recordNumber)) {
        if (!indexStepForward(*file, hit)) return false;
        continue;
      }
      std::unique_ptr<ListEntry> e = readEntry(*file, hit);
      if (!e) return false;
      const AppointmentRecord& r = e->record;
      const bool due = (r.advanceInWorkingDays ? r.advanceNotice >= w : r.advanceNotice >= d) || advanceDays >= d;
      if (due) list.insert(std::move(e));
      if (!indexStepForward(*file, hit)) return false;
    }
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(file->store.ui);
    return false;
  }
  if (!addPast) return true;
  bool ok = true;
  if (!hasPastAppointments(*file, t, ok)) return ok;
  return addPastAppointments(list, t);
}

namespace {

// Positions the walk on the last appointment before `today`.
bool lastBefore(AppointmentFile& file, std::int32_t today, IndexHit& hit) {
  if (!indexFindAtLeast(file, firstKeyOfDay(today), hit)) return false;
  if (!hit.found) file.index.pathDepth = 0;  // none from today on: the very last entry
  return indexStepBackward(file, hit);
}

}  // namespace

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
    IndexHit hit;
    if (!lastBefore(*file, today, hit)) return false;
    while (hit.found) {
      if (present.count(hit.recordNumber)) {
        if (!indexStepBackward(*file, hit)) return false;
        continue;
      }
      std::unique_ptr<ListEntry> e = readEntry(*file, hit);
      if (!e) return false;
      list.insert(std::move(e));
      if (!indexStepBackward(*file, hit)) return false;
    }
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(file->store.ui);
    return false;
  }
  return true;
}

}  // namespace q4
