// The Hebrew calendar system 'H'. Its years are laid out by Passover: Gauss's formula gives the
// Julian date of 15 Nisan of a Western year, 1 Tishri follows 163 days later, and a year's
// length is the distance between two Passovers (353..355 days, 383..385 in leap years; the
// last digit tells deficient, regular or complete). Months count from Tishri, 12 in a common
// and 13 in a leap year. The last Passover, year length and year kind are kept (one entry
// each, shared by all Hebrew systems of a thread) because month grids ask them again and again.
#pragma once

#include <memory>

#include "calendar/calendar_system.h"

namespace q4 {

class HebrewSystem : public CalendarSystem {
 public:
  HebrewSystem();
  ~HebrewSystem() override;

  DayNumber toDayNumber(int day, int month, int year) const override;
  CalendarDate fromDayNumber(DayNumber dayNumber) const override;
  int minYear() const override;
  int maxYear() const override;
  DayNumber minDayNumber() const override;
  DayNumber maxDayNumber() const override;
  int daysInMonth(int month, int year) const override;
  int monthsInYear(int year) const override;
  bool isLeapYear(int year) const override;
  int goldenNumber(int year) const override;  // has no meaning here: throws std::logic_error
  int dayOfYear(int day, int month, int year) const override;
  CalendarDate fromDayOfYear(int dayOfYear, int year) const override;
  int weekNumber(int day, int month, int year) const override;
  int easterDayOfYear(int year) const override;
  int firstAdventDayOfYear(int year) const override;
  const CalendarSystem& westernSystemFor(DayNumber dayNumber) const override;
  int monthNameIndex(int month, int year) const override;

  // Day of the Julian year of 15 Nisan (Passover) of a Western year, by Gauss's formula.
  static int passoverDayOfYear(int westernYear);
  // The number of days of a Hebrew year, and its kind: 3 deficient, 4 regular, 5 complete.
  static int yearLength(int year);
  static int yearKind(int year);
  // Position of a month in the full list Tishri .. Elul (0..12; Adar II is 6).
  static int monthPosition(int month, int year);

 private:
  std::unique_ptr<CalendarSystem> gregorian_;
  std::unique_ptr<CalendarSystem> julian_;
};

}  // namespace q4
