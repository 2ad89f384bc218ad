// Calendars for the recurrence tests, built in code: a Gregorian system whose days off are
// Saturday, Sunday and a chosen set of dates, standing in for a loaded main calendar.
#pragma once

#include <memory>
#include <set>

#include "calendar/calendar_system.h"
#include "calendar/dates.h"

namespace q4::testing {

class DaysOffCalendar : public ForwardingCalendarSystem {
 public:
  explicit DaysOffCalendar(char letter = 'G') : ForwardingCalendarSystem(createCalendarSystem(letter)) {}
  bool isDayOff(int, int day, int month, int year) const override {
    DayNumber dn = toDayNumber(day, month, year);
    if (weekendOff && weekday(day, month, year) >= 5) return true;
    return offDays.count(dn) != 0;
  }
  bool weekendOff = true;
  std::set<DayNumber> offDays;
};

inline DayNumber greg(int day, int month, int year) { return gregorian::toDayNumber(day, month, year); }

}  // namespace q4::testing
