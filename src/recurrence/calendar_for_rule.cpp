/*
 * Picks the calendar a rule is reckoned in and lists the rule's dates by feeding each found date
 * into the next search. ruleDatesOf wraps this listing for rules stored as bytes and adds an upper
 * date.
 */
#include "recurrence/calendar_for_rule.h"

#include "recurrence/next_occurrence.h"

namespace q4 {

RuleCalendar calendarForRule(const RecurrenceRule& rule, const CalendarList& calendars) {
  if (const CalendarDefinition* loaded = calendars.findByType(rule.calendarLetter)) return RuleCalendar(loaded);
  auto temporary = createCalendarSystem(rule.calendarLetter);
  if (!temporary) return RuleCalendar();
  return RuleCalendar(std::move(temporary));
}

std::vector<DayNumber> occurrencesOf(const RecurrenceRule& rule, DayNumber from, int limit,
                                     const CalendarList& calendars) {
  std::vector<DayNumber> dates;
  RuleCalendar calendar = calendarForRule(rule, calendars);
  if (!calendar) return dates;
  DayNumber d = from;
  for (int i = 0; i < limit; ++i) {
    d = nextOccurrence(d, rule, *calendar, calendars.mainCalendar());
    // 0 means that the rule yields no further date, so the list may be shorter than `limit`.
    if (d == 0) break;
    dates.push_back(d);
  }
  return dates;
}

RuleDates ruleDatesOf(const CalendarList& calendars) {
  return [&calendars](const std::array<std::uint8_t, 17>& bytes, std::int32_t from, std::int32_t until, int limit) {
    std::vector<std::int32_t> dates;
    for (DayNumber d : occurrencesOf(decodeRule(bytes.data()), from, limit, calendars)) {
      // The limit is applied before this cut; dates are taken as ascending, so the first one past
      // `until` ends the list.
      if (d > until) break;
      dates.push_back(d);
    }
    return dates;
  };
}

}  // namespace q4
