/*
 * Keeps copies of one file's appointments in a sorted array of owned pointers. entryBefore sets
 * the order for insert and insertAll, and find relies on it to halve its way to a key, so an
 * entry's key, priority or text must not be altered in place; it has to be removed and inserted
 * again. Removal closes the gaps without disturbing the order, and the text filter is rebuilt when
 * its settings have changed.
 */
#include "appwin/appointment_list.h"

#include <algorithm>

#include "appointments/placement_index.h"

namespace q4 {

// Equal keys are split by priority, larger number first: of two entries with one key, priority 5
// comes before priority 3. Entries that also share their text count as equal in both directions,
// as the sorts require.
bool entryBefore(const ListEntry& a, const ListEntry& b) {
  if (int c = compareKeys(a.record.key, b.record.key)) return c < 0;
  if (a.record.priority != b.record.priority) return a.record.priority > b.record.priority;
  return compareStoredBytes(a.record.text, b.record.text) < 0;
}

AppointmentList::AppointmentList(AppointmentFile* file) : file_(file) { entries_.reserve(limit); }

AppointmentList::~AppointmentList() {
  entries_.clear();
  releaseAppointmentFile(file_);
}

FilePath AppointmentList::fileName() const { return file_ ? file_->dataName : FilePath(); }

std::size_t AppointmentList::insert(std::unique_ptr<ListEntry> entry) {
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry,
                             [](const std::unique_ptr<ListEntry>& a, const std::unique_ptr<ListEntry>& b) {
                               return entryBefore(*a, *b);
                             });
  auto pos = entries_.insert(at, std::move(entry));
  return static_cast<std::size_t>(pos - entries_.begin());
}

void AppointmentList::insertAll(std::vector<std::unique_ptr<ListEntry>> batch) {
  auto before = [](const std::unique_ptr<ListEntry>& a, const std::unique_ptr<ListEntry>& b) {
    return entryBefore(*a, *b);
  };
  // The old length is kept as a number because reserve and push_back may move the array and
  // invalidate iterators.
  const auto old = static_cast<long>(entries_.size());
  entries_.reserve(entries_.size() + batch.size());
  for (auto& e : batch)
    if (e) entries_.push_back(std::move(e));
  auto middle = entries_.begin() + old;
  // A batch read along the key index comes in key order already; then only the runs of one
  // key need sorting (by priority and text), a comparison or two per entry instead of the
  // merge sort's twenty, each a visit to an entry elsewhere in memory.
  auto keyBefore = [](const std::unique_ptr<ListEntry>& a, const std::unique_ptr<ListEntry>& b) {
    return compareKeys(a->record.key, b->record.key) < 0;
  };
  if (std::is_sorted(middle, entries_.end(), keyBefore)) {
    for (auto run = middle; run != entries_.end();) {
      auto next = run + 1;
      while (next != entries_.end() && !keyBefore(*run, *next)) ++next;
      if (next - run > 1) std::stable_sort(run, next, before);
      run = next;
    }
  } else {
    std::stable_sort(middle, entries_.end(), before);
  }
  // Both parts are sorted by now. The merge is stable, so old entries stay ahead of equal new
  // ones.
  std::inplace_merge(entries_.begin(), middle, entries_.end(), before);
}

void AppointmentList::removeAt(std::size_t index) {
  entries_.erase(entries_.begin() + static_cast<long>(index));
}

std::vector<std::size_t> AppointmentList::removeIf(const std::function<bool(const ListEntry&)>& drop) {
  std::vector<std::size_t> gone;
  // Kept entries slide down over the gaps: when 1 and 2 of four entries go, entry 3 moves to place
  // 1 and {1, 2} is answered.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (drop(*entries_[i]))
      gone.push_back(i);
    else
      entries_[kept++] = std::move(entries_[i]);
  }
  entries_.resize(kept);
  return gone;
}

long AppointmentList::find(const EntryRef& ref) const {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), ref.key,
                             [](const std::unique_ptr<ListEntry>& e, const AppointmentKey& key) {
                               return compareKeys(e->record.key, key) < 0;
                             });
  for (; at != entries_.end() && compareKeys((*at)->record.key, ref.key) == 0; ++at)
    if ((*at)->recordNumber == ref.recordNumber) return static_cast<long>(at - entries_.begin());
  // A record whose key has changed since the reference was taken is still found here by its
  // number.
  return findRecord(ref.recordNumber);
}

long AppointmentList::findRecord(std::int32_t recordNumber) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->recordNumber == recordNumber) return static_cast<long>(i);
  return -1;
}

void AppointmentList::setFilter(std::string text, bool ignore) {
  searchText = std::move(text);
  ignoreCase = ignore;
}

bool AppointmentList::passesFilter(const std::string& text) const {
  // The settings are public members and can change without setFilter, so they are compared with
  // the values the filter was made from.
  if (!filter_ || filterText_ != searchText || filterIgnoreCase_ != ignoreCase) {
    filter_ = std::make_unique<TextFilter>(searchText, ignoreCase);
    filterText_ = searchText;
    filterIgnoreCase_ = ignoreCase;
  }
  return filter_->passes(text);
}

}  // namespace q4
