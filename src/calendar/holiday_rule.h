// The 11-byte holiday rule of the calendar definitions and how a rule is evaluated in each
// calendar system: at a fixed date, at a distance from Easter Sunday or from the first Sunday
// of Advent, on the first given weekday from a date, on the leap day, or (in the Islamic,
// Hebrew and French republican systems) at a date of the system itself.
//
// Byte layout (little-endian): 0 dayOff, 1..2 firstYear, 3..4 lastYear, 5 kind, 6..7 value,
// 8..9 reserved (kept as found), 10 weekday.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace q4 {

class CalendarSystem;

constexpr std::size_t kHolidayRuleSize = 11;

struct HolidayRule {
  std::uint8_t dayOff = 0;      // 1: a day off ("Aktiv"); 0: only shown
  std::int16_t firstYear = 0;   // 0: no lower limit
  std::int16_t lastYear = 0;    // 0: no upper limit
  char kind = 0;                // 'A', 'O', 'D', 'W', 'S' or the system's own letter
  std::int16_t value = 0;       // day of the year or distance in days, per kind
  std::array<std::uint8_t, 2> reserved{};
  std::uint8_t weekday = 0;     // for 'W': the weekday sought

  bool appliesIn(int year) const {
    return (firstYear == 0 || year >= firstYear) && (lastYear == 0 || year <= lastYear);
  }
  friend bool operator==(const HolidayRule&, const HolidayRule&) = default;
};

HolidayRule decodeHolidayRule(const std::uint8_t* bytes);
void encodeHolidayRule(const HolidayRule& rule, std::uint8_t* bytes);
std::array<std::uint8_t, kHolidayRuleSize> encodeHolidayRule(const HolidayRule& rule);

// A holiday of a definition: its rule and its name (Windows code page, up to 255 characters).
struct Holiday {
  HolidayRule rule;
  std::string name;

  friend bool operator==(const Holiday&, const Holiday&) = default;
};

// The day of the year (1..) on which `rule` falls in `year` of `system`, 0 if it does not fall
// in that year (outside its validity years, an unknown kind, or a date that leaves the year).
// This is what CalendarSystem::holidayDayOfYear answers for a calendar definition.
int evaluateHolidayRule(const CalendarSystem& system, const HolidayRule& rule, int year);

}  // namespace q4
