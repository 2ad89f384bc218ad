// Reading calendar objects with libical for their UID and their content hash.
#include "sync/calendar_object.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "appointments/icalendar_format.h"

namespace q4 {

namespace {

// Owns the parsed tree: root is null when libical can make nothing of the text, and the pointers
// from events() stay valid only while this object lives.
struct Parsed {
  icalcomponent* root;
  explicit Parsed(const std::string& text) : root(icalparser_parse_string(text.c_str())) {}
  ~Parsed() {
    if (root) icalcomponent_free(root);
  }
  std::vector<icalcomponent*> events() const {
    std::vector<icalcomponent*> out;
    if (!root) return out;
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) out.push_back(root);
    collect(root, out);
    return out;
  }
  // Descends into VCALENDARs alone, because libical puts several top-level calendars under one
  // wrapping root component. An event's own children, such as alarms, are not searched. Events
  // come out in the order of the text.
  static void collect(icalcomponent* c, std::vector<icalcomponent*>& out) {
    for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
         k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
      if (icalcomponent_isa(k) == ICAL_VEVENT_COMPONENT) out.push_back(k);
      else if (icalcomponent_isa(k) == ICAL_VCALENDAR_COMPONENT) collect(k, out);
    }
  }
};

// FNV-1a over 64 bits. The hash so far can be passed in as h, so hashing "a" and then "b" gives
// the same as hashing "ab". The unsigned char keeps bytes above 127 from being sign-extended
// before the XOR.
std::uint64_t fnv(const std::string& s, std::uint64_t h = 14695981039346656037ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

bool ignored(icalproperty* p, bool ownRule, bool withUid) {
  switch (icalproperty_isa(p)) {
    case ICAL_UID_PROPERTY: return !withUid;
    case ICAL_DTSTAMP_PROPERTY: case ICAL_LASTMODIFIED_PROPERTY: case ICAL_SEQUENCE_PROPERTY:
    case ICAL_CREATED_PROPERTY:
      return true;
    // RDATEs are dropped only for an event that carries its rule in the program's own property. In
    // other events they are real dates and count as content.
    case ICAL_RDATE_PROPERTY: return ownRule;
    case ICAL_X_PROPERTY: {
      const char* n = icalproperty_get_x_name(p);
      // rfind with position 0 is a prefix test: X-Q4- properties count, while other or nameless X-
      // properties are ignored.
      return !n || std::string(n).rfind("X-Q4-", 0) != 0;
    }
    default: return false;
  }
}

// The properties of a component (and of its alarms), each as name, zone and value, sorted.
std::string canonical(icalcomponent* c, bool ownRule, bool withUid) {
  // A start in a zone becomes, for example, "DTSTART;Europe/Berlin:20240102T090000". TZID is the
  // one parameter that enters the line, so a change in any other parameter leaves the hash as it
  // was.
  std::vector<std::string> lines;
  for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
       p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY)) {
    if (ignored(p, ownRule, withUid)) continue;
    const char* name = icalproperty_isa(p) == ICAL_X_PROPERTY ? icalproperty_get_x_name(p)
                                                                : icalproperty_kind_to_string(icalproperty_isa(p));
    const char* tzid = icalproperty_get_parameter_as_string(p, "TZID");
    const char* value = icalproperty_get_value_as_string(p);
    lines.push_back(std::string(name ? name : "?") + ';' + (tzid ? tzid : "") + ':' + (value ? value : ""));
  }
  // Each nested component becomes a single entry holding its own sorted lines, so an alarm moves
  // through the sort as a block and its lines never mix with those of the event.
  for (icalcomponent* k = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); k;
       k = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
    lines.push_back(std::string("BEGIN:") + icalcomponent_kind_to_string(icalcomponent_isa(k)) + '\n' +
                    canonical(k, false, withUid));
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + '\n';
  return out;
}

bool hasOwnRule(icalcomponent* ev) {
  for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY)) {
    const char* n = icalproperty_get_x_name(p);
    if (n && std::string(n) == kIcalRuleProperty) return true;
  }
  return false;
}

}  // namespace

std::string calendarObjectUid(const std::string& ical) {
  Parsed parsed(ical);
  // An event without a UID is passed over, and the next one that has a UID decides.
  for (icalcomponent* ev : parsed.events())
    if (const char* uid = icalcomponent_get_uid(ev)) return uid;
  return {};
}

std::uint64_t calendarObjectHash(const std::string& ical, bool withUid) {
  Parsed parsed(ical);
  std::vector<std::string> events;
  for (icalcomponent* ev : parsed.events()) events.push_back(canonical(ev, hasOwnRule(ev), withUid));
  if (events.empty()) return 0;
  // Sorting the canonical texts makes the hash independent of the order of events in the object,
  // such as a series and its changed occurrences.
  std::sort(events.begin(), events.end());
  std::uint64_t h = 14695981039346656037ull;
  for (const std::string& e : events) h = fnv(e + "\n\n", h);
  // Zero is reserved for text without events, so a hash that happens to be 0 is moved to 1.
  return h == 0 ? 1 : h;
}

}  // namespace q4
