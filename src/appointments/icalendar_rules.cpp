// RRULE translation through libical's recurrence parser and iterator.
#include "appointments/icalendar_rules.h"

#include <libical/ical.h>

#include <string_view>

#include "calendar/dates.h"
#include "platform/bytes.h"

namespace q4 {

namespace {

const char* const kDayNames[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};  // our weekday 0 = Monday

// The meaning of a, b and c depends on kind: a is the interval in kinds 1, 3, 6 and 8, but a day
// of the month in kinds 7 and 9.
struct Fields {
  char letter;
  int count, holiday, kind, a, b, c;
};

Fields fieldsOf(const StoredRule& r) {
  return {static_cast<char>(r[0]), getI16(&r[1]), getI16(&r[3]), r[5], getI16(&r[6]), getI16(&r[8]),
          getI16(&r[10])};
}

int weekdayOf(std::int32_t day) {
  CalendarDate d = gregorian::fromDayNumber(day);
  return gregorian::weekday(d.day, d.month, d.year);
}

// The day a monthly rule of kind 3 names in a month.
int monthDayOfKind3(int d, int month, int year) {
  // Days past the month's end are pulled back, so 31 gives 30 in April. Negative days count from
  // the end: in a month of 30 days, -3 gives 28, and -31 would give 0 and is raised to 1.
  int len = gregorian::daysInMonth(month, year);
  if (d > 0) return d < len ? d : len;
  int day = len - (-d - 1);
  return day < 1 ? 1 : day;
}

// The day of the d-th weekday x of a month, as kind 6 finds it.
int monthDayOfKind6(int d, int x, int month, int year) {
  // The steps of seven stop at the month's edge: with weekday x on the 1st of a 28-day February, d
  // = 5 ends on the 22nd. x must be 0 to 6, or the search for the first match finds no day.
  int len = gregorian::daysInMonth(month, year);
  if (d > 0) {
    int day = 1;
    while (gregorian::weekday(day, month, year) != x) ++day;
    for (int i = 1; i < d && day + 7 <= len; ++i) day += 7;
    return day;
  }
  int day = len;
  while (gregorian::weekday(day, month, year) != x) --day;
  for (int i = 1; i < -d && day - 7 >= 1; ++i) day -= 7;
  return day;
}

std::string monthDayList(int from, int to) {
  std::string s;
  for (int d = from; d <= to; ++d) s += (s.empty() ? "" : ",") + std::to_string(d);
  return s;
}

// libical marks the end of a BY list with this value, so an unused list has it in front.
bool empty(const short* array) { return array[0] == ICAL_RECURRENCE_ARRAY_MAX; }
int length(const short* array, int max) {
  // Bounded by max, since a completely filled list need not hold the end mark.
  int n = 0;
  while (n < max && array[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
  return n;
}

// The n of "the n-th weekday" (BYDAY=2TU, or BYDAY=TU with BYSETPOS=2); 0 when there is none
// or it lies outside -5..5.
int weekdayPosition(const struct icalrecurrencetype& rec, int setPos) {
  // A position in both places (BYDAY=2TU with BYSETPOS=1) gives 0, as does a plain BYDAY=TU, which
  // means every Tuesday; callers refuse both.
  int pos = icalrecurrencetype_day_position(rec.by_day[0]);
  if (pos == 0 && setPos == 1) pos = rec.by_set_pos[0];
  else if (setPos != 0) return 0;
  return pos < -5 || pos > 5 ? 0 : pos;
}

int ourWeekday(short icalDay) {
  // libical: 1 = Sunday .. 7 = Saturday.
  int w = static_cast<int>(icalrecurrencetype_day_day_of_week(icalDay));
  // Sunday, 1 in libical, becomes 6, and Monday, 2, becomes 0.
  return (w + 5) % 7;
}

}  // namespace

// Beyond the ranges of its fields, each kind tied to particular days also requires the start to be
// one of its own dates, because the start counts as the first instance of the series.
std::optional<std::string> rruleOfRule(const StoredRule& rule, std::int32_t start) {
  Fields f = fieldsOf(rule);
  if (f.kind == 0 || f.count == 0) return std::nullopt;
  if (f.letter != 'G' && f.letter != 'E') return std::nullopt;
  if (f.holiday != 0 || !gregorian::isDayNumberValid(start)) return std::nullopt;
  CalendarDate s = gregorian::fromDayNumber(start);
  int n = f.a;
  std::string r;
  switch (f.kind) {
    case 1:
      if (n < 1) return std::nullopt;
      r = "FREQ=DAILY;INTERVAL=" + std::to_string(n);
      break;
    case 3: {
      int d = f.b;
      if (n < 1 || d == 0 || s.day != monthDayOfKind3(d, s.month, s.year)) return std::nullopt;
      r = "FREQ=MONTHLY;INTERVAL=" + std::to_string(n);
      // BYMONTHDAY=31 alone would skip short months. The list 28,29,30,31 with BYSETPOS=-1 takes
      // the last day that exists, so April gives 30. From the other end, "1,-30" gives the 2nd in
      // a month of 31 days and the 1st in February, where -30 does not exist. Values beyond 31
      // either way are simply the last or the first day.
      if (d >= 1 && d <= 28) r += ";BYMONTHDAY=" + std::to_string(d);
      else if (d >= 29 && d <= 31) r += ";BYMONTHDAY=" + monthDayList(28, d) + ";BYSETPOS=-1";
      else if (d > 31) r += ";BYMONTHDAY=-1";
      else if (d >= -28) r += ";BYMONTHDAY=" + std::to_string(d);
      else if (d >= -31) r += ";BYMONTHDAY=1," + std::to_string(d) + ";BYSETPOS=-1";
      else r += ";BYMONTHDAY=1";
      break;
    }
    case 6: {
      int d = f.b, x = f.c;
      if (n < 1 || d == 0 || d < -5 || d > 5 || x < 0 || x > 6) return std::nullopt;
      if (s.day != monthDayOfKind6(d, x, s.month, s.year)) return std::nullopt;
      // A fifth weekday that the month lacks gives its last one, and a fifth from the end its
      // first: the RRULE says "last" and "first" for them.
      int pos = d == 5 ? -1 : d == -5 ? 1 : d;
      r = "FREQ=MONTHLY;INTERVAL=" + std::to_string(n) + ";BYDAY=" + std::to_string(pos) + kDayNames[x];
      break;
    }
    case 7: {
      int day = f.a, month = f.b;
      // This kind keeps its interval in the third field, so the value taken from a above is
      // replaced.
      n = f.c;
      if (n < 1 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
      // Uses the start's own year, so a rule for 29 February accepts a start on the 28th in a
      // common year.
      int len = gregorian::daysInMonth(month, s.year);
      if (s.month != month || s.day != (day < len ? day : len)) return std::nullopt;
      r = "FREQ=YEARLY;INTERVAL=" + std::to_string(n) + ";BYMONTH=" + std::to_string(month);
      int longest = month == 2 ? 29 : gregorian::daysInMonth(month, 2001);
      // Day 31 in April passes the test above with a start on the 30th, but BYMONTH=4 with
      // BYMONTHDAY=31 would name no date at all.
      if (day > longest) return std::nullopt;
      // Gives the 29th in leap years and the 28th in the others, as the rule does.
      if (month == 2 && day == 29) r += ";BYMONTHDAY=28,29;BYSETPOS=-1";
      else r += ";BYMONTHDAY=" + std::to_string(day);
      break;
    }
    case 8: {
      int x = f.b;
      if (n < 1 || x < 0 || x > 6 || weekdayOf(start) != x) return std::nullopt;
      r = "FREQ=WEEKLY;INTERVAL=" + std::to_string(n) + ";BYDAY=" + kDayNames[x];
      break;
    }
    case 9: {
      int d = f.a, x = f.b;
      if (d < 1 || d > 31 || x < 0 || x > 6 || s.day != d || weekdayOf(start) != x) return std::nullopt;
      // The two parts narrow each other: d = 13 with x = 4 gives the Fridays that fall on a 13th.
      r = "FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(d) + ";BYDAY=" + kDayNames[x];
      break;
    }
    default: return std::nullopt;
  }
  // The stored count is what remains after the appointment, so 4 becomes COUNT=5. A negative count
  // is unlimited and writes no COUNT.
  if (f.count > 0) r += ";COUNT=" + std::to_string(f.count + 1);
  return r;
}

// Parses the text, refuses parts that no rule kind can hold, picks the kind and its three values,
// and works out the remaining count last. Each early return leaves the mapping at none.
MappedRule ruleOfRrule(const std::string& text, std::int32_t start) {
  MappedRule out;
  if (!gregorian::isDayNumberValid(start)) return out;
  struct icalrecurrencetype rec = icalrecurrencetype_from_string(text.c_str());
  // A text that cannot be parsed shows in freq, so libical's error state is cleared rather than
  // left for later calls.
  icalerror_clear_errno();
  if (rec.freq == ICAL_NO_RECURRENCE) return out;
  CalendarDate s = gregorian::fromDayNumber(start);
  const int startWeekday = weekdayOf(start);
  const int n = rec.interval < 1 ? 1 : rec.interval;
  if (n > 999) return out;
  const bool timeParts = !empty(rec.by_second) || !empty(rec.by_minute) || !empty(rec.by_hour);
  // Refused outright, since dropping such a part would change the dates.
  if (timeParts || !empty(rec.by_year_day) || !empty(rec.by_week_no)) return out;
  const int days = length(rec.by_day, ICAL_BY_DAY_SIZE);
  const int monthDays = length(rec.by_month_day, ICAL_BY_MONTHDAY_SIZE);
  const int months = length(rec.by_month, ICAL_BY_MONTH_SIZE);
  const int setPos = length(rec.by_set_pos, ICAL_BY_SETPOS_SIZE);

  int kind = 0, a = 0, b = 0, c = 0;
  bool onPattern = true;  // the event's own date is an instance of the rule as we reckon it
  bool approximate = false;
  switch (rec.freq) {
    case ICAL_DAILY_RECURRENCE:
      if (days || monthDays || months || setPos) return out;
      kind = 1;
      a = n;
      break;
    case ICAL_WEEKLY_RECURRENCE: {
      if (monthDays || months || setPos || days > 1) return out;
      // Without BYDAY, a weekly RRULE repeats on the weekday of its start.
      int x = startWeekday;
      if (days == 1) {
        if (icalrecurrencetype_day_position(rec.by_day[0]) != 0) return out;
        x = ourWeekday(rec.by_day[0]);
      }
      kind = 8;
      a = n;
      b = x;
      onPattern = x == startWeekday;
      break;
    }
    case ICAL_MONTHLY_RECURRENCE: {
      if (months) return out;
      if (days == 0 && setPos == 0 && monthDays <= 1) {
        int d = monthDays == 1 ? rec.by_month_day[0] : s.day;
        if (d == 0 || d > 31 || d < -31) return out;
        kind = 3;
        a = n;
        b = d;
        // On days 29 to 31 the RRULE skips months that lack the day, while the rule moves to the
        // month's last day, or to its first for negative values.
        approximate = d > 28 || d < -28;
        onPattern = s.day == monthDayOfKind3(d, s.month, s.year);
      } else if (days == 0 && setPos == 1 && rec.by_set_pos[0] == -1 && monthDays >= 1) {
        // "The last of these days": 28..d is our day d with the month's end for short months.
        int from = rec.by_month_day[0], to = rec.by_month_day[monthDays - 1];
        // The last test refuses gaps: 28,31 spans four days but lists two. 28,29,30 passes and
        // becomes day 30.
        if (from > 28 || to < 29 || to > 31 || to - from + 1 != monthDays) return out;
        kind = 3;
        a = n;
        b = to;
        onPattern = s.day == monthDayOfKind3(to, s.month, s.year);
      } else if (days == 1 && monthDays == 0) {
        int pos = weekdayPosition(rec, setPos);
        if (pos == 0) return out;
        // Our fifth weekday falls back to the fourth where a month has no fifth.
        approximate = pos == 5 || pos == -5;
        kind = 6;
        a = n;
        b = pos;
        c = ourWeekday(rec.by_day[0]);
        onPattern = s.day == monthDayOfKind6(pos, c, s.month, s.year);
      } else if (days == 1 && monthDays == 1 && setPos == 0 && n == 1 &&
                 icalrecurrencetype_day_position(rec.by_day[0]) == 0 && rec.by_month_day[0] >= 1) {
        // Kind 9 has no field for an interval, which is why the branch requires n to be 1.
        kind = 9;
        a = rec.by_month_day[0];
        b = ourWeekday(rec.by_day[0]);
        onPattern = s.day == a && startWeekday == b;
      } else {
        return out;
      }
      break;
    }
    case ICAL_YEARLY_RECURRENCE: {
      if (setPos > 1 || months > 1) return out;
      int month = months == 1 ? rec.by_month[0] : s.month;
      if (days == 0 && monthDays <= 1 && setPos == 0) {
        int d = monthDays == 1 ? rec.by_month_day[0] : s.day;
        if (d < 1 || d > 31) return out;
        kind = 7;
        a = d;
        b = month;
        c = n;
        // The RRULE skips common years here, where the rule takes 28 February.
        approximate = month == 2 && d == 29;
        int len = gregorian::daysInMonth(month, s.year);
        onPattern = s.month == month && s.day == (d < len ? d : len);
      } else if (days == 0 && setPos == 1 && rec.by_set_pos[0] == -1 && monthDays == 2 &&
                 rec.by_month_day[0] == 28 && rec.by_month_day[1] == 29 && month == 2) {
        // The form rruleOfRule writes for 29 February; it names the 28th in common years too, so
        // it is not marked approximate.
        kind = 7;
        a = 29;
        b = 2;
        c = n;
        onPattern = s.month == 2 && s.day >= 28;
      } else if (days == 1 && monthDays == 0 && months == 1 && n * 12 <= 999) {
        int pos = weekdayPosition(rec, setPos);
        if (pos == 0) return out;
        approximate = pos == 5 || pos == -5;
        kind = 6;
        // Kind 6 counts in months, so INTERVAL=2 becomes 24. The limit in the condition above
        // allows up to 83 years, or 996 months.
        a = 12 * n;
        b = pos;
        c = ourWeekday(rec.by_day[0]);
        onPattern = s.month == month && s.day == monthDayOfKind6(pos, c, s.month, s.year);
      } else {
        return out;
      }
      break;
    }
    default: return out;
  }

  // Stays -1, unlimited, when the RRULE has neither COUNT nor UNTIL.
  int count = -1;
  if (rec.count > 0) {
    count = rec.count - 1;
  } else if (!icaltime_is_null_time(rec.until)) {
    // Counted with libical's own iterator, from the start of the event's day (a null date has
    // no valid hour, and libical makes no iterator for it).
    struct icaltimetype first = icaltime_null_time();
    first.year = s.year;
    first.month = s.month;
    first.day = s.day;
    // Follows the form of UNTIL, so that a date is compared with a date and a time with a time.
    first.is_date = rec.until.is_date;
    icalrecur_iterator* it = icalrecur_iterator_new(rec, first);
    // Counting stops at 32768 instances, which less the event itself is 32767, the most a signed
    // 16-bit count can hold.
    int instances = 0;
    if (it) {
      while (instances < 32768 && !icaltime_is_null_time(icalrecur_iterator_next(it))) ++instances;
      icalrecur_iterator_free(it);
    }
    count = instances > 0 ? instances - 1 : 0;
  }
  // COUNT does not pass through the bounded loop above, so a large one is cut here.
  if (count > 32767) count = 32767;
  out.rule = storedRule(kind, a, b, c, 0, count);
  // An event off its own pattern, such as one on a Monday with BYDAY=TU, is never exact;
  // exactRuleOf accepts nothing less than exact.
  out.mapping = (approximate || !onPattern) ? RuleMapping::approximate : RuleMapping::exact;
  return out;
}

}  // namespace q4
