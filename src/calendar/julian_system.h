// The Julian calendar system 'J': historical years from 4700 BC without a year 0, the Julian
// leap rule, golden number and Easter table. Today is read as a Gregorian date like everywhere.
#pragma once

#include "calendar/calendar_system.h"

namespace q4 {

class JulianSystem : public CalendarSystem {
 public:
  JulianSystem() : CalendarSystem('J', 7, 12, 6) {}

  DayNumber toDayNumber(int day, int month, int year) const override;
  CalendarDate fromDayNumber(DayNumber dayNumber) const override;
  int minYear() const override;
  int maxYear() const override;
  DayNumber minDayNumber() const override;
  DayNumber maxDayNumber() const override;
  bool isYearValid(int year) const override;
  std::optional<int> addYears(int n, int year) const override;
  int daysInMonth(int month, int year) const override;
  bool isLeapYear(int year) const override;
  int goldenNumber(int year) const override;
  int dayOfYear(int day, int month, int year) const override;
  CalendarDate fromDayOfYear(int dayOfYear, int year) const override;
  int weekNumber(int day, int month, int year) const override;
  int easterDayOfYear(int year) const override;
  int firstAdventDayOfYear(int year) const override;
};

}  // namespace q4
