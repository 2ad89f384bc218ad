#include "recurrence/next_occurrence.h"

#include <algorithm>

#include "calendar/holiday_rule.h"

namespace q4 {

bool isDayOffIn(const CalendarSystem& calendar, DayNumber dayNumber) {
  if (!calendar.isDayNumberValid(dayNumber)) return false;
  CalendarDate d = calendar.fromDayNumber(dayNumber);
  return calendar.isDayOff(calendar.dayOfYear(d.day, d.month, d.year), d.day, d.month, d.year);
}

namespace {

class RuleWalk {
 public:
  RuleWalk(const RecurrenceRule& rule, const CalendarSystem& calendar, const CalendarSystem* main)
      : rule_(rule), cal_(calendar), main_(main) {}

  DayNumber next(DayNumber date, bool once) const;

 private:
  bool isWorkingDay(DayNumber g) const { return main_ == nullptr || !isDayOffIn(*main_, g); }

  // Holiday handling: move off days off of the main calendar in the rule's direction, as long
  // as the day the move lands on is still inside the main calendar.
  DayNumber handle(DayNumber g) const {
    int h = rule_.holidayHandling;
    if (h == 0 || main_ == nullptr) return g;
    while (main_->isDayNumberValid(g + h) && isDayOffIn(*main_, g)) g += h;
    return g;
  }

  // A result must be a day of the calendar; anything else ends the rule.
  DayNumber inRange(DayNumber g) const { return cal_.isDayNumberValid(g) ? g : 0; }

  bool advanceMonths(int n, int& month, int& year) const {
    for (int i = 0; i < n; ++i)
      if (!cal_.nextMonth(month, year)) return false;
    return true;
  }

  bool validWeekday(int x) const { return x >= 0 && x < cal_.weekdaysPerWeek(); }

  // Kind 3 with d < 0: the |d|-th day from the month's end, the first day if that leaves it.
  int dayFromEnd(int d, int month, int year) const {
    int day = cal_.daysInMonth(month, year) + d + 1;
    return day < 1 ? 1 : day;
  }

  // The date's own day in the month after it (a failed step keeps the date's month).
  DayNumber sameDayNextMonth(const CalendarDate& date, bool& ok) const {
    int month = date.month, year = date.year;
    ok = cal_.nextMonth(month, year);
    return cal_.toDayNumber(date.day, month, year);
  }

  DayNumber days(DayNumber date) const;
  DayNumber workingDays(DayNumber date) const;
  DayNumber monthDay(DayNumber date, const CalendarDate& d, bool once) const;
  DayNumber monthWorkingDay(const CalendarDate& d) const;
  int firstDayWithWeekday(int x, int month, int year) const;
  int lastDayWithWeekday(int x, int month, int year) const;
  DayNumber weekOfMonth(DayNumber date, const CalendarDate& d, bool once) const;
  DayNumber yearly(DayNumber date, const CalendarDate& d, bool once) const;
  DayNumber weekly(DayNumber date) const;
  DayNumber dateWeekday(DayNumber date, const CalendarDate& d, bool once) const;
  DayNumber holiday(DayNumber date, const CalendarDate& d) const;

  const RecurrenceRule& rule_;
  const CalendarSystem& cal_;
  const CalendarSystem* main_;
};

DayNumber RuleWalk::next(DayNumber date, bool once) const {
  if (!cal_.isDayNumberValid(date)) return 0;
  CalendarDate d = cal_.fromDayNumber(date);
  int kind = rule_.recurrenceKind;
  // The interval of kinds 1..8 (C for the yearly kind): below 1 the rule would never move on.
  int n = kind == kRuleYearly ? rule_.c : rule_.a;
  if (kind >= kRuleDays && kind <= kRuleWeekly && n < 1) return 0;
  switch (kind) {
    case kRuleDays: return days(date);
    case kRuleWorkingDays: return workingDays(date);
    case kRuleMonthDay: return monthDay(date, d, once);
    case kRuleMonthWorkingDay: return monthWorkingDay(d);
    case kRuleMonthWeek:
    case kRuleMonthWeekday: return weekOfMonth(date, d, once);
    case kRuleYearly: return yearly(date, d, once);
    case kRuleWeekly: return weekly(date);
    case kRuleDateWeekday: return dateWeekday(date, d, once);
    case kRuleHoliday: return holiday(date, d);
    default: return 0;
  }
}

DayNumber RuleWalk::days(DayNumber date) const {
  for (long k = 1;; ++k) {
    long candidate = date + k * rule_.a;
    if (!cal_.isDayNumberValid(static_cast<DayNumber>(candidate))) return 0;
    DayNumber g = handle(static_cast<DayNumber>(candidate));
    if (g > date) return inRange(g);
  }
}

DayNumber RuleWalk::workingDays(DayNumber date) const {
  DayNumber g = date;
  for (int count = 0; count < rule_.a;) {
    ++g;
    if (!cal_.isDayNumberValid(g)) return 0;
    if (isWorkingDay(g)) ++count;
  }
  return inRange(handle(g));
}

DayNumber RuleWalk::monthDay(DayNumber date, const CalendarDate& d, bool once) const {
  int n = rule_.a, dd = rule_.b;
  int month = d.month, year = d.year, day;
  if (dd > 0) {
    if (!advanceMonths(n, month, year)) return 0;
    day = std::min(dd, cal_.daysInMonth(month, year));
  } else {
    int named = dayFromEnd(dd, month, year);
    if (!advanceMonths(named > d.day ? n - 1 : n, month, year)) return 0;
    day = dayFromEnd(dd, month, year);
  }
  DayNumber g = handle(cal_.toDayNumber(day, month, year));
  if (g <= date && !once) {
    bool ok;
    DayNumber retry = sameDayNextMonth(d, ok);  // a failed step is ignored here
    return next(retry, true);
  }
  return inRange(g);
}

DayNumber RuleWalk::monthWorkingDay(const CalendarDate& d) const {
  int dd = rule_.b;
  int month = d.month, year = d.year;
  // At the end of the calendar the month cannot move on; the rule ends there.
  if (!advanceMonths(rule_.a, month, year)) return 0;
  int last = cal_.daysInMonth(month, year);
  DayNumber first = cal_.toDayNumber(1, month, year);
  DayNumber lastDay = cal_.toDayNumber(last, month, year);
  DayNumber g;
  if (dd > 0) {
    int count = 0;
    for (g = first; g <= lastDay; ++g)
      if (isWorkingDay(g) && ++count == dd) break;
    if (g > lastDay) {
      g = lastDay;
      while (cal_.isDayNumberValid(g) && !isWorkingDay(g)) --g;
    }
  } else {
    int count = 0;
    for (g = lastDay; g >= first; --g)
      if (isWorkingDay(g) && ++count == -dd) break;
    if (g < first) {
      g = first;
      while (cal_.isDayNumberValid(g) && !isWorkingDay(g)) ++g;
    }
  }
  return inRange(g);
}

int RuleWalk::firstDayWithWeekday(int x, int month, int year) const {
  int last = cal_.daysInMonth(month, year), day = 1;
  while (day < last && cal_.weekday(day, month, year) != x) ++day;
  return day;
}

int RuleWalk::lastDayWithWeekday(int x, int month, int year) const {
  int day = cal_.daysInMonth(month, year);
  while (day > 1 && cal_.weekday(day, month, year) != x) --day;
  return day;
}

// Kinds 5 and 6 share their frame: n months on, a day found in that month, and one retry from
// the same day of the following month when the day found is the start date itself.
DayNumber RuleWalk::weekOfMonth(DayNumber date, const CalendarDate& d, bool once) const {
  int pos = rule_.b, x = rule_.c;
  if (!validWeekday(x)) return 0;
  int month = d.month, year = d.year;
  if (!advanceMonths(rule_.a, month, year)) return 0;
  int perWeek = cal_.weekdaysPerWeek();
  int last = cal_.daysInMonth(month, year);
  int day;
  if (rule_.recurrenceKind == kRuleMonthWeek) {
    // The pos-th week (counted from the first day with weekday 0), then its weekday x.
    if (pos > 0) {
      day = firstDayWithWeekday(0, month, year);
      for (int i = 1; i < pos; ++i)
        if (day + perWeek <= last) day += perWeek;
    } else {
      day = lastDayWithWeekday(0, month, year);
      if (day + perWeek - 1 != last) day -= perWeek;  // the last full week
      for (int i = 1; i < -pos; ++i) day -= perWeek;
      while (day < 1) day += perWeek;
    }
    // The weekday may lie after the month's end; the conversion carries the day over.
    while (cal_.weekday(day, month, year) != x) ++day;
  } else {
    // The pos-th weekday x; a position the month does not have gives its first or last one.
    if (pos > 0) {
      day = firstDayWithWeekday(x, month, year);
      for (int i = 1; i < pos; ++i)
        if (day + perWeek <= last) day += perWeek;
    } else {
      day = lastDayWithWeekday(x, month, year);
      for (int i = 1; i < -pos; ++i)
        if (day - perWeek >= 1) day -= perWeek;
    }
  }
  DayNumber g = handle(cal_.toDayNumber(day, month, year));
  if (g == date && !once) {
    bool ok;
    DayNumber retry = sameDayNextMonth(d, ok);
    return ok ? next(retry, true) : 0;
  }
  return inRange(g);
}

DayNumber RuleWalk::yearly(DayNumber date, const CalendarDate& d, bool once) const {
  int dayWanted = rule_.a, monthWanted = rule_.b, n = rule_.c;
  CalendarDate t{static_cast<std::int16_t>(dayWanted), static_cast<std::int16_t>(monthWanted), d.year};
  if (d.month < monthWanted || (d.month == monthWanted && d.day < dayWanted)) {
    while (!cal_.isDateValid(t) && t.day > 1) --t.day;
    if (!cal_.isDateValid(t)) {
      // The month does not exist in that year: the last day of the month before.
      int month = t.month, year = t.year;
      if (!cal_.previousMonth(month, year)) return 0;
      t = {static_cast<std::int16_t>(cal_.daysInMonth(month, year)), static_cast<std::int16_t>(month),
           static_cast<std::int16_t>(year)};
    }
  } else {
    auto year = cal_.addYears(1, d.year);
    if (!year) return 0;
    t.year = static_cast<std::int16_t>(*year);
    while (!cal_.isDateValid(t) && t.day > 1)
      if (!cal_.previousDay(t)) return 0;
  }
  for (int i = 1; i < n; ++i) {
    auto year = cal_.addYears(1, t.year);
    if (!year) return 0;
    t.year = static_cast<std::int16_t>(*year);
  }
  DayNumber g = handle(cal_.dayNumberOf(t));
  if (g == date && !once) {
    auto year = cal_.addYears(1, d.year);
    if (!year) return 0;
    return next(cal_.toDayNumber(d.day, d.month, *year), true);
  }
  return inRange(g);
}

DayNumber RuleWalk::weekly(DayNumber date) const {
  int x = rule_.b;
  if (!validWeekday(x)) return 0;
  DayNumber g = date;
  while (true) {
    CalendarDate t = cal_.fromDayNumber(g);
    if (cal_.weekday(t.day, t.month, t.year) == x) break;
    ++g;
  }
  long candidate = g + static_cast<long>(rule_.a) * cal_.weekdaysPerWeek();
  if (!cal_.isDayNumberValid(static_cast<DayNumber>(candidate))) return 0;
  return inRange(handle(static_cast<DayNumber>(candidate)));
}

DayNumber RuleWalk::dateWeekday(DayNumber date, const CalendarDate& d, bool once) const {
  int dd = rule_.a, x = rule_.b;
  if (!validWeekday(x)) return 0;
  int month = d.month, year = d.year;
  do {
    if (!cal_.nextMonth(month, year)) return 0;
  } while (!cal_.isDateValid(dd, month, year) || cal_.weekday(dd, month, year) != x);
  DayNumber g = handle(cal_.toDayNumber(dd, month, year));
  if (g == date && !once) {
    if (!cal_.nextMonth(month, year)) return 0;
    return next(cal_.toDayNumber(dd, month, year), true);
  }
  return inRange(g);
}

DayNumber RuleWalk::holiday(DayNumber date, const CalendarDate& d) const {
  RuleHolidayBytes bytes = ruleHolidayBytes(rule_);
  HolidayRule holiday = decodeHolidayRule(bytes.data());
  int shift = holiday.firstYear;  // the rule keeps its shift where the holiday keeps firstYear
  holiday.firstYear = 0;
  holiday.lastYear = 0;
  int year = d.year;
  while (true) {
    // The plain evaluation, so that a temporary system without holidays of its own works too.
    int doy = evaluateHolidayRule(cal_, holiday, year);
    if (doy != 0) {
      DayNumber candidate = cal_.dayNumberOf(cal_.fromDayOfYear(doy, year)) + shift;
      if (!cal_.isDayNumberValid(candidate)) {
        if (candidate > date) return 0;
      } else {
        DayNumber g = handle(candidate);
        if (g > date) return inRange(g);
      }
    }
    auto nextYear = cal_.addYears(1, year);
    if (!nextYear) return 0;
    year = *nextYear;
  }
}

}  // namespace

DayNumber nextOccurrence(DayNumber date, const RecurrenceRule& rule, const CalendarSystem& calendar,
                         const CalendarSystem* mainCalendar, bool once) {
  return RuleWalk(rule, calendar, mainCalendar).next(date, once);
}

}  // namespace q4
