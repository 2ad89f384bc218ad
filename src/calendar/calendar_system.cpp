/*
 * Supplies the Gregorian reckoning as the default for the date operations, builds the shared
 * stepping, validity and week rules on top of them, and creates the system for a type letter. The
 * shared rules reach the reckoning through virtual calls, so a system that overrides toDayNumber,
 * fromDayNumber or the month lengths changes their results as well. Dates pass between systems as
 * day numbers, which is how a Western feast is placed in a year of another reckoning. The
 * forwarding class at the end hands the reckoning to an owned system but keeps a current day of
 * its own, copied from the inner one at construction and in setToday.
 */
#include "calendar/calendar_system.h"

#include <algorithm>
#include <stdexcept>

#include "calendar/dates_internal.h"
#include "calendar/french_system.h"
#include "calendar/gregorian_system.h"
#include "calendar/hebrew_system.h"
#include "calendar/islamic_system.h"
#include "calendar/julian_system.h"
#include "platform/clock.h"

namespace q4 {

// The current day stays 0 until setToday is called. That cannot happen in here, because a virtual
// call during base construction would not reach the derived system's version.
CalendarSystem::CalendarSystem(char typeLetter, int weekdaysPerWeek, int monthCount,
                               int maxWeeksPerMonth)
    : typeLetter_(typeLetter),
      weekdaysPerWeek_(weekdaysPerWeek),
      monthCount_(monthCount),
      maxWeeksPerMonth_(maxWeeksPerMonth) {}

CalendarSystem::~CalendarSystem() = default;

// ---- The base behaviour: the Gregorian reckoning. ----

void CalendarSystem::setToday(Clock& clock) { current_ = today(clock); }
bool CalendarSystem::isLoaded() const { return loaded_; }

DayNumber CalendarSystem::toDayNumber(int day, int month, int year) const {
  return gregorian::toDayNumber(day, month, year);
}
CalendarDate CalendarSystem::fromDayNumber(DayNumber dayNumber) const {
  return gregorian::fromDayNumber(dayNumber);
}
int CalendarSystem::minYear() const { return gregorian::kMinYear; }
int CalendarSystem::maxYear() const { return gregorian::kMaxYear; }
DayNumber CalendarSystem::minDayNumber() const { return gregorian::kMinDayNumber; }
DayNumber CalendarSystem::maxDayNumber() const { return gregorian::kMaxDayNumber; }
// A plain range test that knows no gaps; a reckoning that leaves out a year needs its own version,
// and addYears relies on this answer.
bool CalendarSystem::isYearValid(int year) const { return year >= minYear() && year <= maxYear(); }

std::optional<int> CalendarSystem::addYears(int n, int year) const {
  int a = year + n;
  if (!isYearValid(a)) return std::nullopt;
  return a;
}

int CalendarSystem::daysInMonth(int month, int year) const {
  return gregorian::daysInMonth(month, year);
}
int CalendarSystem::monthsInYear(int) const { return monthCount_; }

std::string CalendarSystem::monthName(int month, int year) const {
  // The index comes from a virtual call and the list may be empty or short, so it is checked
  // before use.
  int index = monthNameIndex(month, year);
  if (index < 0 || index >= static_cast<int>(monthNames_.size())) return {};
  return monthNames_[index];
}

bool CalendarSystem::isLeapYear(int year) const { return gregorian::isLeapYear(year); }
// Day numbers divisible by 7 fall on weekday 0. The 7 is fixed here and does not follow
// weekdaysPerWeek_, so a system with another week length must override this.
int CalendarSystem::weekday(int day, int month, int year) const {
  return toDayNumber(day, month, year) % 7;
}
int CalendarSystem::goldenNumber(int year) const { return gregorian::goldenNumber(year); }
int CalendarSystem::dayOfYear(int day, int month, int year) const {
  return gregorian::dayOfYear(day, month, year);
}
CalendarDate CalendarSystem::fromDayOfYear(int dayOfYear, int year) const {
  return gregorian::fromDayOfYear(dayOfYear, year);
}
int CalendarSystem::weekNumber(int day, int month, int year) const {
  return gregorian::weekNumber(day, month, year);
}
int CalendarSystem::easterDayOfYear(int year) const { return gregorian::easterDayOfYear(year); }
int CalendarSystem::firstAdventDayOfYear(int year) const {
  return gregorian::firstAdventDayOfYear(year);
}

// A plain system has no weekend, no holidays and no moon tables; calendar definitions bring
// them.
bool CalendarSystem::isDayOff(int, int, int, int) const { return false; }
MoonPhases CalendarSystem::moonPhases(int, int) const { return {}; }
int CalendarSystem::holidayDayOfYear(const HolidayRule&, int) const { return 0; }

const CalendarSystem& CalendarSystem::westernSystemFor(DayNumber) const { return *this; }
int CalendarSystem::monthNameIndex(int month, int) const { return month - 1; }

// ---- Shared operations. ----

CalendarFamily CalendarSystem::family() const {
  // The letters G, E and J, and also an unknown letter, end in the default branch as Western.
  switch (typeLetter_) {
    case 'M':
    case 'N':
      return CalendarFamily::islamic;
    case 'H':
      return CalendarFamily::hebrew;
    case 'F':
      return CalendarFamily::french;
    default:
      return CalendarFamily::western;
  }
}

// The length of a year is the day-of-year of its last day: 31 December gives 365 in a common
// Gregorian year and 366 in a leap year.
int CalendarSystem::daysInYear(int year) const {
  int lastMonth = monthsInYear(year);
  return dayOfYear(daysInMonth(lastMonth, year), lastMonth, year);
}

bool CalendarSystem::isDayNumberValid(DayNumber dayNumber) const {
  return dayNumber >= minDayNumber() && dayNumber <= maxDayNumber();
}

bool CalendarSystem::isDateValid(int day, int month, int year) const {
  return date_rules::isDateValid(*this, day, month, year);
}

bool CalendarSystem::nextDay(CalendarDate& date) const { return date_rules::nextDay(*this, date); }
bool CalendarSystem::previousDay(CalendarDate& date) const {
  return date_rules::previousDay(*this, date);
}
bool CalendarSystem::nextMonth(int& month, int& year) const {
  return date_rules::nextMonth(*this, month, year);
}
bool CalendarSystem::previousMonth(int& month, int& year) const {
  return date_rules::previousMonth(*this, month, year);
}

std::string CalendarSystem::formatDate(DayNumber dayNumber) const {
  CalendarDate date = fromDayNumber(dayNumber);
  return formatDateText(date.day, date.month, date.year);
}

// A day the Western system cannot split (a corrupt value) falls back to the plain count.
int CalendarSystem::julianPeriodYearOf(DayNumber dayNumber) const {
  const CalendarSystem& western = westernSystemFor(dayNumber);
  // The q4:: prefix is needed: without it the name would find this member function, which would
  // call itself without end.
  if (!western.isDayNumberValid(dayNumber)) return q4::julianPeriodYearOf(dayNumber);
  return julianPeriodYear(western.fromDayNumber(dayNumber).year);
}

bool CalendarSystem::addDaysToCurrent(int n) {
  DayNumber moved = current_ + n;
  if (!isDayNumberValid(moved)) return false;
  current_ = moved;
  return true;
}

// The month and year steps keep the current date inside the system's range: a year may be
// valid while some of its days are not (the first and last years are cut by the DayNumber
// limits), and a current date outside the range would show days the system cannot reckon.
bool CalendarSystem::addMonthToCurrent(bool forward) {
  CalendarDate date = fromDayNumber(current_);
  int month = date.month, year = date.year;
  bool moved = forward ? nextMonth(month, year) : previousMonth(month, year);
  if (!moved) return false;
  // 31 January becomes 28 February in a common year. The cut day is what gets stored, so a further
  // step leads to 28 March and not back to the 31st.
  int day = std::min<int>(date.day, daysInMonth(month, year));
  DayNumber target = toDayNumber(day, month, year);
  if (!isDayNumberValid(target)) return false;
  current_ = target;
  return true;
}

bool CalendarSystem::addYearsToCurrent(int n) {
  CalendarDate date = fromDayNumber(current_);
  std::optional<int> year = addYears(n, date.year);
  if (!year) return false;
  // The last month of a Hebrew leap year (Elul) is the last month of a common year too.
  int month = std::min<int>(date.month, monthsInYear(*year));
  // Unlike in addMonthToCurrent the day is not cut to the month's length; toDayNumber counts 29
  // February of a common year on to 1 March.
  DayNumber target = toDayNumber(date.day, month, *year);
  if (!isDayNumberValid(target)) return false;
  current_ = target;
  return true;
}

// Works in day numbers, where both reckonings meet. For a year running from mid-April 1999 to
// early April 2000, Easter on 4 April 1999 lies before the start and Easter on 23 April 2000 after
// the end, so the answer is 0.
int CalendarSystem::westernFeastDayOfYear(int year, bool advent) const {
  DayNumber first = toDayNumber(1, 1, year);
  DayNumber last = first + daysInYear(year) - 1;
  // Chosen once, by the first day, so that both ends of the year and the feast are reckoned in the
  // same Western system.
  const CalendarSystem& western = westernSystemFor(first);
  int firstYear = western.fromDayNumber(first).year;
  int lastYear = western.fromDayNumber(last).year;
  auto feast = [&](int westernYear) {
    int n = advent ? western.firstAdventDayOfYear(westernYear)
                   : western.easterDayOfYear(westernYear);
    return western.dayNumberOf(western.fromDayOfYear(n, westernYear));
  };
  DayNumber found = feast(firstYear);
  if (found < first) {
    // When the whole year lies within one Western year there is no later feast to try.
    if (lastYear == firstYear) return 0;
    found = feast(lastYear);
  }
  if (found < first || found > last) return 0;
  // Days of the year count from 1: a feast on the first day itself gives 1, one ten days later 11.
  return found - first + 1;
}

int CalendarSystem::countedWeekNumber(int day, int month, int year, int previousYear) const {
  int perWeek = weekdaysPerWeek_;
  auto weekOf = [&](int d, int m, int y) {
    // Finds the first day of month 1 with weekday 0. Weekdays run in a cycle, so the search ends
    // within the first perWeek days.
    int start = 1;
    while (weekday(start, 1, y) != 0) ++start;
    // Adding perWeek before dividing makes the first full week number 1 and the days before it 0.
    // With 7 weekdays and start 3, day 2 gives 6 / 7 = 0, day 3 gives 7 / 7 = 1 and day 10 gives
    // 14 / 7 = 2.
    return (perWeek + dayOfYear(d, m, y) - dayOfYear(start, 1, y)) / perWeek;
  };
  int w = weekOf(day, month, year);
  if (w != 0) return w;
  // Week 0 takes the number of the last day of the year before. A 365-day year with start 3 gives
  // 369 / 7 = 52. The caller supplies previousYear, because year - 1 would be wrong in a reckoning
  // without a year 0.
  int lastMonth = monthsInYear(previousYear);
  return weekOf(daysInMonth(lastMonth, previousYear), lastMonth, previousYear);
}

// ---- Creation by type letter. ----

const char* calendarTypeDialogText(char typeLetter) {
  switch (typeLetter) {
    case 'G': return "&gregorianisch";
    case 'E': return "&englisch";
    // The accented letters are written as Windows-1252 bytes. A hex escape runs on over every
    // following hex digit, so it ends properly here only because an s follows, and an i in the
    // Hebrew text.
    case 'F': return "&franz\xF6sisch";
    case 'H': return "&hebr\xE4isch";
    case 'J': return "&julianisch";
    case 'M': return "&moslemisch (astronomisch";  // sic: the dialog has always shown it so
    case 'N': return "moslemisch (&nicht astronomisch)";
    default: return "";
  }
}

std::unique_ptr<CalendarSystem> createCalendarSystem(char typeLetter, Clock& clock) {
  std::unique_ptr<CalendarSystem> system;
  switch (typeLetter) {
    case 'G': system = std::make_unique<GregorianSystem>(); break;
    case 'E': system = std::make_unique<EnglishSystem>(); break;
    case 'J': system = std::make_unique<JulianSystem>(); break;
    case 'M': system = std::make_unique<IslamicSystem>(); break;
    case 'N': system = std::make_unique<CivilIslamicSystem>(); break;
    case 'H': system = std::make_unique<HebrewSystem>(); break;
    case 'F': system = std::make_unique<FrenchSystem>(); break;
    default: return nullptr;
  }
  // Called on the finished object, so that the derived system's own setToday runs. An unknown
  // letter has already returned.
  system->setToday(clock);
  return system;
}

// The clock lives only as long as this call, so no setToday may keep a reference to it.
std::unique_ptr<CalendarSystem> createCalendarSystem(char typeLetter) {
  SystemClock clock;
  return createCalendarSystem(typeLetter, clock);
}

// ---- Forwarding. ----

ForwardingCalendarSystem::ForwardingCalendarSystem(std::unique_ptr<CalendarSystem> inner)
    : CalendarSystem(inner->typeLetter(), inner->weekdaysPerWeek(), inner->monthCount(),
                     inner->maxWeeksPerMonth()),
      inner_(std::move(inner)) {
  // The inner system must not be null. The base class is initialised before inner_, so it still
  // reads the type data from the parameter before that is moved away. Only the current day is
  // copied; names and loaded flag are not taken over.
  setCurrentDayNumber(inner_->currentDayNumber());
}

ForwardingCalendarSystem::~ForwardingCalendarSystem() = default;

// The inner system decides what today means for its type, then the result is copied. Later steps
// such as addDaysToCurrent move only the current day of this object.
void ForwardingCalendarSystem::setToday(Clock& clock) {
  inner_->setToday(clock);
  setCurrentDayNumber(inner_->currentDayNumber());
}
DayNumber ForwardingCalendarSystem::toDayNumber(int day, int month, int year) const {
  return inner_->toDayNumber(day, month, year);
}
CalendarDate ForwardingCalendarSystem::fromDayNumber(DayNumber dayNumber) const {
  return inner_->fromDayNumber(dayNumber);
}
int ForwardingCalendarSystem::minYear() const { return inner_->minYear(); }
int ForwardingCalendarSystem::maxYear() const { return inner_->maxYear(); }
DayNumber ForwardingCalendarSystem::minDayNumber() const { return inner_->minDayNumber(); }
DayNumber ForwardingCalendarSystem::maxDayNumber() const { return inner_->maxDayNumber(); }
// Forwarded rather than left to the base range test, so that a gap in the inner system's years is
// respected.
bool ForwardingCalendarSystem::isYearValid(int year) const { return inner_->isYearValid(year); }
std::optional<int> ForwardingCalendarSystem::addYears(int n, int year) const {
  return inner_->addYears(n, year);
}
int ForwardingCalendarSystem::daysInMonth(int month, int year) const {
  return inner_->daysInMonth(month, year);
}
int ForwardingCalendarSystem::monthsInYear(int year) const { return inner_->monthsInYear(year); }
bool ForwardingCalendarSystem::isLeapYear(int year) const { return inner_->isLeapYear(year); }
int ForwardingCalendarSystem::weekday(int day, int month, int year) const {
  return inner_->weekday(day, month, year);
}
int ForwardingCalendarSystem::goldenNumber(int year) const { return inner_->goldenNumber(year); }
int ForwardingCalendarSystem::dayOfYear(int day, int month, int year) const {
  return inner_->dayOfYear(day, month, year);
}
CalendarDate ForwardingCalendarSystem::fromDayOfYear(int dayOfYear, int year) const {
  return inner_->fromDayOfYear(dayOfYear, year);
}
int ForwardingCalendarSystem::weekNumber(int day, int month, int year) const {
  return inner_->weekNumber(day, month, year);
}
int ForwardingCalendarSystem::easterDayOfYear(int year) const {
  return inner_->easterDayOfYear(year);
}
int ForwardingCalendarSystem::firstAdventDayOfYear(int year) const {
  return inner_->firstAdventDayOfYear(year);
}
// For a Western type this is the inner system and not this object, so overrides in a deriving
// class do not show through it. The reference lasts as long as inner_.
const CalendarSystem& ForwardingCalendarSystem::westernSystemFor(DayNumber dayNumber) const {
  return inner_->westernSystemFor(dayNumber);
}
// monthName itself is not forwarded: the base version runs on this object and joins the inner
// system's index with the names held here.
int ForwardingCalendarSystem::monthNameIndex(int month, int year) const {
  return inner_->monthNameIndex(month, year);
}

}  // namespace q4
