// The info and calculation texts; see info_display.h.
#include "calwin/info_display.h"

#include <cstdlib>
#include <optional>

#include "calwin/parse_date.h"

namespace q4 {

namespace {

// Text already as wide as its column comes back uncut, so a large value widens the line instead of
// losing digits. The same test keeps the unsigned width - text.size() from wrapping round.
std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string padLeft(long value, std::size_t width) { return padLeft(std::to_string(value), width); }

std::string twoDigits(int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// "dd.mm.yyyyy, hh:mm" for each phase of [first, first + 3) that falls in the month.
std::string phasesOfMonth(const MoonPhases& phases, std::size_t first, int month, int year) {
  std::string out;
  for (std::size_t i = first; i < first + 3; ++i) {
    const MoonPhase& phase = phases[i];
    // Day 0 is tested besides month and year, so a slot without a day adds nothing. When two slots
    // pass, both are listed, joined by ", ".
    if (phase.date.month != month || phase.date.year != year || phase.date.day == 0) continue;
    if (!out.empty()) out += ", ";
    out += formatDateText(phase.date.day, phase.date.month, phase.date.year) + ", " +
           twoDigits(phase.hour) + ":" + twoDigits(phase.minute);
  }
  return out;
}

}  // namespace

int indictionOf(DayNumber dayNumber) { return indiction(julianPeriodYearOf(dayNumber)); }

// The date and the counts below derive from the one day number read here, so the six lines
// describe the same day.
std::vector<std::string> infoLines(const CalendarDefinition& definition) {
  const DayNumber dn = definition.currentDayNumber();
  const CalendarDate date = definition.fromDayNumber(dn);
  const int d = date.day, m = date.month, y = date.year;
  std::vector<std::string> lines;

  const std::vector<std::string>& weekdays = definition.weekdayNames();
  const int weekday = definition.weekday(d, m, y);
  // A weekday index outside the name list gives an empty name, and the line then starts with the
  // comma.
  std::string line1 = weekday >= 0 && weekday < static_cast<int>(weekdays.size())
                          ? weekdays[static_cast<std::size_t>(weekday)]
                          : std::string();
  line1 += ", " + formatDateText(d, m, y) + " (";
  const int doy = definition.dayOfYear(d, m, y);
  const HolidaySlots slots = definition.holidaysOnDay(doy, y);
  // Only the first holiday slot is shown; an index outside the holiday list, negative ones
  // included, counts as no holiday.
  const int first = slots[0];
  if (first >= 0 && first < static_cast<int>(definition.holidays().size()))
    line1 += definition.holidays()[static_cast<std::size_t>(first)].name + ")";
  else
    line1 += "kein Feiertag)";
  lines.push_back(line1);

  const MoonPhases phases = definition.moonPhases(m, y);
  // Slots 3 to 5 hold the full moons and slots 0 to 2 the new moons, so the start index must match
  // the label.
  lines.push_back(" VM: " + phasesOfMonth(phases, 3, m, y));
  lines.push_back(" NM: " + phasesOfMonth(phases, 0, m, y));

  lines.push_back(" " + padLeft(doy, 3) + ". Tag d.J.,  " +
                  padLeft(definition.workingDayOfMonth(d, m, y), 2) + ". Wt.d.M.,  " +
                  padLeft(definition.workingDayOfYear(d, m, y), 3) + ". Wt.d.J.");

  std::string line5 = " " + padLeft(definition.weekNumber(d, m, y), 2) + ". Woche  ";
  if (!definition.isLeapYear(y)) line5 += "kein ";
  line5 += "Schaltjahr  I: " + padLeft(definition.indictionOf(dn), 2);
  const char type = definition.typeLetter();
  if (type == 'G' || type == 'J') line5 += "  GZ: " + std::to_string(definition.goldenNumber(y));
  lines.push_back(line5);

  lines.push_back(" Jul. Tag: " + padLeft(dn, 7) + "   Jul. Jahr: " +
                  padLeft(definition.julianPeriodYearOf(dn), 4));
  return lines;
}

CalculationText calculationLines(const CalendarDefinition& definition, DayNumber start, Ui* ui) {
  CalculationText result;
  if (!definition.isDayNumberValid(start)) {
    result.lines.push_back(kDateInvalidText);
    return result;
  }
  result.valid = true;
  const DayNumber current = definition.currentDayNumber();
  // The distance carries no sign: a start date after the current date gives the same number of
  // days.
  const long days = std::labs(static_cast<long>(current) - static_cast<long>(start));
  result.lines.push_back(definition.formatDate(start) + " - " + definition.formatDate(current));
  result.lines.push_back("");
  result.lines.push_back("= " + padLeft(days, 7) + " Tag(e)");
  std::optional<WaitCursor> wait;
  // The test compares year numbers, not the length of the span: 31 December to 1 January shows the
  // wait cursor, January to December of one year does not.
  if (ui && definition.fromDayNumber(start).year != definition.fromDayNumber(current).year)
    wait.emplace(*ui);
  const long working = definition.workingDaysBetween(start, current);
  wait.reset();
  result.lines.push_back("= " + padLeft(working, 7) + " Werktag(e)");
  // Whole weeks of this definition's own length, the rest dropped: with seven weekdays, 20 days
  // give 2.
  result.lines.push_back("= " + padLeft(days / definition.weekdaysPerWeek(), 7) + " Woche(n)");
  return result;
}

}  // namespace q4
