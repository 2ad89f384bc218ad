// Export into an iCalendar file, one VEVENT per appointment in key order, each serialised by
// libical and streamed to the file.
#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "appointments/exchange_run.h"
#include "appointments/icalendar_format.h"
#include "appointments/icalendar_rules.h"
#include "calendar/dates.h"
#include "platform/codepage.h"
#include "platform/dos_path.h"

namespace q4 {

namespace {

constexpr char kCalendarHead[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Q4//Q4 fuer Windows//DE\r\nCALSCALE:GREGORIAN\r\n";
constexpr char kCalendarTail[] = "END:VCALENDAR\r\n";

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

ExportResult exportIcalendarFile(ExchangeWindow& window, const std::string& target) {
  AppointmentFile& file = window.target.file;
  FileContext ctx = file.store.files();
  if (!ensureOpen(file)) return {};
  ExchangeWriter out(ctx);
  if (!out.create(target) || !out.append(kCalendarHead)) return {};
  const std::string base = splitPath(file.dataName).name;
  const NoteDirectory notes = NoteDirectory::of(file.dataName);
  const struct icaltimetype stamp =
      icaltime_from_timet_with_zone(std::time(nullptr), 0, icaltimezone_get_utc_timezone());
  long count = 0;
  bool walked = walkInKeyOrder(file, [&](std::int32_t recordNumber, const AppointmentRecord& r) {
    if (!gregorian::isDayNumberValid(r.key.day)) return true;
    CalendarDate d = gregorian::fromDayNumber(r.key.day);
    icalcomponent* ev = icalcomponent_new_vevent();
    icalcomponent_add_property(
        ev, icalproperty_new_uid(("Q4-" + base + "-" + std::to_string(recordNumber) + "-" + std::to_string(r.key.day))
                                     .c_str()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(stamp));
    struct icaltimetype start = icaltime_null_time();
    start.year = d.year;
    start.month = d.month;
    start.day = d.day;
    if (r.key.hasTime()) {
      start.hour = r.key.hour;
      start.minute = r.key.minute;
      icalcomponent_add_property(ev, icalproperty_new_dtstart(start));
      icalcomponent_add_property(ev, icalproperty_new_duration(icaldurationtype_from_int(r.duration * 60)));
    } else {
      start.is_date = 1;
      icalcomponent_add_property(ev, icalproperty_new_dtstart(start));
    }
    std::string summary = ansiToUtf8(r.text);
    icalcomponent_add_property(ev, icalproperty_new_summary(summary.c_str()));
    if (r.noteNumber != 0) {
      std::string note;
      // Read as it lies: the export takes the whole note and asks nothing, where the editor's
      // reading offers to shorten a long one.
      std::string name = noteFileName(r.noteNumber, notes);
      if (ctx.fs.exists(name) && readWholeFile(ctx, name, note) && !note.empty())
        icalcomponent_add_property(ev, icalproperty_new_description(noteForIcal(note).c_str()));
    }
    if (auto rrule = rruleOfRule(r.recurrence, r.key.day)) {
      struct icalrecurrencetype rec = icalrecurrencetype_from_string(rrule->c_str());
      icalcomponent_add_property(ev, icalproperty_new_rrule(rec));
    }
    if (r.alarmFlags & kAlarmWakeUp) {
      icalcomponent* alarm = icalcomponent_new_valarm();
      icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
      icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
      icalcomponent_add_property(alarm, icalproperty_new_trigger(icaltriggertype_from_string("PT0S")));
      icalcomponent_add_component(ev, alarm);
    }
    addX(ev, kIcalRuleProperty, hexOf(r.recurrence));
    addX(ev, kIcalPriorityProperty, std::to_string(r.priority));
    char fields[64];
    std::snprintf(fields, sizeof fields, "%d/%u/%u/%u/%d", r.advanceNotice, r.advanceInWorkingDays,
                  r.moveAllowed, r.alarmFlags, r.duration);
    addX(ev, kIcalFieldsProperty, fields);
    char* text = icalcomponent_as_ical_string_r(ev);
    bool written = out.append(text);
    std::free(text);
    icalcomponent_free(ev);
    if (!written) return false;
    ++count;
    return true;
  });
  if (!walked || !out.append(kCalendarTail) || !out.close()) return {};
  return {true, count};
}

}  // namespace q4
