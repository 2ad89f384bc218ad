// One appointment as iCalendar text, the way the export writes it: the VEVENT of a record
// under its identity, and the head of a calendar object (VCALENDAR with this computer's zone).
// The export streams many events into one file; the calendar server sync sends each
// appointment as a calendar object of its own and compares appointments by their rendering
// without the stamps (DTSTAMP, LAST-MODIFIED, SEQUENCE), which change without the content.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "appointments/exchange.h"
#include "appointments/identities.h"

namespace q4 {

class IcalendarEventWriter {
 public:
  explicit IcalendarEventWriter(ExchangeWindow& window);
  ~IcalendarEventWriter();
  IcalendarEventWriter(const IcalendarEventWriter&) = delete;
  IcalendarEventWriter& operator=(const IcalendarEventWriter&) = delete;

  // BEGIN:VCALENDAR with its properties and the zone's VTIMEZONE (when times carry a TZID and
  // `withZone`: a comparison of events by their text needs no zone definition).
  std::string calendarHead(bool withZone = true) const;
  static std::string calendarTail();
  // The VEVENT of the record; `stamped` adds DTSTAMP (the writer's creation time), and the
  // identity's LAST-MODIFIED and SEQUENCE. Rules sent as their dates count in `result`.
  std::string event(const AppointmentRecord& r, const Identity& id, bool stamped, ExportResult* result = nullptr);
  // True when times go out floating (the zone has no name libical knows).
  bool floatingTimes() const;
  // The UTC stamp this writer puts on its events (iCalendar form).
  const std::string& stampText() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The identity of the record; one without gets a new random UID (stamped with `stamp`), and
// `fresh` is set so the caller saves the table.
const Identity& identityOrNew(IdentityTable& identities, std::int32_t record, const AppointmentRecord& r,
                              const std::string& stamp, bool& fresh);

}  // namespace q4
