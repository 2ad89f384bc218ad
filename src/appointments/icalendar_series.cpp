// Zones, occurrences and the exact-rule test of iCalendar series, through libical's time-zone
// tables and recurrence iterator.
#include "appointments/icalendar_series.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "appointments/icalendar_rules.h"
#include "appointments/windows_zones.h"
#include "calendar/dates.h"
#include "platform/bytes.h"

namespace q4 {

namespace {

std::int32_t dayOfFields(int year, int month, int day) {
  if (!gregorian::isDateValid(day, month, year)) return 0;
  return gregorian::toDayNumber(day, month, year);
}

icaltimezone* findZone(icalcomponent* calendar, const char* tzid) {
  if (!tzid || !*tzid) return nullptr;
  if (calendar)
    if (icaltimezone* z = icalcomponent_get_timezone(calendar, tzid)) return z;
  if (icaltimezone* z = icaltimezone_get_builtin_timezone_from_tzid(tzid)) return z;
  // Some producers write the zone's location with a leading slash.
  const char* location = tzid[0] == '/' ? tzid + 1 : tzid;
  if (icaltimezone* z = icaltimezone_get_builtin_timezone(location)) return z;
  // Windows programs write their own zone names, often without the VTIMEZONE.
  if (const char* windows = locationOfWindowsZone(tzid)) return icaltimezone_get_builtin_timezone(windows);
  return nullptr;
}

bool before(const struct icaltimetype& a, const struct icaltimetype& b) { return icaltime_compare(a, b) < 0; }

// Equal instants; a date names every instance on its day (and a date-time the instance of a
// date series on the day it is written with).
bool sameInstance(const struct icaltimetype& instance, const struct icaltimetype& other) {
  if (other.is_date || instance.is_date)
    return instance.year == other.year && instance.month == other.month && instance.day == other.day;
  return icaltime_compare(instance, other) == 0;
}

void removeMatching(std::vector<struct icaltimetype>& all, const struct icaltimetype& t) {
  all.erase(std::remove_if(all.begin(), all.end(), [&](const struct icaltimetype& i) { return sameInstance(i, t); }),
            all.end());
}

}  // namespace

std::string instanceId(struct icaltimetype t) {
  t.zone = nullptr;  // the time as written, in the series' zone
  char* text = icaltime_as_ical_string_r(t);
  std::string s = text ? text : "";
  std::free(text);
  return s;
}

LocalTime toLocal(struct icaltimetype t) {
  LocalTime out;
  out.isDate = t.is_date != 0;
  if (!out.isDate && (icaltime_is_utc(t) || t.zone != nullptr)) {
    const icaltimezone* zone = icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : t.zone;
    std::time_t when = icaltime_as_timet_with_zone(t, zone);
    std::tm local{};
    localtime_r(&when, &local);
    out.day = dayOfFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    return out;
  }
  out.day = dayOfFields(t.year, t.month, t.day);
  out.hour = out.isDate ? 0 : t.hour;
  out.minute = out.isDate ? 0 : t.minute;
  return out;
}

struct icaltimetype zonedTime(struct icaltimetype value, icalproperty* property, icalcomponent* calendar,
                              std::set<std::string>& unknownZones) {
  if (value.is_date || icaltime_is_utc(value)) return value;
  value.zone = nullptr;
  icalparameter* tz = property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
  if (!tz) return value;
  const char* id = icalparameter_get_tzid(tz);
  if (icaltimezone* zone = findZone(calendar, id)) value.zone = zone;
  else if (id) unknownZones.insert(id);
  return value;
}

Series expandSeries(icalcomponent* event, icalcomponent* calendar, struct icaltimetype start,
                    const std::vector<struct icaltimetype>& overridden, std::int32_t horizonDay,
                    std::set<std::string>& unknownZones) {
  Series out;
  out.horizonDay = horizonDay;
  std::vector<struct icaltimetype> all{start};  // the start is always the first instance
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
    struct icalrecurrencetype rec = icalproperty_get_rrule(p);
    if (rec.until.is_date && !start.is_date && !icaltime_is_null_time(rec.until)) {
      // A date as the end of a timed series (as some producers write it) includes that day.
      rec.until.is_date = 0;
      rec.until.hour = 23;
      rec.until.minute = 59;
      rec.until.second = 59;
      rec.until.zone = start.zone;
    }
    icalrecur_iterator* it = icalrecur_iterator_new(rec, start);
    icalerror_clear_errno();
    if (!it) continue;
    const bool bounded = rec.count > 0 || !icaltime_is_null_time(rec.until);
    int n = 0;
    for (; n < kMaxOccurrences; ++n) {
      struct icaltimetype t = icalrecur_iterator_next(it);
      if (icaltime_is_null_time(t)) break;
      t.zone = start.zone;
      if (!bounded && toLocal(t).day > horizonDay) {
        out.finite = false;
        break;
      }
      all.push_back(t);
    }
    if (!bounded && n == kMaxOccurrences) {
      // Followed as far as it may be: an unending series, compared up to there.
      out.finite = false;
      out.horizonDay = toLocal(all.back()).day;
    }
    icalrecur_iterator_free(it);
  }
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
    struct icaldatetimeperiodtype rd = icalproperty_get_rdate(p);
    struct icaltimetype t = icaltime_is_null_time(rd.time) ? rd.period.start : rd.time;
    if (!icaltime_is_null_time(t)) all.push_back(zonedTime(t, p, calendar, unknownZones));
  }
  std::stable_sort(all.begin(), all.end(), before);
  all.erase(std::unique(all.begin(), all.end(),
                        [](const struct icaltimetype& a, const struct icaltimetype& b) {
                          return icaltime_compare(a, b) == 0;
                        }),
            all.end());
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
    removeMatching(all, zonedTime(icalproperty_get_exdate(p), p, calendar, unknownZones));
  for (const struct icaltimetype& t : overridden) removeMatching(all, t);
  for (const struct icaltimetype& t : all) {
    out.starts.push_back(toLocal(t));
    out.ids.push_back(instanceId(t));
  }
  return out;
}

std::optional<StoredRule> exactRuleOf(icalcomponent* event, struct icaltimetype start, const Series& series) {
  icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
  if (!p || series.starts.empty() || icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) return std::nullopt;
  const LocalTime& first = series.starts.front();
  for (const LocalTime& s : series.starts)
    if (s.day == 0 || (!first.isDate && (s.hour != first.hour || s.minute != first.minute))) return std::nullopt;

  // The rule as written, or, when the zone shift moved the start to another day, a weekly rule
  // moved by as many weekdays.
  struct icalrecurrencetype rec = icalproperty_get_rrule(p);
  rec.count = 0;
  rec.until = icaltime_null_time();
  const int shift = first.day - dayOfFields(start.year, start.month, start.day);
  if (shift != 0 && rec.freq == ICAL_WEEKLY_RECURRENCE) {
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rec.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
      if (icalrecurrencetype_day_position(rec.by_day[i]) != 0) return std::nullopt;
      int dow = static_cast<int>(icalrecurrencetype_day_day_of_week(rec.by_day[i])) - 1;  // 0 = Sunday
      rec.by_day[i] = static_cast<short>(((dow + shift) % 7 + 7) % 7 + 1);
    }
  }
  char* text = icalrecurrencetype_as_string_r(&rec);
  MappedRule mapped = ruleOfRrule(text ? text : "", first.day);
  std::free(text);
  if (mapped.mapping != RuleMapping::exact) return std::nullopt;

  // The rule's dates from the local start must be the series' dates, and end with it.
  CalendarDate d = gregorian::fromDayNumber(first.day);
  struct icaltimetype floating = icaltime_null_time();
  floating.year = d.year;
  floating.month = d.month;
  floating.day = d.day;
  floating.hour = first.hour;
  floating.minute = first.minute;
  floating.is_date = first.isDate ? 1 : 0;
  icalrecur_iterator* it = icalrecur_iterator_new(rec, floating);
  icalerror_clear_errno();
  if (!it) return std::nullopt;
  bool same = true;
  for (std::size_t i = 0; same && i < series.starts.size(); ++i) {
    struct icaltimetype t = icalrecur_iterator_next(it);
    same = !icaltime_is_null_time(t) && dayOfFields(t.year, t.month, t.day) == series.starts[i].day;
  }
  if (same && !series.finite) {
    // An unending series was cut at the horizon: the rule must not have a date before it either.
    struct icaltimetype t = icalrecur_iterator_next(it);
    same = icaltime_is_null_time(t) || dayOfFields(t.year, t.month, t.day) > series.horizonDay;
  }
  icalrecur_iterator_free(it);
  if (!same) return std::nullopt;
  long count = series.finite ? static_cast<long>(series.starts.size()) - 1 : -1;
  putI16(&mapped.rule[1], static_cast<std::int16_t>(count > 32767 ? 32767 : count));
  return mapped.rule;
}

}  // namespace q4
