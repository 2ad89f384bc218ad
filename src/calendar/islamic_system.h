// The tabular Islamic calendar systems: 'M' with the astronomical epoch (1 Muharram 1 is
// DayNumber 1948439) and 'N' with the civil epoch one day later. Both have a 30-year cycle of
// 10631 days with eleven leap years of 355 days; they differ in the leap set: 'M' has year 16
// of the cycle as leap year, 'N' year 15. Each system's conversions follow its own leap set,
// so that every valid date converts and every day is a valid date. Christian feasts are
// reckoned by the owned Western systems.
#pragma once

#include <memory>

#include "calendar/calendar_system.h"

namespace q4 {

class IslamicSystem : public CalendarSystem {
 public:
  IslamicSystem();
  ~IslamicSystem() override;

  DayNumber toDayNumber(int day, int month, int year) const override;
  CalendarDate fromDayNumber(DayNumber dayNumber) const override;
  int minYear() const override;
  int maxYear() const override;
  DayNumber minDayNumber() const override;
  DayNumber maxDayNumber() const override;
  int daysInMonth(int month, int year) const override;
  bool isLeapYear(int year) const override;
  int dayOfYear(int day, int month, int year) const override;
  CalendarDate fromDayOfYear(int dayOfYear, int year) const override;
  int weekNumber(int day, int month, int year) const override;
  int easterDayOfYear(int year) const override;
  int firstAdventDayOfYear(int year) const override;
  const CalendarSystem& westernSystemFor(DayNumber dayNumber) const override;

 protected:
  explicit IslamicSystem(char typeLetter);

 private:
  std::unique_ptr<CalendarSystem> gregorian_;
  std::unique_ptr<CalendarSystem> julian_;
};

class CivilIslamicSystem : public IslamicSystem {
 public:
  CivilIslamicSystem() : IslamicSystem('N') {}

  DayNumber toDayNumber(int day, int month, int year) const override;
  CalendarDate fromDayNumber(DayNumber dayNumber) const override;
  DayNumber minDayNumber() const override;
  bool isLeapYear(int year) const override;
};

}  // namespace q4
