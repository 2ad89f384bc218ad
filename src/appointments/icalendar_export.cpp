// Export into an iCalendar file, one VEVENT per appointment in key order, each serialised by
// libical and streamed to the file. Times go out in this computer's zone (its name as TZID and
// libical's VTIMEZONE of it), floating only when the zone has no name libical knows. A rule
// without an RRULE form goes out as its next dates (RDATEs up to the horizon) beside X-Q4-RULE,
// which our own import takes instead of them.
#include <libical/ical.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "appointments/exchange_run.h"
#include "appointments/icalendar_event.h"
#include "appointments/icalendar_format.h"
#include "appointments/identities.h"
#include "appointments/icalendar_rules.h"
#include "calendar/dates.h"
#include "platform/bytes.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"

namespace q4 {

namespace {

constexpr char kCalendarHead[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Q4//Q4 fuer Windows//DE\r\nCALSCALE:GREGORIAN\r\n";
constexpr char kCalendarTail[] = "END:VCALENDAR\r\n";

// This computer's zone by its location name ("Europe/Berlin"): TZ when it names one, else the
// link /etc/localtime, else /etc/timezone.
struct ExportZone {
  std::string location;
  icaltimezone* zone = nullptr;
  bool utc = false;  // a zone without a name that is UTC all year: times go out as UTC
};

ExportZone localZone() {
  std::vector<std::string> names;
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string t = tz[0] == ':' ? tz + 1 : tz;
    // A POSIX rule ("CET-1CEST,...") has no name; a path names the file of a zone.
    if (t.find(',') == std::string::npos) names.push_back(t);
  } else {
    char link[PATH_MAX];
    ssize_t n = readlink("/etc/localtime", link, sizeof link - 1);
    if (n > 0) names.emplace_back(link, static_cast<std::size_t>(n));
    std::ifstream in("/etc/timezone");
    std::string line;
    if (std::getline(in, line)) names.push_back(line);
  }
  for (std::string name : names) {
    if (std::size_t p = name.find("zoneinfo/"); p != std::string::npos) name.erase(0, p + 9);
    if (icaltimezone* z = icaltimezone_get_builtin_timezone(name.c_str())) return {name, z};
  }
  tzset();
  ExportZone none;
  none.utc = timezone == 0 && daylight == 0;
  return none;
}

// The zone's VTIMEZONE, named by its location.
std::string timezoneText(const ExportZone& z) {
  icalcomponent* c = icalcomponent_new_clone(icaltimezone_get_component(z.zone));
  if (icalproperty* id = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY)) icalproperty_set_tzid(id, z.location.c_str());
  char* text = icalcomponent_as_ical_string_r(c);
  std::string out = text ? text : "";
  std::free(text);
  icalcomponent_free(c);
  return out;
}

struct icaltimetype dateOf(std::int32_t day) {
  CalendarDate d = gregorian::fromDayNumber(day);
  struct icaltimetype t = icaltime_null_time();
  t.year = d.year;
  t.month = d.month;
  t.day = d.day;
  t.is_date = 1;
  return t;
}

// A date or date-time property named in the export zone.
icalproperty* zoned(icalproperty* p, const ExportZone& z, bool isDate) {
  if (!isDate && z.zone) icalproperty_add_parameter(p, icalparameter_new_tzid(z.location.c_str()));
  return p;
}

std::string hexOf(const std::array<std::uint8_t, 17>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

void addX(icalcomponent* ev, const char* name, const std::string& value) {
  icalproperty* p = icalproperty_new_x(value.c_str());
  icalproperty_set_x_name(p, name);
  icalcomponent_add_property(ev, p);
}

// Note texts are kept with CR LF; iCalendar text values break lines with LF alone.
std::string noteForIcal(const std::string& note) {
  std::string s;
  for (std::size_t i = 0; i < note.size(); ++i)
    if (!(note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n')) s += note[i];
  return ansiToUtf8(s);
}

}  // namespace

struct IcalendarEventWriter::State {
  ExchangeWindow& window;
  FileContext ctx;
  ExportZone zone;
  std::int32_t horizon;
  NoteDirectory notes;
  struct icaltimetype stamp;
  std::string stampText;
};

IcalendarEventWriter::IcalendarEventWriter(ExchangeWindow& window) {
  AppointmentFile& file = window.target.file;
  const struct icaltimetype stamp =
      icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone());
  state_.reset(new State{window, file.store.files(), localZone(), window.clock.today() + kExportHorizonDays,
                         NoteDirectory::of(file.dataName), stamp, icaltime_as_ical_string(stamp)});
}

IcalendarEventWriter::~IcalendarEventWriter() = default;

std::string IcalendarEventWriter::calendarHead(bool withZone) const {
  return state_->zone.zone && withZone ? kCalendarHead + timezoneText(state_->zone) : std::string(kCalendarHead);
}

std::string IcalendarEventWriter::calendarTail() { return kCalendarTail; }

bool IcalendarEventWriter::floatingTimes() const { return state_->zone.zone == nullptr && !state_->zone.utc; }

const std::string& IcalendarEventWriter::stampText() const { return state_->stampText; }

std::string IcalendarEventWriter::event(const AppointmentRecord& r, const Identity& identity, bool stamped,
                                        ExportResult* result) {
  const ExportZone& zone = state_->zone;
  const FileContext& ctx = state_->ctx;
  const NoteDirectory& notes = state_->notes;
  const std::int32_t horizon = state_->horizon;
  ExchangeWindow& window = state_->window;
  const Identity* id = &identity;
  icalcomponent* ev = icalcomponent_new_vevent();
  icalcomponent_add_property(ev, icalproperty_new_uid(exportedUid(*id).c_str()));
  if (stamped) {
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(state_->stamp));
    if (!id->lastModified.empty())
      icalcomponent_add_property(ev, icalproperty_new_lastmodified(icaltime_from_string(id->lastModified.c_str())));
    if (id->sequence > 0) icalcomponent_add_property(ev, icalproperty_new_sequence(id->sequence));
  }
  const bool timed = r.key.hasTime();
  auto startOn = [&](std::int32_t day) {
    struct icaltimetype t = dateOf(day);
    if (timed) {
      t.is_date = 0;
      t.hour = r.key.hour;
      t.minute = r.key.minute;
      if (zone.utc) t.zone = icaltimezone_get_utc_timezone();
    }
    return t;
  };
  icalcomponent_add_property(ev, zoned(icalproperty_new_dtstart(startOn(r.key.day)), zone, !timed));
  if (timed) icalcomponent_add_property(ev, icalproperty_new_duration(icaldurationtype_from_int(r.duration * 60)));
  std::string summary = ansiToUtf8(r.text);
  icalcomponent_add_property(ev, icalproperty_new_summary(summary.c_str()));
  if (r.noteNumber != 0) {
    std::string note;
    // Read as it lies: the export takes the whole note and asks nothing, where the editor's
    // reading offers to shorten a long one.
    const FilePath name = noteFileName(r.noteNumber, notes);
    if (ctx.fs.exists(name) && readWholeFile(ctx, name, note) && !note.empty())
      icalcomponent_add_property(ev, icalproperty_new_description(noteForIcal(note).c_str()));
  }
  if (auto rrule = rruleOfRule(r.recurrence, r.key.day)) {
    struct icalrecurrencetype rec = icalrecurrencetype_from_string(rrule->c_str());
    icalcomponent_add_property(ev, icalproperty_new_rrule(rec));
  } else if (r.recurrence[5] != 0 && getI16(&r.recurrence[1]) != 0 && window.ruleDates) {
    // No RRULE says these dates: other programs get them one by one.
    std::int32_t count = getI16(&r.recurrence[1]);
    int limit = count > 0 && count < kMaxExportedDates ? count : kMaxExportedDates;
    std::vector<std::int32_t> dates = window.ruleDates(r.recurrence, r.key.day, horizon, limit);
    for (std::int32_t day : dates) {
      struct icaldatetimeperiodtype rd{};
      rd.time = startOn(day);
      rd.period = icalperiodtype_null_period();
      icalcomponent_add_property(ev, zoned(icalproperty_new_rdate(rd), zone, !timed));
    }
    if (!dates.empty() && result) {
      ++result->rulesAsDates;
      result->horizon = horizon;
    }
  }
  if (r.alarmFlags & kAlarmWakeUp) {
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
    icalcomponent_add_property(alarm, icalproperty_new_trigger(icaltriggertype_from_int(-id->alarmLead * 60)));
    icalcomponent_add_component(ev, alarm);
  }
  addX(ev, kIcalRuleProperty, hexOf(r.recurrence));
  addX(ev, kIcalPriorityProperty, std::to_string(r.priority));
  char fields[64];
  std::snprintf(fields, sizeof fields, "%d/%u/%u/%u/%d", r.advanceNotice, r.advanceInWorkingDays,
                r.moveAllowed, r.alarmFlags, r.duration);
  addX(ev, kIcalFieldsProperty, fields);
  char* text = icalcomponent_as_ical_string_r(ev);
  std::string out = text ? text : "";
  std::free(text);
  icalcomponent_free(ev);
  return out;
}

const Identity& identityOrNew(IdentityTable& identities, std::int32_t record, const AppointmentRecord& r,
                              const std::string& stamp, bool& fresh) {
  // The appointment keeps its identity; one without gets a new one now.
  if (const Identity* id = identities.ofRecord(record, r)) return *id;
  Identity made;
  made.uid = newUid();
  made.lastModified = stamp;
  identities.set(record, r, made);
  fresh = true;
  return *identities.ofRecord(record, r);
}

ExportResult exportIcalendarFile(ExchangeWindow& window, const FilePath& target) {
  AppointmentFile& file = window.target.file;
  FileContext ctx = file.store.files();
  if (!ensureOpen(file)) return {};
  IcalendarEventWriter writer(window);
  ExchangeWriter out(ctx);
  if (!out.create(target) || !out.append(writer.calendarHead())) return {};
  ExportResult result{true, 0};
  result.floatingTimes = writer.floatingTimes();
  IdentityTable identities;
  identities.load(ctx, file.dataName);
  bool newIdentities = false;
  bool walked = walkInKeyOrder(file, [&](std::int32_t recordNumber, const AppointmentRecord& r) {
    if (!gregorian::isDayNumberValid(r.key.day)) return true;
    const Identity& id = identityOrNew(identities, recordNumber, r, writer.stampText(), newIdentities);
    if (!out.append(writer.event(r, id, true, &result))) return false;
    ++result.count;
    return true;
  });
  if (!walked || !out.append(kCalendarTail) || !out.close()) return {};
  if (newIdentities) identities.save(ctx, file.dataName);
  return result;
}

}  // namespace q4
