// The rule kind dialog and the six rule dialogs; see holiday_rule_dialogs.h.
#include "calwin/holiday_rule_dialogs.h"

#include <memory>

#include "calwin/parse_date.h"
#include "platform/dialog_fields.h"

namespace q4 {

namespace {

// The letter a fixed date of the definition's own reckoning is stored with.
char ownDateLetter(const CalendarDefinition& definition) {
  // 'D' marks a Christian date in every definition. A non-Western definition therefore stores
  // dates of its own reckoning under its type letter, which keeps the two kinds apart.
  return definition.isWestern() ? 'D' : definition.typeLetter();
}

// A whole number in the 16-bit range of the rule fields; blanks around it are allowed.
std::optional<int> wholeNumber(const std::string& text) {
  int v = 0;
  // The limits are those of std::int16_t, so the casts in readRuleDialog cannot lose digits.
  if (!readEditNumber(text, v) || v < -32768 || v > 32767) return std::nullopt;
  return v;
}

bool isCommonYear(const CalendarSystem& system, int year) {
  if (system.isLeapYear(year)) return false;
  // A Hebrew common year may be deficient or complete; the rule values count in a regular one.
  return system.typeLetter() != 'H' || system.daysInYear(year) == 354;
}

// The year of `near` in `system`, moved on (or at the end of the range back) to a common year.
int commonYearFrom(const CalendarSystem& system, int near) {
  int start = near;
  // A year outside the system's range is replaced by the nearer end, so the search starts from a
  // valid year.
  if (!system.isYearValid(start)) start = start < system.minYear() ? system.minYear() : system.maxYear();
  // The start year itself is tried first: in the Gregorian reckoning 2023 stays 2023, while 2024
  // moves on to 2025. The loop ends when addYears yields no further year.
  for (std::optional<int> y = start; y; y = system.addYears(1, *y))
    if (isCommonYear(system, *y)) return *y;
  for (std::optional<int> y = start; y; y = system.addYears(-1, *y))
    if (isCommonYear(system, *y)) return *y;
  // Reached only when no year in either direction is common; the callers still get a valid year.
  return start;
}

// The reckoning a date field is read in: the definition itself, or for a Christian date of a
// non-Western definition the Gregorian reckoning (owned here).
struct Reckoning {
  // Points either at the definition, which must then outlive this struct, or at the object in
  // `owned`. That object lives on the heap, so moving the struct leaves the pointer valid.
  const CalendarSystem* system = nullptr;
  std::unique_ptr<CalendarSystem> owned;
  int commonYear = 0;
};

// Both directions of the date field, text to day and day to text, go through this function. They
// thus use the same common year as long as the definition's current date stays the same.
Reckoning reckoningFor(const CalendarDefinition& definition, RuleChoice choice) {
  Reckoning r;
  const DayNumber current = definition.currentDayNumber();
  if (choice == RuleChoice::christianDate) {
    r.owned = createCalendarSystem('G');
    r.system = r.owned.get();
    // The definition's current date may lie outside the Gregorian range, so it is clamped before
    // being converted to a year.
    DayNumber dn = current;
    if (dn < r.system->minDayNumber()) dn = r.system->minDayNumber();
    if (dn > r.system->maxDayNumber()) dn = r.system->maxDayNumber();
    r.owned->setCurrentDayNumber(dn);
    r.commonYear = commonYearFrom(*r.system, r.system->fromDayNumber(dn).year);
  } else {
    r.system = &definition;
    r.commonYear = commonYearFrom(definition, definition.fromDayNumber(current).year);
  }
  return r;
}

// A plain comparison also works for characters above 127, such as umlauts, which may be negative
// as char and are not valid arguments for std::isdigit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The entries follow the order of RuleChoice, on which the button ids are based. The Christian
// date comes last, so leaving it out shifts no other button.
std::vector<std::pair<RuleChoice, std::string>> RuleKindDialog::choices() const {
  std::vector<std::pair<RuleChoice, std::string>> list = {
      {RuleChoice::advent, "Ad&vent"},   {RuleChoice::easter, "&Ostern"},
      {RuleChoice::date, "&Datum"},      {RuleChoice::weekday, "&Wochentag"},
      {RuleChoice::leapDay, "&Schaltjahr"}};
  if (!western) list.emplace_back(RuleChoice::christianDate, "&Chr. Datum");
  return list;
}

RuleChoice preselectedRuleChoice(const CalendarDefinition& definition, const HolidayRule& rule) {
  switch (rule.kind) {
    case 'A': return RuleChoice::advent;
    case 'O': return RuleChoice::easter;
    // The same letter means the own date in a Western definition and the Christian date in the
    // others, mirroring ownDateLetter.
    case 'D': return definition.isWestern() ? RuleChoice::date : RuleChoice::christianDate;
    case 'W': return RuleChoice::weekday;
    case 'S': return RuleChoice::leapDay;
    default: break;
  }
  // A non-Western definition's own letter selects its fixed date; a letter matching nothing falls
  // back to Advent.
  if (!definition.isWestern() && rule.kind == definition.typeLetter()) return RuleChoice::date;
  return RuleChoice::advent;
}

std::string ruleDialogCaption(RuleChoice choice, bool hebrew) {
  switch (choice) {
    case RuleChoice::advent: return "Abh\xE4ngig vom 1. Advent";
    case RuleChoice::easter: return "Feiertag abg. v. Ostersonntag";
    case RuleChoice::date: return "Feiertag an festem Datum";
    case RuleChoice::weekday: return "Feiertag an festem Wochentag ab Datum";
    case RuleChoice::leapDay:
      return hebrew ? "Anzeige in Schaltjahren im Schaltmonat" : "Anzeige in Schaltjahren am Schalttag";
    case RuleChoice::christianDate: return "Feiertag an festem Datum d. chr. Kal.";
  }
  return "";
}

std::string HolidayRuleDialog::fieldLabel() const {
  switch (choice) {
    case RuleChoice::advent:
    case RuleChoice::easter: return "A&bstand (Tage):";
    case RuleChoice::date: return "&Datum (TT.MM)";
    case RuleChoice::weekday: return "&Datum (TT.MM):";
    // Outside the Hebrew calendar the leap day rule has no field of its own, hence no label.
    case RuleChoice::leapDay: return hebrew ? "&Tag:" : "";
    case RuleChoice::christianDate: return "&Datum (tt.mm.)";
  }
  return "";
}

// Normalizes the text before reading it: "24/12." becomes "24.12", then the common year is
// appended, as in "24.12.2025". In the Gregorian reckoning this gives 334 + 24 = 358.
int readDayOfYearField(const CalendarDefinition& definition, RuleChoice choice, const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && !isDigit(text[i]) && text[i] != '-') ++i;
  std::string cleaned;
  if (i < text.size() && text[i] == '-') cleaned += text[i++];
  while (i < text.size() && isDigit(text[i])) cleaned += text[i++];
  if (cleaned.empty() || i >= text.size()) return 0;  // the day needs a separator after it
  cleaned += '.';
  // Whatever character follows the day counts as the separator and is replaced by the dot added
  // above; further characters before the month are skipped.
  ++i;
  while (i < text.size() && !isDigit(text[i]) && text[i] != '-') ++i;
  std::string month = text.substr(i);
  while (!month.empty() && !isDigit(month.back())) month.pop_back();
  // Trailing non-digits were cut off so that the year can follow after exactly one dot; nothing
  // left means no month was typed.
  if (month.empty()) return 0;
  cleaned += month;

  const Reckoning r = reckoningFor(definition, choice);
  const std::optional<CalendarDate> date =
      readDate(cleaned + "." + std::to_string(r.commonYear), *r.system);
  if (!date) return 0;
  // Counted in a common year, 1 March is day 60 in the Gregorian reckoning, whichever year is
  // current.
  return r.system->dayOfYear(date->day, date->month, date->year);
}

std::string dayOfYearFieldText(const CalendarDefinition& definition, RuleChoice choice, int dayOfYear) {
  const Reckoning r = reckoningFor(definition, choice);
  // A value that is no day of the common year, such as 0 or 366 in the Gregorian reckoning, cannot
  // be converted and shows the default date.
  if (dayOfYear < 1 || dayOfYear > r.system->daysInYear(r.commonYear)) return "1.1.";
  const CalendarDate date = r.system->fromDayOfYear(dayOfYear, r.commonYear);
  return std::to_string(date.day) + "." + std::to_string(date.month) + ".";
}

HolidayRuleDialog makeRuleDialog(const CalendarDefinition& definition, const Holiday& holiday,
                                 RuleChoice choice) {
  const HolidayRule& rule = holiday.rule;
  HolidayRuleDialog d;
  d.choice = choice;
  d.hebrew = definition.typeLetter() == 'H';
  d.caption = ruleDialogCaption(choice, d.hebrew);
  d.name = holiday.name;
  d.firstYear = std::to_string(rule.firstYear);
  d.lastYear = std::to_string(rule.lastYear);
  d.dayOff = rule.dayOff != 0;
  // The stored value is a distance for Advent and Easter but a day of the year for dates. It is
  // therefore preset only when the chosen kind matches the stored one; otherwise the field gets
  // its default.
  const bool sameKind = (choice == RuleChoice::advent && rule.kind == 'A') ||
                        (choice == RuleChoice::easter && rule.kind == 'O');
  d.distance = sameKind ? std::to_string(rule.value) : "0";
  // 0 stands for a kind without a date field, so the test below then yields the default text.
  char dateLetter = 0;
  if (choice == RuleChoice::date) dateLetter = ownDateLetter(definition);
  if (choice == RuleChoice::weekday) dateLetter = 'W';
  if (choice == RuleChoice::christianDate) dateLetter = 'D';
  d.date = dateLetter != 0 && rule.kind == dateLetter ? dayOfYearFieldText(definition, choice, rule.value)
                                                      : "1.1.";
  d.weekdayNames = definition.weekdayNames();
  // A stored weekday beyond the name list falls back to the first entry, so the preselection never
  // points past a non-empty list.
  d.weekday = rule.kind == 'W' && rule.weekday < d.weekdayNames.size() ? rule.weekday : 0;
  d.leapDay = rule.kind == 'S' && rule.value >= 1 ? std::to_string(rule.value) : "1";
  return d;
}

bool readRuleDialog(const CalendarDefinition& definition, const HolidayRuleDialog& dialog,
                    HolidayRule& rule, bool* dateInvalid) {
  if (dateInvalid) *dateInvalid = false;
  const std::optional<int> first = wholeNumber(dialog.firstYear);
  const std::optional<int> last = wholeNumber(dialog.lastYear);
  // The lengths count blanks too; 6 characters are just enough for "-32768".
  if (!first || !last || dialog.firstYear.size() > 6 || dialog.lastYear.size() > 6) return false;
  // Built on a copy of the old rule, so fields the chosen kind does not set keep their values and
  // every early return leaves `rule` untouched.
  HolidayRule result = rule;
  result.firstYear = static_cast<std::int16_t>(*first);
  result.lastYear = static_cast<std::int16_t>(*last);
  result.dayOff = dialog.dayOff ? 1 : 0;
  switch (dialog.choice) {
    case RuleChoice::advent:
    case RuleChoice::easter: {
      const std::optional<int> distance = wholeNumber(dialog.distance);
      if (!distance || dialog.distance.size() > 5) return false;
      result.kind = dialog.choice == RuleChoice::advent ? 'A' : 'O';
      result.value = static_cast<std::int16_t>(*distance);
      break;
    }
    case RuleChoice::date:
    case RuleChoice::weekday:
    case RuleChoice::christianDate: {
      const int doy = readDayOfYearField(definition, dialog.choice, dialog.date);
      // Days of the year start at 1, so 0 is free to mean an unreadable date. Only this failure
      // sets the flag.
      if (doy == 0) {
        if (dateInvalid) *dateInvalid = true;
        return false;
      }
      result.value = static_cast<std::int16_t>(doy);
      if (dialog.choice == RuleChoice::date) result.kind = ownDateLetter(definition);
      if (dialog.choice == RuleChoice::christianDate) result.kind = 'D';
      if (dialog.choice == RuleChoice::weekday) {
        // Checked against the definition's week length before the value is narrowed to a byte.
        if (dialog.weekday < 0 || dialog.weekday >= definition.weekdaysPerWeek()) return false;
        result.kind = 'W';
        result.weekday = static_cast<std::uint8_t>(dialog.weekday);
      }
      break;
    }
    case RuleChoice::leapDay: {
      result.kind = 'S';
      // Only the Hebrew dialog has a day field; for other calendars the rule keeps its previous
      // value.
      if (dialog.hebrew) {
        const std::optional<int> day = wholeNumber(dialog.leapDay);
        if (!day || *day < 1 || *day > 30) return false;
        result.value = static_cast<std::int16_t>(*day);
      }
      break;
    }
  }
  rule = result;
  return true;
}

bool editHolidayRule(Ui& ui, const CalendarDefinition& definition, Holiday& holiday) {
  RuleKindDialog kind;
  kind.western = definition.isWestern();
  kind.choice = preselectedRuleChoice(definition, holiday.rule);
  if (ui.showDialog(kind) != kDialogOk) return false;
  // choices() does not offer the Christian date to a Western definition; should the dialog still
  // return it, the rule is left alone.
  if (kind.choice == RuleChoice::christianDate && kind.western) return false;
  // Built once outside the loop, so after a rejected entry the user finds the typed texts again.
  HolidayRuleDialog dialog = makeRuleDialog(definition, holiday, kind.choice);
  for (;;) {
    if (ui.showDialog(dialog) != kDialogOk) return false;
    bool dateInvalid = false;
    // Writes into the holiday only when every field reads; the name shown in the dialog is not
    // taken back.
    if (readRuleDialog(definition, dialog, holiday.rule, &dateInvalid)) return true;
    ui.beep();
    if (dateInvalid) showDateInvalid(ui);
  }
}

}  // namespace q4
