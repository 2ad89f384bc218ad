// Import of iCalendar files, parsed by libical: every VEVENT becomes an appointment. Times with
// a time zone (TZID with its VTIMEZONE, or UTC) are converted to local time, floating times and
// dates are taken as they stand; DTEND or DURATION give the duration; an RRULE becomes the rule
// kind that says the same dates. What cannot be taken over exactly is counted for the closing
// message: RRULEs without a rule kind (the event comes in once), EXDATE and RDATE values and
// changed instances, characters without a Windows-1252 form, and events cut to one day.
#include <libical/ical.h>

#include <cstdlib>
#include <ctime>

#include "appointments/exchange_run.h"
#include "appointments/icalendar_format.h"
#include "appointments/icalendar_rules.h"
#include "calendar/dates.h"
#include "platform/codepage.h"

namespace q4 {

namespace {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  bool isDate = false;
};

// The wall-clock time of this computer for an iCalendar time.
LocalTime toLocal(struct icaltimetype t) {
  LocalTime out;
  out.isDate = t.is_date != 0;
  if (!out.isDate && (icaltime_is_utc(t) || t.zone != nullptr)) {
    const icaltimezone* zone = icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : t.zone;
    std::time_t when = icaltime_as_timet_with_zone(t, zone);
    std::tm local{};
    localtime_r(&when, &local);
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    return out;
  }
  out.year = t.year;
  out.month = t.month;
  out.day = t.day;
  out.hour = t.hour;
  out.minute = t.minute;
  return out;
}

// Seconds from start to end, both read in their own zones (floating ones alike).
long long secondsBetween(struct icaltimetype a, struct icaltimetype b) {
  auto abs = [](struct icaltimetype t) -> long long {
    if (t.is_date || (!icaltime_is_utc(t) && t.zone == nullptr))
      return static_cast<long long>(icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone()));
    const icaltimezone* zone = icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : t.zone;
    return static_cast<long long>(icaltime_as_timet_with_zone(t, zone));
  };
  return abs(b) - abs(a);
}

const char* xValue(icalcomponent* ev, const char* name) {
  for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY)) {
    const char* n = icalproperty_get_x_name(p);
    if (n && upperAscii(n) == name) return icalproperty_get_x(p);
  }
  return nullptr;
}

bool ruleFromHexText(const char* hex, std::array<std::uint8_t, 17>& rule) {
  if (!hex) return false;
  std::string h(hex);
  if (h.size() != 34) return false;
  for (std::size_t i = 0; i < 17; ++i) {
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = h[2 * i + k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<unsigned>(d);
    }
    rule[i] = static_cast<std::uint8_t>(v);
  }
  return true;
}

int countProperties(icalcomponent* ev, icalproperty_kind kind) {
  int n = 0;
  for (icalproperty* p = icalcomponent_get_first_property(ev, kind); p;
       p = icalcomponent_get_next_property(ev, kind))
    ++n;
  return n;
}

// Text from UTF-8 to the in-memory set, counting what has no form there.
std::string textOf(const char* utf8, ImportStats& stats) {
  if (!utf8) return {};
  int lost = 0;
  std::string s = utf8ToAnsi(utf8, &lost);
  stats.charactersReplaced += lost;
  return s;
}

// One event; false when the run must end.
bool importEvent(ImportRun& run, icalcomponent* ev) {
  ImportStats& stats = run.stats;
  struct icaltimetype dtstart = icalcomponent_get_dtstart(ev);
  if (icaltime_is_null_time(dtstart)) {
    ++stats.invalidDates;
    return true;
  }
  LocalTime start = toLocal(dtstart);
  std::int32_t day = 0;
  if (!gregorianDay(start.year, start.month, start.day, day)) {
    ++stats.invalidDates;
    return true;
  }
  AppointmentRecord r;
  r.key = {day, kNoTime, kNoTime, kAppointmentKeyLength};
  r.duration = 1;
  struct icaltimetype dtend = icalcomponent_get_dtend(ev);
  long long length = icaltime_is_null_time(dtend) ? 0 : secondsBetween(dtstart, dtend);
  if (!start.isDate) {
    r.key.hour = static_cast<std::uint8_t>(start.hour);
    r.key.minute = static_cast<std::uint8_t>(start.minute);
    long long minutes = length / 60;
    r.duration = static_cast<std::int16_t>(minutes < 1 ? 1 : minutes > 32767 ? 32767 : minutes);
  } else if (length > 86400) {
    ++stats.textsShortened;  // an event of several days comes in on its first day
  }

  r.text = textOf(icalcomponent_get_summary(ev), stats);
  if (r.text.size() > 255) {
    r.text.resize(255);
    ++stats.textsShortened;
  }
  if (icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT)) r.alarmFlags |= kAlarmWakeUp;

  // Our own X- properties give back what iCalendar has no place for.
  bool ownRule = ruleFromHexText(xValue(ev, kIcalRuleProperty), r.recurrence);
  if (const char* p = xValue(ev, kIcalPriorityProperty)) r.priority = static_cast<std::uint16_t>(std::atol(p));
  if (const char* f = xValue(ev, kIcalFieldsProperty)) {
    int notice = 0, working = 0, move = 0, alarm = 0, duration = 1;
    if (std::sscanf(f, "%d/%d/%d/%d/%d", &notice, &working, &move, &alarm, &duration) == 5) {
      r.advanceNotice = static_cast<std::int16_t>(notice);
      r.advanceInWorkingDays = static_cast<std::uint8_t>(working);
      r.moveAllowed = static_cast<std::uint8_t>(move);
      r.alarmFlags = static_cast<std::uint8_t>(alarm);
      r.duration = static_cast<std::int16_t>(duration < 1 ? 1 : duration);
    }
  }

  if (!ownRule) {
    icalproperty* rrule = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY);
    if (rrule) {
      struct icalrecurrencetype rec = icalproperty_get_rrule(rrule);
      char* text = icalrecurrencetype_as_string_r(&rec);
      MappedRule mapped = ruleOfRrule(text ? text : "", day);
      std::free(text);
      bool several = icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY) != nullptr;
      if (mapped.mapping == RuleMapping::none || several) {
        ++stats.rulesNotMapped;
      } else {
        r.recurrence = mapped.rule;
        if (mapped.mapping == RuleMapping::approximate) ++stats.rulesApproximated;
      }
    }
  }
  stats.exceptionsDropped += countProperties(ev, ICAL_EXDATE_PROPERTY) + countProperties(ev, ICAL_RDATE_PROPERTY);
  if (icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY)) ++stats.exceptionsDropped;

  if (const char* description = icalcomponent_get_description(ev); description && *description) {
    std::string note;
    for (char c : textOf(description, stats)) {
      if (c == '\n') note += '\r';
      note += c;
    }
    r.noteNumber = run.addNote(note);
  }
  return run.add(r, true);
}

}  // namespace

bool importIcalendarFile(ImportRun& run, const std::string& source) {
  std::string content;
  if (!readWholeFile(run.file.store.files(), source, content)) return false;
  if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) content.erase(0, 3);
  icalcomponent* root = icalparser_parse_string(content.c_str());
  if (!root) {
    showError(run.file.store.ui, kTextUnknownFormat);
    return false;
  }
  std::vector<icalcomponent*> calendars;
  if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
    calendars.push_back(root);
  } else {
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
      calendars.push_back(c);
  }
  bool goOn = true;
  for (icalcomponent* cal : calendars) {
    // The events are collected first: the component iterator is shared state of the parent.
    std::vector<icalcomponent*> events;
    for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
      events.push_back(ev);
    for (icalcomponent* ev : events)
      if (goOn) goOn = importEvent(run, ev);
  }
  icalcomponent_free(root);
  return true;
}

}  // namespace q4
