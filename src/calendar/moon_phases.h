// The new and full moons around a month, for every calendar system: the Western systems
// reckon them from the tables of mean lunations (moon_tables.h), the others through their
// owned Western system and convert the results into their own dates.
#pragma once

#include "calendar/calendar_system.h"

namespace q4 {

// The three new moons (entries 0..2) and three full moons (3..5) of the lunations that begin
// with the last one before the 1st of the month; together they cover the whole month. Times
// are universal time to the quarter hour's precision of the tables (hundredths of a day). An
// entry whose day lies outside the system's range is all zero.
MoonPhases moonPhasesOf(const CalendarSystem& system, int month, int year);

// The same for a Western system ('G', 'E', 'J' or a plain Gregorian or Julian system).
MoonPhases westernMoonPhases(const CalendarSystem& western, int month, int year);

}  // namespace q4
