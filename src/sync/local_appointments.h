// The appointment file's side of the sync: its appointments grouped by UID (each rendered as
// the calendar object the server would get, and hashed the way server objects are), the UID
// given to every appointment that has none yet, and the changes a sync makes: appointments of
// a UID deleted (with their notes and identities), server objects imported at their own keys,
// and the local version of a conflict kept as an appointment of its own under a new UID.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "appointments/exchange.h"
#include "appointments/icalendar_event.h"
#include "appointments/identities.h"

namespace q4 {

struct LocalAppointment {
  std::int32_t record = 0;
  AppointmentRecord r;
  Identity identity;
};

struct LocalItem {
  std::vector<LocalAppointment> appointments;
  std::uint64_t hash = 0;
  std::uint64_t contentHash = 0;  // the same without the UIDs
  bool fresh = false;             // had no UID before this reading
  bool expanded = false;  // occurrences of a series taken apart: they have no object of their own
};

class LocalAppointments {
 public:
  explicit LocalAppointments(ExchangeWindow& window);

  // Reads every appointment; gives those without a UID one (saved in the identities' side
  // file). False when the file could not be read through: then nothing may be decided.
  bool read(std::map<std::string, LocalItem>& out);
  // The calendar object of the item, for a PUT.
  std::string objectOf(const LocalItem& item);

  // Deletes the appointments of these items; false after a step failed.
  bool remove(const std::vector<const LocalItem*>& items);
  // Keeps the item as a second appointment under `uid`, its text marked.
  bool keepAsConflictCopy(const LocalItem& item, const std::string& uid);
  // Imports calendar objects at their own keys; false when the file could not be written.
  bool import(const std::vector<std::string>& objects);

  // The text the person knows the item by (its first appointment's), in the program's set.
  static std::string nameOf(const LocalItem& item);

 private:
  ExchangeWindow& window_;
  AppointmentFile& file_;
  IcalendarEventWriter writer_;
};

}  // namespace q4
