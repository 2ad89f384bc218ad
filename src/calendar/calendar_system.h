// The calendar systems: one class family, CalendarSystem, with the same ordered set of virtual
// date operations for the seven reckonings 'G' (Gregorian), 'E' (Gregorian with substitute days
// off), 'J' (Julian), 'M' and 'N' (tabular Islamic, astronomical and civil epoch), 'H' (Hebrew)
// and 'F' (French republican). Code outside the calendar core handles dates as DayNumbers and
// goes through these operations, so that windows, holiday rules and working-day counts work
// alike in every system.
//
// The base class reckons like the Gregorian system; the other systems override what differs.
// The non-Western systems own plain Western systems for the Christian feasts and dates: the
// Julian one before 1 January 1582 (Gregorian), the Gregorian one from then on.
//
// Contracts:
// - Conversions and the other date operations do not check their input; callers check with
//   isDateValid / isDayNumberValid first.
// - Weekdays are 0..weekdaysPerWeek()-1, 0 = the system's first weekday.
// - goldenNumber has no meaning in 'H' and 'F': asking it there is a programming error and
//   throws std::logic_error (test hasGoldenNumber() first).
// - Stepping and navigation answer false / leave the value unchanged when a step would leave
//   the valid years; navigation of the current date also keeps it within the valid DayNumbers
//   (the first and last valid years of some systems are cut by those limits).
// - A system holds no state besides its current date, its names and its loaded flag; the
//   Hebrew computations keep one-entry caches shared by all Hebrew systems of a thread.
//
// The slots isDayOff, moonPhases and holidayDayOfYear are built by the holiday rules, the moon
// phases and the calendar definition on top of this family. A plain system (as made by
// createCalendarSystem) has no weekend, no holidays and no moon tables: its isDayOff is false,
// its holidayDayOfYear 0 and its moonPhases all empty. A calendar definition overrides them,
// e.g. by deriving from ForwardingCalendarSystem around the plain system of its type.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/dates.h"

namespace q4 {

class Clock;
struct HolidayRule;  // the 11-byte holiday rule, defined with the holiday rules

// One moon phase of a month, in the system's own reckoning; an entry without a result is all
// zero.
struct MoonPhase {
  CalendarDate date;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;

  friend bool operator==(const MoonPhase&, const MoonPhase&) = default;
};
// Entries 0..2 are new moons, 3..5 full moons.
using MoonPhases = std::array<MoonPhase, 6>;

// Which rules a system follows for holidays and Western dates.
enum class CalendarFamily { western, islamic, hebrew, french };

class CalendarSystem {
 public:
  CalendarSystem(const CalendarSystem&) = delete;
  CalendarSystem& operator=(const CalendarSystem&) = delete;

  // ---- The virtual operations, in the order of their slots. ----
  virtual ~CalendarSystem();
  // Current date := today's date in this system (the clock's date is a Gregorian date).
  virtual void setToday(Clock& clock);
  virtual bool isLoaded() const;
  virtual DayNumber toDayNumber(int day, int month, int year) const;
  virtual CalendarDate fromDayNumber(DayNumber dayNumber) const;
  virtual int minYear() const;
  virtual int maxYear() const;
  virtual DayNumber minDayNumber() const;
  virtual DayNumber maxDayNumber() const;
  virtual bool isYearValid(int year) const;
  // year + n, or none when the result is not a valid year (the Julian system skips year 0).
  virtual std::optional<int> addYears(int n, int year) const;
  virtual int daysInMonth(int month, int year) const;
  virtual int monthsInYear(int year) const;
  // The month's name from the month-name list ("" when the list has no such entry).
  virtual std::string monthName(int month, int year) const;
  virtual bool isLeapYear(int year) const;
  virtual int weekday(int day, int month, int year) const;
  virtual int goldenNumber(int year) const;
  virtual int dayOfYear(int day, int month, int year) const;
  // Day and month of a day of the year; the year is carried into the result.
  virtual CalendarDate fromDayOfYear(int dayOfYear, int year) const;
  virtual int weekNumber(int day, int month, int year) const;
  // Day of the year of Easter Sunday / the first Sunday of Advent, 0 where the year has none.
  virtual int easterDayOfYear(int year) const;
  virtual int firstAdventDayOfYear(int year) const;
  virtual bool isDayOff(int dayOfYear, int day, int month, int year) const;
  virtual MoonPhases moonPhases(int month, int year) const;
  // Day of the year (1..) on which the rule falls in year, 0 if none.
  virtual int holidayDayOfYear(const HolidayRule& rule, int year) const;

  // ---- Further virtual operations. ----
  // The Western system that reckons the Christian dates of a day: this system itself for 'G',
  // 'E' and 'J'; for the others their owned Julian system before kFirstGregorianDayNumber and
  // their owned Gregorian system from it on ('F' has only a Gregorian one).
  virtual const CalendarSystem& westernSystemFor(DayNumber dayNumber) const;
  // Position of a month in the month-name list (month - 1; the Hebrew system skips Adar II in
  // common years).
  virtual int monthNameIndex(int month, int year) const;

  // ---- Shared operations. ----
  char typeLetter() const { return typeLetter_; }
  CalendarFamily family() const;
  bool isWestern() const { return family() == CalendarFamily::western; }
  bool hasGoldenNumber() const { return typeLetter_ != 'H' && typeLetter_ != 'F'; }
  int weekdaysPerWeek() const { return weekdaysPerWeek_; }  // 7, or 10 for 'F'
  int monthCount() const { return monthCount_; }            // 12, or 13 for 'H'
  int maxWeeksPerMonth() const { return maxWeeksPerMonth_; }  // 6, or 4 for 'F'

  int daysInYear(int year) const;
  bool isDayNumberValid(DayNumber dayNumber) const;
  // The year, month and day exist and the DayNumber lies in minDayNumber..maxDayNumber.
  bool isDateValid(int day, int month, int year) const;
  bool isDateValid(const CalendarDate& date) const {
    return isDateValid(date.day, date.month, date.year);
  }
  DayNumber dayNumberOf(const CalendarDate& date) const {
    return toDayNumber(date.day, date.month, date.year);
  }
  bool nextDay(CalendarDate& date) const;
  bool previousDay(CalendarDate& date) const;
  bool nextMonth(int& month, int& year) const;
  bool previousMonth(int& month, int& year) const;
  // The standard date text of a DayNumber in this system's reckoning.
  std::string formatDate(DayNumber dayNumber) const;
  // The year of the Julian period of a day: julianPeriodYear of the year of its Western date,
  // read in westernSystemFor (the system itself for 'G', 'E' and 'J'); 6713 for 1 January 2000
  // in a Gregorian system. The indiction follows from it.
  int julianPeriodYearOf(DayNumber dayNumber) const;
  int indictionOf(DayNumber dayNumber) const { return indiction(julianPeriodYearOf(dayNumber)); }

  // Names (held in the Windows code page); plain systems have none.
  const std::vector<std::string>& weekdayNames() const { return weekdayNames_; }
  const std::vector<std::string>& monthNames() const { return monthNames_; }
  void setWeekdayNames(std::vector<std::string> names) { weekdayNames_ = std::move(names); }
  void setMonthNames(std::vector<std::string> names) { monthNames_ = std::move(names); }
  void setLoaded(bool loaded) { loaded_ = loaded; }

  // The current date, which calendar windows show and navigate.
  DayNumber currentDayNumber() const { return current_; }
  CalendarDate currentDate() const { return fromDayNumber(current_); }
  void setCurrentDayNumber(DayNumber dayNumber) { current_ = dayNumber; }
  void setCurrent(int day, int month, int year) { current_ = toDayNumber(day, month, year); }
  // Current + n days when that is valid, else unchanged; true when it moved.
  bool addDaysToCurrent(int n);
  // One month on or back; the day is cut to the new month's length.
  bool addMonthToCurrent(bool forward);
  // n years on or back, same day and month (29 February in a common year becomes 1 March).
  bool addYearsToCurrent(int n);

 protected:
  CalendarSystem(char typeLetter, int weekdaysPerWeek, int monthCount, int maxWeeksPerMonth);

  // Easter Sunday (advent false) or the first Sunday of Advent (advent true) of the Western
  // year in which this system's year begins, or of the next one if the first lies before the
  // year's start; as a day of this system's year, 0 if it does not fall within the year.
  int westernFeastDayOfYear(int year, bool advent) const;
  // Weeks counted from the first day of the year's first month whose weekday is 0; a day
  // before it belongs to the last week of the year before.
  int countedWeekNumber(int day, int month, int year, int previousYear) const;

 private:
  char typeLetter_;
  int weekdaysPerWeek_;
  int monthCount_;
  int maxWeeksPerMonth_;
  DayNumber current_ = 0;
  bool loaded_ = true;
  std::vector<std::string> weekdayNames_;
  std::vector<std::string> monthNames_;
};

// The seven type letters in the order of the type dialog, and the dialog text of each
// ("&gregorianisch", ...; "" for an unknown letter).
constexpr const char* kCalendarTypeLetters = "GEFHJMN";
const char* calendarTypeDialogText(char typeLetter);

// Creates the system of a type letter with its current date set to today (1.1.1 for 'F');
// none for an unknown letter.
std::unique_ptr<CalendarSystem> createCalendarSystem(char typeLetter, Clock& clock);
std::unique_ptr<CalendarSystem> createCalendarSystem(char typeLetter);  // system clock

// A system that passes every date operation on to the plain system it owns, so that a class
// deriving from it (a calendar definition) is itself a CalendarSystem of that type and
// overrides only isLoaded, monthName, isDayOff, moonPhases or holidayDayOfYear. The current
// date, names and loaded flag are its own.
class ForwardingCalendarSystem : public CalendarSystem {
 public:
  explicit ForwardingCalendarSystem(std::unique_ptr<CalendarSystem> inner);
  ~ForwardingCalendarSystem() override;

  const CalendarSystem& inner() const { return *inner_; }

  void setToday(Clock& clock) override;
  DayNumber toDayNumber(int day, int month, int year) const override;
  CalendarDate fromDayNumber(DayNumber dayNumber) const override;
  int minYear() const override;
  int maxYear() const override;
  DayNumber minDayNumber() const override;
  DayNumber maxDayNumber() const override;
  bool isYearValid(int year) const override;
  std::optional<int> addYears(int n, int year) const override;
  int daysInMonth(int month, int year) const override;
  int monthsInYear(int year) const override;
  bool isLeapYear(int year) const override;
  int weekday(int day, int month, int year) const override;
  int goldenNumber(int year) const override;
  int dayOfYear(int day, int month, int year) const override;
  CalendarDate fromDayOfYear(int dayOfYear, int year) const override;
  int weekNumber(int day, int month, int year) const override;
  int easterDayOfYear(int year) const override;
  int firstAdventDayOfYear(int year) const override;
  const CalendarSystem& westernSystemFor(DayNumber dayNumber) const override;
  int monthNameIndex(int month, int year) const override;

 private:
  std::unique_ptr<CalendarSystem> inner_;
};

}  // namespace q4
