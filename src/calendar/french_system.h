// The French republican calendar system 'F', years I to XVII (22 September 1792 to
// 31 December 1809): twelve months of 30 days, the complementary days as days 31..35 (36 in
// the leap years 3, 7, 11, 15) of month 12, and a ten-day week that restarts each month.
// Year starts, Easter and Advent come from tables; today lies outside the system, so its
// current date starts at 1.1. of year I.
#pragma once

#include <memory>

#include "calendar/calendar_system.h"

namespace q4 {

class FrenchSystem : public CalendarSystem {
 public:
  FrenchSystem();
  ~FrenchSystem() override;

  void setToday(Clock& clock) override;
  DayNumber toDayNumber(int day, int month, int year) const override;
  CalendarDate fromDayNumber(DayNumber dayNumber) const override;
  int minYear() const override;
  int maxYear() const override;
  DayNumber minDayNumber() const override;
  DayNumber maxDayNumber() const override;
  int daysInMonth(int month, int year) const override;
  bool isLeapYear(int year) const override;
  int weekday(int day, int month, int year) const override;
  int goldenNumber(int year) const override;  // has no meaning here: throws std::logic_error
  int dayOfYear(int day, int month, int year) const override;
  CalendarDate fromDayOfYear(int dayOfYear, int year) const override;
  int weekNumber(int day, int month, int year) const override;
  int easterDayOfYear(int year) const override;
  int firstAdventDayOfYear(int year) const override;
  const CalendarSystem& westernSystemFor(DayNumber dayNumber) const override;

 private:
  std::unique_ptr<CalendarSystem> gregorian_;
};

}  // namespace q4
