#include "recurrence/expand_macros.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "appointments/appointment_record.h"
#include "calendar/holiday_rule.h"
#include "platform/codepage.h"
#include "recurrence/describe_rule.h"
#include "recurrence/next_occurrence.h"
#include "recurrence/recurrence_texts.h"

namespace q4 {

namespace {

constexpr std::size_t kMaxText = 255;
constexpr std::size_t kNameWindow = 10;  // characters after "%" that the names are matched in

enum DateMacro { wtdm, wtdj, wnr, tij, mt, mz, wt, jd, jj, t, j };
enum AppointmentMacro { wdvrest, wdvanz, wdvart, zwt, zt, zw, zm, zj, zeit2, minuten, zeit, termin };

// In table order: the first name the text starts with wins, so longer names that share a
// beginning with shorter ones come first.
constexpr std::array<std::string_view, 11> kDateNames = {"WTDM", "WTDJ", "WNR", "TIJ", "MT", "MZ",
                                                         "WT",   "JD",   "JJ",  "T",   "J"};
constexpr std::array<std::string_view, 12> kAppointmentNames = {
    "WDVREST", "WDVANZ", "WDVART", "ZWT", "ZT", "ZW", "ZM", "ZJ", "ZEIT2", "MINUTEN", "ZEIT", "TERMIN"};

template <std::size_t N>
int findName(const std::array<std::string_view, N>& names, std::string_view look) {
  for (std::size_t i = 0; i < N; ++i)
    if (look.substr(0, names[i].size()) == names[i]) return static_cast<int>(i);
  return -1;
}

std::string twoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

class MacroExpansion {
 public:
  MacroExpansion(const MacroAppointment& a, const CalendarList& calendars, Clock& clock, MacroSource source)
      : a_(a), calendars_(calendars), clock_(clock), source_(source) {}

  // Finds the macro calendar and the start date; false when there is no calendar.
  bool prepare();
  std::string run(std::string_view text) const;

 private:
  // The value of a macro, or none when it does not apply.
  std::optional<std::string> dateValue(char prefix, int macro) const;
  std::optional<std::string> appointmentValue(int macro) const;
  DayNumber next(DayNumber date) const {
    return nextOccurrence(date, a_.rule, *cal_, calendars_.mainCalendar());
  }
  std::string occurrenceCount() const;
  long wholeMonthsBetween(DayNumber x, DayNumber y) const;
  long yearsBetween(DayNumber x, DayNumber y) const;

  const MacroAppointment& a_;
  const CalendarList& calendars_;
  Clock& clock_;
  MacroSource source_;
  const CalendarDefinition* cal_ = nullptr;
  DayNumber start_ = 0;  // S, the macro start date
};

bool MacroExpansion::prepare() {
  cal_ = a_.hasRule() ? calendars_.findByType(a_.rule.calendarLetter) : calendars_.mainCalendar();
  if (cal_ == nullptr) return false;
  if (a_.rule.recurrenceKind == kRuleHoliday) {
    // A holiday rule has no room for a start date: the holiday's date in the calendar's current
    // year stands in (the holiday's own validity years do not matter here).
    RuleHolidayBytes bytes = ruleHolidayBytes(a_.rule);
    HolidayRule holiday = decodeHolidayRule(bytes.data());
    holiday.firstYear = 0;
    holiday.lastYear = 0;
    start_ = cal_->holidayDate(holiday, cal_->currentDate().year);
  } else {
    start_ = a_.rule.macroStart;
  }
  if (start_ == 0) {
    cal_ = calendars_.mainCalendar();
    if (cal_ == nullptr) return false;
    start_ = cal_->currentDayNumber();
  }
  return true;
}

std::optional<std::string> MacroExpansion::dateValue(char prefix, int macro) const {
  DayNumber x = 0;
  switch (prefix) {
    case 'A': x = today(clock_); break;
    case 'D': x = a_.date; break;
    case 'E': x = start_; break;
    case 'N': {
      if (!a_.hasRule()) return std::nullopt;
      x = next(a_.date);
      if (x == 0) x = start_;
      break;
    }
  }
  // A date the macro calendar cannot split (today in the French republican calendar) has no
  // weekday, month or counts; the macro stays as text.
  if (!cal_->isDayNumberValid(x)) return std::nullopt;
  CalendarDate d = cal_->fromDayNumber(x);
  switch (macro) {
    case wtdm: return std::to_string(cal_->workingDayOfMonth(d.day, d.month, d.year));
    case wtdj: return std::to_string(cal_->workingDayOfYear(d.day, d.month, d.year));
    case wnr: return std::to_string(cal_->weekNumber(d.day, d.month, d.year));
    case tij: return std::to_string(cal_->dayOfYear(d.day, d.month, d.year));
    case mt: return cal_->monthName(d.month, d.year);
    case mz: return std::to_string(d.month);
    case wt: {
      int w = cal_->weekday(d.day, d.month, d.year);
      const auto& names = cal_->weekdayNames();
      return w >= 0 && w < static_cast<int>(names.size()) ? names[w] : std::string();
    }
    case jd: return std::to_string(x);
    case jj: return std::to_string(cal_->julianPeriodYearOf(x));
    case t: return std::to_string(d.day);
    case j: return std::to_string(d.year);
  }
  return std::nullopt;
}

// How many resubmissions lie from the start date up to the appointment's date.
std::string MacroExpansion::occurrenceCount() const {
  long count = 0;
  for (DayNumber x = start_; x < a_.date; ++count) {
    DayNumber following = next(x);
    // A rule that ends, or one that does not move on, has no count to give.
    if (following == 0 || following <= x) return texts::kCalendarNoLongerValid;
    x = following;
  }
  return std::to_string(count);
}

long MacroExpansion::wholeMonthsBetween(DayNumber x, DayNumber y) const {
  DayNumber from = std::min(x, y), to = std::max(x, y);
  long steps = 0;
  while (true) {
    CalendarDate d = cal_->fromDayNumber(from);
    int length = cal_->daysInMonth(d.month, d.year);
    if (length < 1 || from + length > to) return steps;
    from += length;
    ++steps;
  }
}

long MacroExpansion::yearsBetween(DayNumber x, DayNumber y) const {
  int a = cal_->fromDayNumber(x).year, b = cal_->fromDayNumber(y).year;
  long diff = std::labs(static_cast<long>(a) - b);
  // There is no year 0 between a year before and one after the epoch.
  if ((a < 0 && b > 0) || (a > 0 && b < 0)) --diff;
  return diff;
}

std::optional<std::string> MacroExpansion::appointmentValue(int macro) const {
  const DayNumber dd = a_.date, s = start_;
  switch (macro) {
    case wdvrest:
      if (!a_.hasRule()) return std::nullopt;
      if (a_.rule.remainingCount == -1) return texts::kUnlimited105;
      return std::to_string(a_.rule.remainingCount);
    case wdvanz:
      if (!a_.hasRule()) return std::nullopt;
      return occurrenceCount();
    case wdvart:
      if (!a_.hasRule()) return std::nullopt;
      return describeRule(a_.rule, calendars_);
    case zwt:
      // Working days exist only within the calendar's range.
      if (!cal_->isDayNumberValid(s) || !cal_->isDayNumberValid(dd)) return std::nullopt;
      return std::to_string(cal_->workingDaysBetween(s, dd));
    case zt: return std::to_string(static_cast<long>(dd) - s);
    case zw: return std::to_string(std::labs(static_cast<long>(dd) - s) / cal_->weekdaysPerWeek());
    case zm: return std::to_string(wholeMonthsBetween(s, dd));
    case zj: return std::to_string(yearsBetween(s, dd));
    case zeit2: {
      if (!a_.hasTime()) return std::nullopt;
      // Hours run 0..24: an end at midnight is 24:00, and only a later end wraps round.
      long end = a_.hour * 60L + a_.minute + a_.duration;
      end %= 1440;
      if (end < 0) end += 1440;
      if (end == 0 && a_.duration > 0) end = 1440;
      return twoDigits(static_cast<int>(end / 60)) + ":" + twoDigits(static_cast<int>(end % 60));
    }
    case minuten:
      if (!a_.hasTime()) return std::nullopt;
      return std::to_string(a_.duration);
    case zeit:
      if (!a_.hasTime()) return std::nullopt;
      return twoDigits(a_.hour) + ":" + twoDigits(a_.minute);
    case termin:
      if (source_ == MacroSource::ownText) return std::nullopt;
      return expandMacros(a_.text, a_, calendars_, clock_, MacroSource::ownText);
  }
  return std::nullopt;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string MacroExpansion::run(std::string_view text) const {
  std::string out;
  std::string_view rest = text;
  for (std::size_t pos; (pos = rest.find('%')) != std::string_view::npos;) {
    out.append(rest.substr(0, pos));
    rest.remove_prefix(pos);
    if (rest.substr(0, 2) == "%%") {
      out += '%';
      rest.remove_prefix(2);
      continue;
    }
    rest.remove_prefix(1);
    std::string look = upperAscii(rest.substr(0, kNameWindow));
    std::optional<std::string> value;
    std::size_t used = 0;
    char prefix = look.empty() ? 0 : look[0];
    if (prefix == 'A' || prefix == 'D' || prefix == 'E' || prefix == 'N') {
      int macro = findName(kDateNames, std::string_view(look).substr(1));
      if (macro >= 0) {
        value = dateValue(prefix, macro);
        used = 1 + kDateNames[macro].size();
      }
    } else {
      int macro = findName(kAppointmentNames, look);
      if (macro >= 0) {
        value = appointmentValue(macro);
        used = kAppointmentNames[macro].size();
      }
    }
    if (!value) {
      out += '%';  // not a macro: the characters after it are plain text
      continue;
    }
    rest.remove_prefix(used);
    if (rest.size() >= 2 && rest[0] == ':' && isDigit(rest[1])) {
      std::size_t end = 1;
      while (end < rest.size() && isDigit(rest[end])) ++end;
      int width = std::atoi(std::string(rest.substr(1, std::min<std::size_t>(end - 1, 5))).c_str());
      rest.remove_prefix(end);
      if (width > 0 && width < 255 && static_cast<std::size_t>(width) < value->size()) value->resize(width);
    }
    out += *value;
  }
  out.append(rest);
  if (out.size() > kMaxText) out.resize(kMaxText);
  return out;
}

}  // namespace

MacroAppointment macroAppointmentOf(const AppointmentRecord& record) {
  MacroAppointment a;
  a.date = record.key.day;
  a.hour = record.key.hour;
  a.minute = record.key.hasTime() ? record.key.minute : 0;
  a.duration = record.duration;
  a.rule = decodeRule(record.recurrence.data());
  a.text = record.text;
  return a;
}

std::string expandMacros(std::string_view text, const MacroAppointment& appointment,
                         const CalendarList& calendars, Clock& clock, MacroSource source) {
  if (text.find('%') == std::string_view::npos) return std::string(text);
  MacroExpansion expansion(appointment, calendars, clock, source);
  if (!expansion.prepare()) return std::string(text);
  return expansion.run(text);
}

}  // namespace q4
