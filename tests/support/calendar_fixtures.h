// Calendar definitions built in code for tests and benchmarks: holiday rules from their
// parameters, and the German names of the days and months. Header only, so that the support
// library needs no calendar code; whoever includes it links q4_calendar.
#pragma once

#include <cstdint>

#include "calendar/calendar_definition.h"

namespace q4::testing {

// One holiday rule from its fields; the years 0 mean "no limit", the weekday matters for kind
// 'W' only.
inline HolidayRule holidayRule(char kind, int value, int dayOff = 1, int firstYear = 0, int lastYear = 0,
                               int weekday = 0) {
  HolidayRule r;
  r.kind = kind;
  r.value = static_cast<std::int16_t>(value);
  r.dayOff = static_cast<std::uint8_t>(dayOff);
  r.firstYear = static_cast<std::int16_t>(firstYear);
  r.lastYear = static_cast<std::int16_t>(lastYear);
  r.weekday = static_cast<std::uint8_t>(weekday);
  return r;
}

// The German weekday names (Monday first) and month names.
inline void setGermanNames(CalendarDefinition& definition) {
  definition.setWeekdayNames({"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"});
  definition.setMonthNames({"Januar", "Februar", "M\xe4rz", "April", "Mai", "Juni", "Juli", "August", "September",
                            "Oktober", "November", "Dezember"});
}

}  // namespace q4::testing
