// What the sync needs to know of a calendar object (one resource of a CalDAV collection): the
// UID of its events, and a hash of its content that leaves out what changes without the
// appointment changing (DTSTAMP, LAST-MODIFIED, SEQUENCE, CREATED, the order of properties,
// other programs' X- properties, and the dates a rule without an RRULE form was sent as,
// which move on with the export day). Two objects of equal hash say the same appointments.
#pragma once

#include <cstdint>
#include <string>

namespace q4 {

// The UID of the object's first VEVENT; empty when it has none (or is no iCalendar).
std::string calendarObjectUid(const std::string& ical);
// 0 only when the text holds no event. Without the UIDs, two objects compare by content alone.
std::uint64_t calendarObjectHash(const std::string& ical, bool withUid = true);

}  // namespace q4
