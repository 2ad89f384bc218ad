// Export into an iCalendar file, one VEVENT per appointment in key order, streamed to the file.
// Each line is the one libical writes for the property: a line whose value needs neither
// escaping nor folding is put together here, every other one is serialised by libical. Times go out in this computer's zone (its name as TZID and
// libical's VTIMEZONE of it), floating only when the zone has no name libical knows. A rule
// without an RRULE form goes out as its next dates (RDATEs up to the horizon) beside X-Q4-RULE,
// which our own import takes instead of them.
#include <libical/ical.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>
#include <optional>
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

// Note texts are kept with CR LF; iCalendar text values break lines with LF alone.
std::string noteForIcal(const std::string& note) {
  std::string s;
  for (std::size_t i = 0; i < note.size(); ++i)
    if (!(note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n')) s += note[i];
  return ansiToUtf8(s);
}

// Appends libical's text of the property (its lines with their CR LF) and frees it.
void appendProperty(std::string& out, icalproperty* p) {
  char* text = icalproperty_as_ical_string_r(p);
  if (text) out += text;
  std::free(text);
  icalproperty_free(p);
}

// A line far below the length libical folds at.
constexpr std::size_t kPlainLine = 60;

// Whether libical writes the text value as it stands: no character it escapes, nothing to fold.
bool isPlainText(std::string_view name, std::string_view value) {
  if (value.empty() || name.size() + 1 + value.size() > kPlainLine) return false;
  for (unsigned char c : value) {
    const bool plain = c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       std::strchr(" -./()'!?+#&%*@=", c) != nullptr;
    if (!plain || c == 0) return false;
  }
  return true;
}

// "NAME:value" CR LF when the value is plain, else libical's lines of the property `make` gives.
template <class Make>
void appendText(std::string& out, std::string_view name, std::string_view value, Make&& make) {
  if (!isPlainText(name, value)) return appendProperty(out, make());
  out.append(name).append(1, ':').append(value).append("\r\n");
}

// `value` (0 or more) in `width` decimal digits with leading zeros.
void appendDigits(std::string& out, int value, int width) {
  char digits[12];
  for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  out.append(digits, static_cast<std::size_t>(width));
}

// A start's line in the export zone from its digits: libical's line of a sample start once,
// in which the digits are replaced by those of each start.
class StartLines {
 public:
  StartLines(const ExportZone& zone, bool isDate) : zone_(zone), isDate_(isDate) {
    struct icaltimetype t = sample();
    std::string line;
    appendProperty(line, withZone(icalproperty_new_dtstart(t)));
    const std::string digits = isDate ? "20000101" : "20000101T000000";
    const std::size_t at = line.find(digits);
    if (at == std::string::npos || line.size() > kPlainLine) return;
    prefix_ = line.substr(0, at);
    suffix_ = line.substr(at + digits.size());
    fast_ = true;
  }
  // The DTSTART line of the start `t`.
  void append(std::string& out, struct icaltimetype t) const {
    if (!fast_ || t.year < 1000 || t.year > 9999) return appendProperty(out, withZone(icalproperty_new_dtstart(t)));
    out.append(prefix_);
    appendDigits(out, t.year, 4);
    appendDigits(out, t.month, 2);
    appendDigits(out, t.day, 2);
    if (!isDate_) {
      out += 'T';
      appendDigits(out, t.hour, 2);
      appendDigits(out, t.minute, 2);
      appendDigits(out, t.second, 2);
    }
    out.append(suffix_);
  }

 private:
  struct icaltimetype sample() const {
    struct icaltimetype t = icaltime_null_time();
    t.year = 2000;
    t.month = 1;
    t.day = 1;
    t.is_date = isDate_ ? 1 : 0;
    if (!isDate_ && zone_.utc) t.zone = icaltimezone_get_utc_timezone();
    return t;
  }
  icalproperty* withZone(icalproperty* p) const { return zoned(p, zone_, isDate_); }

  const ExportZone& zone_;
  bool isDate_;
  bool fast_ = false;
  std::string prefix_, suffix_;
};

}  // namespace

struct IcalendarEventWriter::State {
  ExchangeWindow& window;
  FileContext ctx;
  ExportZone zone;
  std::int32_t horizon;
  NoteDirectory notes;
  struct icaltimetype stamp;
  std::string stampText;
  // Lines that repeat from event to event, made once.
  std::string stampLine;
  std::string modified, modifiedLine;  // the LAST-MODIFIED given last, and its line
  std::map<int, std::string> durationLines;
  std::optional<StartLines> timedStarts, dateStarts;
};

IcalendarEventWriter::IcalendarEventWriter(ExchangeWindow& window) {
  AppointmentFile& file = window.target.file;
  const struct icaltimetype stamp =
      icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone());
  state_.reset(new State{window, file.store.files(), localZone(), window.clock.today() + kExportHorizonDays,
                         NoteDirectory::of(file.dataName), stamp, icaltime_as_ical_string(stamp), {}, {}, {}, {}, {}, {}});
  appendProperty(state_->stampLine, icalproperty_new_dtstamp(stamp));
  state_->timedStarts.emplace(state_->zone, false);
  state_->dateStarts.emplace(state_->zone, true);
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
  State& st = *state_;
  const ExportZone& zone = st.zone;
  const Identity* id = &identity;
  std::string out = "BEGIN:VEVENT\r\n";
  const std::string uid = exportedUid(*id);
  appendText(out, "UID", uid, [&] { return icalproperty_new_uid(uid.c_str()); });
  if (stamped) {
    out += st.stampLine;
    if (!id->lastModified.empty()) {
      if (id->lastModified != st.modified) {
        st.modified = id->lastModified;
        st.modifiedLine.clear();
        appendProperty(st.modifiedLine, icalproperty_new_lastmodified(icaltime_from_string(st.modified.c_str())));
      }
      out += st.modifiedLine;
    }
    if (id->sequence > 0) appendProperty(out, icalproperty_new_sequence(id->sequence));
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
  (timed ? *st.timedStarts : *st.dateStarts).append(out, startOn(r.key.day));
  if (timed) {
    std::string& line = st.durationLines[r.duration];
    if (line.empty()) appendProperty(line, icalproperty_new_duration(icaldurationtype_from_int(r.duration * 60)));
    out += line;
  }
  const std::string summary = ansiToUtf8(r.text);
  appendText(out, "SUMMARY", summary, [&] { return icalproperty_new_summary(summary.c_str()); });
  if (r.noteNumber != 0) {
    std::string note;
    // Read as it lies: the export takes the whole note and asks nothing, where the editor's
    // reading offers to shorten a long one.
    const FilePath name = noteFileName(r.noteNumber, st.notes);
    if (st.ctx.fs.exists(name) && readWholeFile(st.ctx, name, note) && !note.empty()) {
      const std::string text = noteForIcal(note);
      appendText(out, "DESCRIPTION", text, [&] { return icalproperty_new_description(text.c_str()); });
    }
  }
  if (auto rrule = rruleOfRule(r.recurrence, r.key.day)) {
    struct icalrecurrencetype rec = icalrecurrencetype_from_string(rrule->c_str());
    appendProperty(out, icalproperty_new_rrule(rec));
  } else if (r.recurrence[5] != 0 && getI16(&r.recurrence[1]) != 0 && st.window.ruleDates) {
    // No RRULE says these dates: other programs get them one by one.
    std::int32_t count = getI16(&r.recurrence[1]);
    int limit = count > 0 && count < kMaxExportedDates ? count : kMaxExportedDates;
    std::vector<std::int32_t> dates = st.window.ruleDates(r.recurrence, r.key.day, st.horizon, limit);
    for (std::int32_t day : dates) {
      struct icaldatetimeperiodtype rd{};
      rd.time = startOn(day);
      rd.period = icalperiodtype_null_period();
      appendProperty(out, zoned(icalproperty_new_rdate(rd), zone, !timed));
    }
    if (!dates.empty() && result) {
      ++result->rulesAsDates;
      result->horizon = st.horizon;
    }
  }
  out.append(kIcalRuleProperty).append(1, ':').append(hexOf(r.recurrence)).append("\r\n");
  out.append(kIcalPriorityProperty).append(1, ':').append(std::to_string(r.priority)).append("\r\n");
  out.append(kIcalFieldsProperty).append(1, ':');
  for (int field : {int{r.advanceNotice}, int{r.advanceInWorkingDays}, int{r.moveAllowed}, int{r.alarmFlags}})
    out.append(std::to_string(field)).append(1, '/');
  out.append(std::to_string(r.duration)).append("\r\n");
  // libical writes a component's properties first, then the components it holds.
  if (r.alarmFlags & kAlarmWakeUp) {
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
    icalcomponent_add_property(alarm, icalproperty_new_trigger(icaltriggertype_from_int(-id->alarmLead * 60)));
    char* text = icalcomponent_as_ical_string_r(alarm);
    if (text) out += text;
    std::free(text);
    icalcomponent_free(alarm);
  }
  out += "END:VEVENT\r\n";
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
