// Import of iCalendar files, parsed by libical: every VEVENT becomes an appointment, or one per
// occurrence. Times with a time zone (TZID with its VTIMEZONE, a zone libical knows or a
// Windows zone name, or UTC) are converted to local time, floating times and dates are taken as they stand; DTEND or
// DURATION give the duration. A series stays one appointment with a rule when a rule kind says
// exactly its dates (after the time-zone shift); otherwise, with exceptions, extra dates,
// changed instances or a rule without a kind, it comes in as its occurrences (unending ones up
// to the horizon). LOCATION goes into the text, or into the note when the text is full; an
// alarm's lead time and the last day of a multi-day event go into the note. Everything else
// an event carries is counted by its name for the closing message, as are components other than
// events, unknown zones and characters the file cannot hold. A file that ends inside a
// component (cut off) is read as far as it goes, and the message says so.
#include <libical/ical.h>

#include <cctype>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "appointments/exchange_run.h"
#include "appointments/icalendar_event_lines.h"
#include "appointments/icalendar_format.h"
#include "appointments/icalendar_lines.h"
#include "appointments/icalendar_rules.h"
#include "appointments/icalendar_series.h"
#include "calendar/dates.h"
#include "platform/codepage.h"

namespace q4 {

namespace {

constexpr std::size_t kMaxText = 255;

// What an event carries over; everything else is counted by name.
bool isCarried(icalproperty_kind kind) {
  switch (kind) {
    case ICAL_UID_PROPERTY: case ICAL_DTSTAMP_PROPERTY: case ICAL_CREATED_PROPERTY:
    case ICAL_LASTMODIFIED_PROPERTY: case ICAL_SEQUENCE_PROPERTY: case ICAL_DTSTART_PROPERTY:
    case ICAL_DTEND_PROPERTY: case ICAL_DURATION_PROPERTY: case ICAL_SUMMARY_PROPERTY:
    case ICAL_DESCRIPTION_PROPERTY: case ICAL_LOCATION_PROPERTY: case ICAL_RRULE_PROPERTY:
    case ICAL_RDATE_PROPERTY: case ICAL_EXDATE_PROPERTY: case ICAL_RECURRENCEID_PROPERTY:
      return true;
    default: return false;
  }
}

const char* xValue(icalcomponent* ev, const char* name) {
  for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY)) {
    const char* n = icalproperty_get_x_name(p);
    if (n && upperAscii(n) == name) return icalproperty_get_x(p);
  }
  return nullptr;
}

const char* ownValue(const std::optional<std::string>& own, icalcomponent* ev, const char* name) {
  return own ? own->c_str() : xValue(ev, name);
}

// The numbers of X-Q4-FIELDS, separated by '/' (as sscanf's "%d/%d/%d/%d/%d" reads them: blanks
// before a number, a sign, and anything after the last one).
bool fieldsOf(const char* text, std::initializer_list<int*> fields) {
  const char* p = text;
  bool first = true;
  for (int* field : fields) {
    if (!first && *p++ != '/') return false;
    first = false;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return false;
    *field = static_cast<int>(v);
    p = end;
  }
  return true;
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

// Text from UTF-8 to the in-memory set, counting what has no form there or in the code page the
// file stores.
std::string textOf(const char* utf8, ImportStats& stats) {
  if (!utf8) return {};
  int lost = 0;
  std::string s = utf8ToAnsi(utf8, &lost);
  for (char& c : s)
    if (oemToAnsi(ansiToOem(c)) != c) {
      c = '?';
      ++lost;
    }
  stats.charactersReplaced += lost;
  return s;
}

// An appointment's text is one line: a line break in a title ("Thanksgiving\n(fed holiday)")
// becomes a space.
std::string oneLine(const std::string& text) {
  if (text.find_first_of("\r\n") == std::string::npos) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return out;
}

// Seconds from start to end, both read in their own zones (floating ones alike).
long long secondsBetween(struct icaltimetype a, struct icaltimetype b) {
  auto abs = [](struct icaltimetype t) -> long long {
    const icaltimezone* zone = icaltime_is_utc(t) || t.zone == nullptr || t.is_date ? icaltimezone_get_utc_timezone() : t.zone;
    return static_cast<long long>(icaltime_as_timet_with_zone(t, zone));
  };
  return abs(b) - abs(a);
}

// An event made ready for placing: the record without its key, its note text, the length.
struct Prepared {
  AppointmentRecord record;
  std::string note;
  long long seconds = 0;  // from start to end
  bool ownRule = false;
  Identity identity;      // UID, LAST-MODIFIED and SEQUENCE; the instance is set per occurrence
};

// The lead time in minutes of the first alarm with a relative trigger; counts further alarms.
std::optional<int> alarmLead(icalcomponent* ev, ImportStats& stats) {
  std::optional<int> lead;
  int alarms = 0;
  for (icalcomponent* a = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT); a;
       a = icalcomponent_get_next_component(ev, ICAL_VALARM_COMPONENT)) {
    icalproperty* t = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
    struct icaltriggertype trigger = t ? icalproperty_get_trigger(t) : icaltriggertype_from_int(0);
    if (alarms++ == 0 && icaltime_is_null_time(trigger.time)) {
      lead = -icaldurationtype_as_int(trigger.duration) / 60;
    } else {
      ++stats.notCarried["VALARM"];
    }
  }
  return lead;
}

// The name of a component as the closing message counts it; libical has none for a kind it
// does not know.
std::string componentName(icalcomponent* c) {
  const char* n = icalcomponent_kind_to_string(icalcomponent_isa(c));
  return n && *n ? n : kUnknownComponent;
}

void countNotCarried(icalcomponent* ev, ImportStats& stats) {
  for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_ANY_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_ANY_PROPERTY)) {
    icalproperty_kind kind = icalproperty_isa(p);
    if (isCarried(kind)) continue;
    if (kind == ICAL_XLICERROR_PROPERTY) {
      ++stats.notCarried[kNotParsed];  // libical's note of a line it could not parse
    } else if (kind == ICAL_X_PROPERTY) {
      const char* n = icalproperty_get_x_name(p);
      if (n && upperAscii(n).rfind("X-Q4-", 0) == 0) continue;
      ++stats.notCarried[kExtensions];
    } else {
      const char* n = icalproperty_kind_to_string(kind);
      ++stats.notCarried[n ? n : "?"];
    }
  }
  for (icalcomponent* c = icalcomponent_get_first_component(ev, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(ev, ICAL_ANY_COMPONENT))
    if (icalcomponent_isa(c) != ICAL_VALARM_COMPONENT) ++stats.notCarried[componentName(c)];
}

Prepared prepare(icalcomponent* ev, const OwnProperties& own, struct icaltimetype dtstart, struct icaltimetype dtend,
                 ImportStats& stats) {
  Prepared out;
  AppointmentRecord& r = out.record;
  r.duration = 1;
  out.seconds = icaltime_is_null_time(dtend) ? 0 : secondsBetween(dtstart, dtend);
  if (!dtstart.is_date) {
    long long minutes = out.seconds / 60;
    if (minutes > 32767) ++stats.textsShortened;  // longer than a duration can say
    r.duration = static_cast<std::int16_t>(minutes < 1 ? 1 : minutes > 32767 ? 32767 : minutes);
  }
  r.text = oneLine(textOf(icalcomponent_get_summary(ev), stats));
  std::string location = oneLine(textOf(icalcomponent_get_location(ev), stats));
  std::vector<std::string> noteLines;
  if (!location.empty()) {
    std::string with = r.text.empty() ? location : r.text + " (" + location + ")";
    if (with.size() <= kMaxText) r.text = with;
    else noteLines.push_back("Ort: " + location);
  }
  if (r.text.size() > kMaxText) {
    r.text.resize(kMaxText);
    ++stats.textsShortened;
  }
  if (std::optional<int> lead = alarmLead(ev, stats)) {
    r.alarmFlags |= kAlarmWakeUp;
    if (*lead > 0) noteLines.push_back("Alarm " + std::to_string(*lead) + " Minuten vorher");
    if (*lead < 0) noteLines.push_back("Alarm " + std::to_string(-*lead) + " Minuten nach Beginn");
    out.identity.alarmLead = *lead;
  }
  countNotCarried(ev, stats);

  // Our own X- properties give back what iCalendar has no place for.
  out.ownRule = ruleFromHexText(ownValue(own.rule, ev, kIcalRuleProperty), r.recurrence);
  if (const char* p = ownValue(own.priority, ev, kIcalPriorityProperty)) r.priority = static_cast<std::uint16_t>(std::atol(p));
  if (const char* f = ownValue(own.fields, ev, kIcalFieldsProperty)) {
    int notice = 0, working = 0, move = 0, alarm = 0, duration = 1;
    if (fieldsOf(f, {&notice, &working, &move, &alarm, &duration})) {
      r.advanceNotice = static_cast<std::int16_t>(notice);
      r.advanceInWorkingDays = static_cast<std::uint8_t>(working);
      r.moveAllowed = static_cast<std::uint8_t>(move);
      r.alarmFlags = static_cast<std::uint8_t>(alarm);
      r.duration = static_cast<std::int16_t>(duration < 1 ? 1 : duration);
    }
  }

  std::string note;
  for (const std::string& line : noteLines) note += line + "\r\n";
  std::string description = textOf(icalcomponent_get_description(ev), stats);
  while (!description.empty() && std::isspace(static_cast<unsigned char>(description.back()))) description.pop_back();
  if (!description.empty()) {
    for (char c : description) {
      if (c == '\n') note += '\r';
      note += c;
    }
  } else if (note.size() >= 2) {
    note.resize(note.size() - 2);
  }
  out.note = note;
  if (const char* uid = icalcomponent_get_uid(ev)) out.identity.uid = uid;
  if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_LASTMODIFIED_PROPERTY))
    out.identity.lastModified = instanceId(icalproperty_get_lastmodified(p)) + "Z";
  if (icalcomponent_get_first_property(ev, ICAL_SEQUENCE_PROPERTY)) out.identity.sequence = icalcomponent_get_sequence(ev);
  return out;
}

class CalendarImport {
 public:
  // `calendar` holds the calendar's VTIMEZONEs, by which TZIDs are resolved.
  CalendarImport(ImportRun& run, icalcomponent* calendar) : run_(run), stats_(run.stats), calendar_(calendar) {}

  // A changed instance (an event with RECURRENCE-ID) takes the place of the master's instance
  // it names; every one is known before the first event is placed.
  void noteOverride(icalcomponent* ev) {
    icalproperty* rid = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY);
    const char* uid = icalcomponent_get_uid(ev);
    if (rid && uid) overridden_[uid].push_back(zoned(icalproperty_get_recurrenceid(rid), rid));
  }

  // One component of the calendar in file order; false when the run must end.
  bool take(icalcomponent* c, const OwnProperties& own) {
    icalcomponent_kind kind = icalcomponent_isa(c);
    if (kind == ICAL_VEVENT_COMPONENT) return importEvent(c, own);
    if (kind != ICAL_VTIMEZONE_COMPONENT) ++stats_.notCarried[componentName(c)];
    return true;
  }

 private:
  struct icaltimetype zoned(struct icaltimetype t, icalproperty* p) {
    return zonedTime(t, p, calendar_, stats_.unknownZones);
  }

  bool importEvent(icalcomponent* ev, const OwnProperties& own) {
    icalproperty* startProperty = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
    struct icaltimetype dtstart =
        startProperty ? zoned(icalproperty_get_dtstart(startProperty), startProperty) : icaltime_null_time();
    LocalTime start = toLocal(dtstart);
    if (icaltime_is_null_time(dtstart) || start.day == 0) {
      ++stats_.invalidDates;
      return true;
    }
    const bool isOverride = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    if (isOverride && icalcomponent_get_status(ev) == ICAL_STATUS_CANCELLED) return true;
    struct icaltimetype dtend = icaltime_null_time();
    if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY)) {
      dtend = zoned(icalproperty_get_dtend(p), p);
    } else if (icalproperty* d = icalcomponent_get_first_property(ev, ICAL_DURATION_PROPERTY)) {
      dtend = icaltime_add(dtstart, icalproperty_get_duration(d));
    }
    Prepared prepared = prepare(ev, own, dtstart, dtend, stats_);
    const bool recurs = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY) ||
                        icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY);
    if (isOverride) {
      icalproperty* rid = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY);
      return place(prepared, start, instanceId(icalproperty_get_recurrenceid(rid)));
    }
    if (prepared.ownRule || !recurs) return place(prepared, start, "");

    const char* uid = icalcomponent_get_uid(ev);
    static const std::vector<struct icaltimetype> none;
    auto changed = uid ? overridden_.find(uid) : overridden_.end();
    const std::int32_t today = run_.window.clock.today();
    const std::int32_t horizon = (start.day > today ? start.day : today) + kSeriesHorizonDays;
    Series series = expandSeries(ev, calendar_, dtstart, changed == overridden_.end() ? none : changed->second,
                                 horizon, stats_.unknownZones);
    if (series.starts.size() == 1) return place(prepared, series.starts.front(), "");
    if (std::optional<StoredRule> rule = exactRuleOf(ev, dtstart, series)) {
      prepared.record.recurrence = *rule;
      return place(prepared, series.starts.front(), "");
    }
    ++stats_.seriesExpanded;
    if (!series.finite && horizon > stats_.horizon) stats_.horizon = horizon;
    for (std::size_t i = 0; i < series.starts.size(); ++i) {
      if (series.starts[i].day > horizon) {
        ++stats_.occurrencesBeyondHorizon;
        continue;
      }
      ++stats_.occurrences;
      if (!place(prepared, series.starts[i], series.ids[i])) return false;
    }
    return true;
  }

  // Places the appointment at `start`; one known by its UID and instance is updated in place.
  bool place(const Prepared& prepared, const LocalTime& start, const std::string& instance) {
    AppointmentRecord r = prepared.record;
    r.key = {start.day, kNoTime, kNoTime, kAppointmentKeyLength};
    std::string note = prepared.note;
    if (!start.isDate) {
      r.key.hour = static_cast<std::uint8_t>(start.hour);
      r.key.minute = static_cast<std::uint8_t>(start.minute);
    } else if (prepared.seconds > 86400) {
      // An event of several days comes in on its first day, with its last one in the note.
      std::int32_t last = start.day + static_cast<std::int32_t>((prepared.seconds - 1) / 86400);
      note = "Bis " + plainDate(last) + (note.empty() ? "" : "\r\n" + note);
      ++stats_.multiDay;
    }
    if (!note.empty()) r.noteNumber = run_.addNote(note);
    Identity identity = prepared.identity;
    identity.recurrenceId = instance;
    const std::int32_t known = identity.uid.empty() ? 0 : run_.knownRecord(identity.uid, instance);
    std::int32_t written = 0;
    if (!run_.add(r, true, known, &written)) return false;
    if (!identity.uid.empty()) run_.keepIdentity(written, r, identity);
    return true;
  }

  ImportRun& run_;
  ImportStats& stats_;
  icalcomponent* calendar_;
  std::map<std::string, std::vector<struct icaltimetype>> overridden_;
};

// What the survey of the file keeps of one calendar until its events are placed.
struct CalendarSurvey {
  std::vector<std::string> needed;  // the texts of its VTIMEZONEs and changed instances
  icalcomponent* zones = nullptr;   // a VCALENDAR holding only its VTIMEZONEs
};

// One component from its lines, by libical's line-by-line parser; one the file ended in before
// its END is closed as the parser closes it. With `own`, our own properties of the component
// itself go there instead, and its DTSTAMP is passed over.
icalcomponent* parseComponent(const std::string& text, bool utf8, OwnProperties* own = nullptr) {
  icalparser* parser = icalparser_new();
  icalcomponent* done = nullptr;
  std::string line;
  std::vector<icalproperty*> quick;
  int depth = 0;
  for (std::size_t at = 0; at < text.size() && !done;) {
    std::size_t end = text.find('\n', at);
    line.assign(text, at, end - at);
    at = end + 1;
    if (line.size() >= 6 && (line[0] == 'B' || line[0] == 'b') && upperAscii(line.substr(0, 6)) == "BEGIN:") ++depth;
    else if (line.size() >= 4 && (line[0] == 'E' || line[0] == 'e') && upperAscii(line.substr(0, 4)) == "END:") --depth;
    else if (own && depth == 1 && (own->take(line) || isStamp(line))) continue;
    if (!utf8) line = ansiToUtf8(line);
    if (own && depth == 1) {
      if (icalproperty* p = quickProperty(line)) {
        quick.push_back(p);
        continue;
      }
    }
    done = icalparser_add_line(parser, line.data());
  }
  if (!done) {
    // The parser keeps what it closes, and frees it with itself.
    icalcomponent* closed = icalparser_clean(parser);
    done = closed ? icalcomponent_new_clone(closed) : nullptr;
  }
  icalparser_free(parser);
  // The lines taken without the parser join the component (their order among those of one
  // name kept).
  for (icalproperty* p : quick) {
    if (done) icalcomponent_add_property(done, p);
    else icalproperty_free(p);
  }
  return done;
}

}  // namespace

// The file is read twice, component by component, so that memory does not grow with its size:
// first for what every event may depend on (the VTIMEZONEs of each calendar, the changed
// instances, whether the file is UTF-8), then to place the events in file order.
namespace {

bool importLines(ImportRun& run, IcalendarLines& lines) {
  if (!lines.open()) return false;
  std::vector<CalendarSurvey> calendars;
  ComponentWalk survey(lines);
  for (;;) {
    ComponentWalk::Step step = survey.next();
    if (step == ComponentWalk::Step::end) break;
    if (step == ComponentWalk::Step::calendar) calendars.emplace_back();
    else if (step == ComponentWalk::Step::component && survey.neededFirst()) calendars.back().needed.push_back(survey.text());
  }
  if (lines.failed()) return false;
  if (!survey.sawComponent()) {
    showError(run.file.store.ui, kTextUnknownFormat);
    return false;
  }
  // Older producers write their own code page; Windows-1252 is the likeliest.
  const bool utf8 = lines.utf8();
  if (!utf8) run.stats.notUtf8 = true;

  std::vector<CalendarImport> imports;
  imports.reserve(calendars.size());
  for (CalendarSurvey& c : calendars) {
    c.zones = icalcomponent_new_vcalendar();
    std::vector<icalcomponent*> overrides;
    for (const std::string& text : c.needed) {
      icalcomponent* component = parseComponent(text, utf8);
      if (!component) continue;
      if (icalcomponent_isa(component) == ICAL_VTIMEZONE_COMPONENT) icalcomponent_add_component(c.zones, component);
      else overrides.push_back(component);
    }
    c.needed.clear();
    imports.emplace_back(run, c.zones);
    for (icalcomponent* ev : overrides) {
      imports.back().noteOverride(ev);
      icalcomponent_free(ev);
    }
  }

  lines.rewind();
  ComponentWalk walk(lines);
  int calendar = -1;
  for (bool going = true; going;) {
    ComponentWalk::Step step = walk.next();
    if (step == ComponentWalk::Step::end) break;
    if (step == ComponentWalk::Step::calendar) ++calendar;
    if (step != ComponentWalk::Step::component || walk.isTimezone()) continue;
    if (calendar < 0 || static_cast<std::size_t>(calendar) >= imports.size()) {
      run.stats.stopped = true;  // the file changed since its first reading
      break;
    }
    OwnProperties own;
    icalcomponent* component = parseComponent(walk.text(), utf8, &own);
    if (!component) continue;
    going = imports[static_cast<std::size_t>(calendar)].take(component, own);
    icalcomponent_free(component);
  }
  for (CalendarSurvey& c : calendars) icalcomponent_free(c.zones);
  run.stats.unterminated = walk.cutShort();
  // A read that failed half-way ends the run with what was placed so far.
  if (lines.failed()) run.stats.stopped = true;
  return true;
}

}  // namespace

bool importIcalendarFile(ImportRun& run, const FilePath& source) {
  IcalendarLines lines(run.file.store.files(), source);
  return importLines(run, lines);
}

bool importIcalendarText(ImportRun& run, std::string content) {
  IcalendarLines lines(run.file.store.files(), IcalendarLines::Text{std::move(content)});
  return importLines(run, lines);
}
}  // namespace q4
