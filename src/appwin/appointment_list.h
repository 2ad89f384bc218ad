// The appointment list an appointment window shows: copies of the records of one appointment
// file, selected by a date range and a text filter, kept sorted by key (date, then timed
// appointments by time, then those without time), then higher priority first, then text;
// equal entries are all kept, in the order they came. The list owns its entries and holds one
// reference to its file, which it releases when it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appointments/appointment_file.h"
#include "appointments/list_entry.h"
#include "appwin/text_filter.h"

namespace q4 {

// The write-back states of list_entry.h, and the ones only lists and their windows set.
constexpr std::uint8_t kEntryTakenOver = 2;     // a new record from elsewhere (copy, import)
constexpr std::uint8_t kEntryRuleChanged = 3;
constexpr std::uint8_t kEntryOtherChanged = 5;
constexpr std::uint8_t kEntryKeyConverted = 6;  // an old date-only key was widened on reading

constexpr std::int32_t kLastDay = 2147483647;

// An entry to be found again after the list changed: its record number, and its key, which
// narrows the search to the entries of that date and time.
struct EntryRef {
  std::int32_t recordNumber = 0;
  AppointmentKey key;
};

// The order of the list: true when a comes before b.
bool entryBefore(const ListEntry& a, const ListEntry& b);

// What a list was selected with, in the order the desktop writes it (list_settings.h).
struct ListSelection {
  std::uint16_t limit = 1000;  // initial capacity and growth step of the entry array
  std::uint16_t growth = 20;
  bool duplicates = true;
  std::string searchText = kMatchEverything;
  std::int32_t fromDate = 0;
  std::int32_t toDate = kLastDay;
  bool ignoreCase = true;
  bool isTodayList = false;
  std::int16_t advanceDays = 0;
  bool includesPast = false;

  friend bool operator==(const ListSelection&, const ListSelection&) = default;
};

class AppointmentList : public ListSelection {
 public:
  // Takes over one reference to `file` (from openAppointmentFile); null is allowed.
  explicit AppointmentList(AppointmentFile* file);
  ~AppointmentList();
  AppointmentList(const AppointmentList&) = delete;
  AppointmentList& operator=(const AppointmentList&) = delete;

  AppointmentFile* file() const { return file_; }
  FilePath fileName() const;

  // Inserts at the sorted place, after equal entries; answers the index.
  std::size_t insert(std::unique_ptr<ListEntry> entry);
  // Inserts many at once (in index order, so that equal ones keep it), each at its sorted
  // place after equal entries already there; null entries are passed over.
  void insertAll(std::vector<std::unique_ptr<ListEntry>> batch);
  void removeAt(std::size_t index);
  // Removes every entry `drop` answers true for, in one pass; answers the indexes they had
  // (ascending).
  std::vector<std::size_t> removeIf(const std::function<bool(const ListEntry&)>& drop);
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  ListEntry& at(std::size_t i) const { return *entries_[i]; }
  const std::vector<std::unique_ptr<ListEntry>>& entries() const { return entries_; }
  // The index of the entry with that record number; -1 when it is not in the list.
  long findRecord(std::int32_t recordNumber) const;
  // The same, looked for among the entries with the key first (in a long list a handful,
  // found by halving), and only then everywhere.
  long find(const EntryRef& ref) const;

  // The text filter as the settings stand.
  bool passesFilter(const std::string& text) const;
  void setFilter(std::string searchText, bool ignoreCase);

 private:
  AppointmentFile* file_;
  std::vector<std::unique_ptr<ListEntry>> entries_;
  mutable std::unique_ptr<TextFilter> filter_;  // made from searchText and ignoreCase when needed
  mutable std::string filterText_;
  mutable bool filterIgnoreCase_ = true;
};

}  // namespace q4
