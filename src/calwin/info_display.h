// The texts of the info window (weekday and holiday, the full and new moons of the month, day
// and working-day numbers, week, leap year, indiction, golden number, Julian day and year of
// the Julian period) and of the calculation window (days, working days and weeks between the
// shared start date and the current date), for a definition's current date.
#pragma once

#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "platform/ui.h"

namespace q4 {

// The sample texts the two windows take their widths from, and their heights in text lines.
inline constexpr const char* kInfoSampleText = "88. Wmmmm  mmmm mmmmmmmmmm  M: 88 MM: 88";
constexpr int kInfoTextLines = 13;
inline constexpr const char* kCalculationSampleText = "MMM 88. 88. -8888 MMM 88. 88. -8888";
constexpr int kCalculationTextLines = 12;

// The six lines of the info display.
std::vector<std::string> infoLines(const CalendarDefinition& definition);

// The indiction of a day read in the Western reckoning of that date (julianPeriodYearOf of
// dates.h); a calendar system's own is CalendarSystem::indictionOf.
int indictionOf(DayNumber dayNumber);

// The calculation display: with an invalid start date the one line "Datum ungültig!";
// otherwise the two dates, an empty line and the three results. Counting working days over
// more than one year shows the wait cursor when a Ui is given.
struct CalculationText {
  bool valid = false;
  std::vector<std::string> lines;
};
CalculationText calculationLines(const CalendarDefinition& definition, DayNumber start,
                                 Ui* ui = nullptr);

}  // namespace q4
