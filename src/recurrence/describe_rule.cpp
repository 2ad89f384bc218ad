/*
 * Builds the German line for a rule in two stages. describeRule puts the handling of holidays, the
 * remaining count and the calendar letter around a body that RuleWording words by the kind of
 * rule. For holiday rules the body looks for a loaded holiday with the same rule and uses its
 * name; failing that, it words the rule itself, turning days of the year into day and month. The
 * calendar may be null throughout, and each path then has a wording without names.
 */
#include "recurrence/describe_rule.h"

#include <cstdlib>

#include "recurrence/recurrence_texts.h"

namespace q4 {

namespace {

using namespace texts;

std::string num(long v) { return std::to_string(v); }

class RuleWording {
 public:
  RuleWording(const RecurrenceRule& rule, const CalendarDefinition* calendar)
      : rule_(rule), cal_(calendar) {}

  std::string body() const;

 private:
  bool hasNames() const { return cal_ != nullptr && !cal_->weekdayNames().empty(); }
  // The weekday name of index i, if the calendar has one.
  const std::string* weekdayName(int i) const {
    // Null covers a missing calendar, an empty name list and an index out of range alike, so
    // callers need only one fallback.
    if (!hasNames() || i < 0 || i >= static_cast<int>(cal_->weekdayNames().size())) return nullptr;
    return &cal_->weekdayNames()[i];
  }
  std::string holiday() const;
  std::string holidayFromRule(const HolidayRule& h) const;
  std::string dateInCalendar(int dayOfYear, const char* withoutCalendar) const;
  std::string dateInGregorian(int dayOfYear) const;

  const RecurrenceRule& rule_;
  const CalendarDefinition* cal_;
};

std::string RuleWording::body() const {
  // The sign of b is a flag in the monthly kinds: b = -2 is worded as "2." followed by kLast84,
  // counted from the end of the month. The number itself is printed without its sign.
  const long n = std::labs(rule_.a), m = std::labs(rule_.b);
  const std::string sp = " ";
  std::string every = std::string(kEvery83) + sp + num(n) + ". ";
  std::string last = rule_.b < 0 ? kLast84 : "";
  switch (rule_.recurrenceKind) {
    case kRuleDays: return every + kDay88;
    case kRuleWorkingDays: return every + kWorkingDay87;
    case kRuleMonthDay: return every + kMonth86 + sp + kOn85 + sp + num(m) + "." + last;
    case kRuleMonthWorkingDay:
      return every + kMonth86 + sp + kOn85 + sp + num(m) + "." + last + sp + kWorkingDay87;
    case kRuleMonthWeek: {
      std::string s = every + kMonth86 + ", " + num(m) + "." + last + sp + kWeek58 + sp;
      const std::string* name = weekdayName(rule_.c);
      // A name is shortened to two characters and a point. Without one the index is shown counted
      // from 1, so c = 0 gives kDay88 and "1" with no blank between.
      return s + (name ? name->substr(0, 2) + "." : std::string(kDay88) + num(rule_.c + 1));
    }
    case kRuleMonthWeekday: {
      std::string s = every + kMonth86 + sp + kOn85 + sp + num(m) + "." + last + sp;
      // Without a calendar the text stops here, ending in a blank; a calendar that lacks the name
      // gives a bare kDay88 instead.
      if (cal_ == nullptr) return s;
      const std::string* name = weekdayName(rule_.c);
      return s + (name ? name->substr(0, 2) + "." : std::string(kDay88));
    }
    // The fields change roles here: c is the interval in years, a the day and b the month.
    case kRuleYearly:
      return std::string(kEveryNeuter107) + sp + num(rule_.c) + ". " + kYear54 + sp + kOn85 + sp + num(n) +
             ". " + num(m) + ".";
    case kRuleWeekly: {
      std::string s = std::string(kAll89) + sp + num(n) + sp + kWeeks90 + sp;
      const std::string* name = weekdayName(rule_.b);
      return s + (name ? name->substr(0, 10) + "." : std::string(kDay88) + sp + num(m));
    }
    case kRuleDateWeekday: {
      const std::string* name = weekdayName(rule_.b);
      return std::string(kWhen91) + sp + (name ? *name : std::string(kDay88) + sp + num(m)) + sp + kOnThe92 +
             sp + num(n) + ". " + kFalls93;
    }
    case kRuleHoliday: {
      int s = ruleHolidayShift(rule_);
      std::string text;
      // The sign gives the direction: a shift of -2 puts "2", kDays96 and kBefore94 in front of
      // the holiday, and 0 adds nothing.
      if (s != 0) text = num(std::abs(s)) + sp + kDays96 + sp + (s > 0 ? kAfter95 : kBefore94) + sp;
      return text + holiday();
    }
    default: return "";
  }
}

// A holiday is known within a rule by its bytes 5 to 10: kind, value, reserved and weekday.
bool sameHoliday(const HolidayRule& a, const HolidayRule& b) {
  // firstYear and lastYear are not compared, so a holiday limited to certain years still lends its
  // name.
  return a.kind == b.kind && a.value == b.value && a.reserved == b.reserved && a.weekday == b.weekday;
}

std::string RuleWording::holiday() const {
  RuleHolidayBytes bytes = ruleHolidayBytes(rule_);
  HolidayRule h = decodeHolidayRule(bytes.data());
  if (cal_ != nullptr)
    for (const Holiday& known : cal_->holidays())
      if (sameHoliday(known.rule, h)) return known.name;
  return holidayFromRule(h);
}

// The first common year at or after `year` in a reckoning with the given leap rule.
template <class IsLeap, class AddYear>
int commonYearFrom(int year, IsLeap isLeap, AddYear addYear) {
  // Leap years are skipped because they move later days: Gregorian day 60 is 1.3. in a common year
  // but 29.2. in a leap year. From 2024 the search goes on to 2025. If no further year can be had,
  // the last one reached is used, even a leap year.
  while (isLeap(year)) {
    std::optional<int> next = addYear(year);
    if (!next) break;
    year = *next;
  }
  return year;
}

std::string dayAndMonth(const CalendarDate& d) { return num(d.day) + "." + num(d.month) + "."; }

// Day `dayOfYear` of the first common year from the calendar's current year on.
std::string RuleWording::dateInCalendar(int dayOfYear, const char* withoutCalendar) const {
  if (cal_ == nullptr) return num(dayOfYear) + ". " + withoutCalendar;
  int year = commonYearFrom(
      cal_->currentDate().year, [&](int y) { return cal_->isLeapYear(y); },
      [&](int y) { return cal_->addYears(1, y); });
  return dayAndMonth(cal_->fromDayOfYear(dayOfYear, year));
}

// The same in the Gregorian reckoning, from the Gregorian year of the calendar's current date.
std::string RuleWording::dateInGregorian(int dayOfYear) const {
  if (cal_ == nullptr) return num(dayOfYear) + ". " + kDay88;
  DayNumber current = cal_->currentDayNumber();
  // The calendar's current day may lie outside the Gregorian range; the year is then the nearest
  // end of that range.
  int from = gregorian::isDayNumberValid(current) ? gregorian::fromDayNumber(current).year
             : current < gregorian::kMinDayNumber ? gregorian::kMinYear
                                                  : gregorian::kMaxYear;
  int year = commonYearFrom(from, gregorian::isLeapYear, [](int y) { return gregorian::addYears(1, y); });
  return dayAndMonth(gregorian::fromDayOfYear(dayOfYear, year));
}

std::string RuleWording::holidayFromRule(const HolidayRule& h) const {
  const std::string sp = " ";
  const int v = h.value;
  switch (h.kind) {
    case 'A':
    case 'O': {
      std::string s;
      // The bracket opened here is closed below under the same condition: v = -3 gives " (3",
      // kDays96, kBefore94, the feast and ")".
      if (v != 0) s = " (" + num(std::abs(v)) + sp + kDays96 + sp + (v > 0 ? kAfter95 : kBefore94) + sp;
      s += h.kind == 'A' ? kFirstAdvent97 : kEasterSunday98;
      if (v != 0) s += ")";
      return s;
    }
    // Only letter F puts the value in front as a number; other calendars show kLeapDay101 alone.
    case 'S': return (rule_.calendarLetter == 'F' ? num(v) + ". " : std::string()) + kLeapDay101;
    case 'W': {
      const std::string* name = weekdayName(h.weekday);
      // v is the day of the year from which the weekday is sought, so it is worded as a date after
      // "ab dem".
      return std::string(kOnFirst99) + sp + (name ? *name : std::string(kDay88) + sp + num(h.weekday)) +
             " ab dem " + dateInCalendar(v, kDayOfYear100);
    }
    case 'D': {
      char letter = rule_.calendarLetter;
      // Under the letters G, J and E the day is counted in the rule's own calendar; under others
      // it is a Gregorian day and marked "chr.".
      if (letter != 'G' && letter != 'J' && letter != 'E') return "chr. " + dateInGregorian(v);
      return dateInCalendar(v, kDay88);
    }
    case 'F':
    case 'H':
    case 'M':
    case 'N': return dateInCalendar(v, kDay88);
    default: return "";
  }
}

}  // namespace

std::string describeRule(const RecurrenceRule& rule, const CalendarDefinition* calendar) {
  // A rule of no kind ends here, without handling, count or letter.
  if (rule.recurrenceKind == kRuleNone) return std::string(texts::kNone82) + " " + texts::kResubmission77;
  std::string text = RuleWording(rule, calendar).body();
  // A value other than 0, -1 or 1 leaves the brackets empty but still written.
  const char* handling = rule.holidayHandling == 0    ? texts::kExact102
                         : rule.holidayHandling == -1 ? texts::kWorkingDayBefore103
                         : rule.holidayHandling == 1  ? texts::kWorkingDayAfter104
                                                      : "";
  text += std::string(" (") + handling + ")  ";
  // -1 stands for no limit and is never printed as a number; its text gets one more blank in front
  // than a count does.
  if (rule.remainingCount == -1)
    text += std::string(" ") + texts::kUnlimited105;
  else
    text += std::to_string(rule.remainingCount) + " " + texts::kTimes106;
  text += " ";
  text += rule.calendarLetter;
  // The cut takes from the end, so the calendar letter and the count are lost first.
  if (text.size() > 255) text.resize(255);
  return text;
}

}  // namespace q4
