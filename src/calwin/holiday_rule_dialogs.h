// Editing one holiday rule: the kind dialog ("Abhängig von ..." for the Western systems,
// "Abhängigkeit" with the extra "&Chr. Datum" for the others) and the six rule dialogs
// (Advent, Easter, fixed date, weekday from a date, leap day, Christian date), each a struct
// of its control texts with a check. Dates are typed as 'TT.MM' and stored as their day of the
// year in a common year of the relevant reckoning, so that a leap day never moves them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "platform/ui.h"

namespace q4 {

enum class RuleChoice { advent = 0, easter, date, weekday, leapDay, christianDate };

constexpr int kRuleKindDialogId = 1160;
constexpr int kRuleDialogIdBase = 1161;  // + the RuleChoice
constexpr int kRuleKindFirstButton = 101;  // "Ad&vent"; 102..106 follow in RuleChoice order

inline constexpr const char* kRuleKindWesternTitle = "Abh\xE4ngig von ...";
inline constexpr const char* kRuleKindOtherTitle = "Abh\xE4ngigkeit";

// The radio buttons of the kind dialog; `christianDate` only when not western.
struct RuleKindDialog : DialogData {
  int dialogId() const override { return kRuleKindDialogId; }
  bool western = true;
  RuleChoice choice = RuleChoice::advent;
  std::string title() const { return western ? kRuleKindWesternTitle : kRuleKindOtherTitle; }
  std::vector<std::pair<RuleChoice, std::string>> choices() const;
};

// The preselected button for a rule of a definition.
RuleChoice preselectedRuleChoice(const CalendarDefinition& definition, const HolidayRule& rule);

// A rule dialog: the holiday's name (111), "&1. Jahr:" (101), "&Letztes Jahr:" (102),
// "Akti&v" (105) and the own field of the kind (104: distance or date; 112: the weekday list
// or, for the Hebrew leap month, the day).
struct HolidayRuleDialog : DialogData {
  int dialogId() const override { return kRuleDialogIdBase + static_cast<int>(choice); }
  RuleChoice choice = RuleChoice::advent;
  bool hebrew = false;
  std::string caption;
  std::string name;
  std::string firstYear;  // at most 6 characters
  std::string lastYear;   // at most 6 characters
  bool dayOff = false;
  std::string distance;   // Advent and Easter, 5 characters
  std::string date;       // the date kinds, 7 characters
  std::vector<std::string> weekdayNames;
  int weekday = 0;        // the weekday kind: position in weekdayNames
  std::string leapDay;    // Hebrew leap month: the day

  // The label of the own field (104 or 112), empty when there is none.
  std::string fieldLabel() const;
  bool hasDistance() const { return choice == RuleChoice::advent || choice == RuleChoice::easter; }
  bool hasDate() const {
    return choice == RuleChoice::date || choice == RuleChoice::weekday ||
           choice == RuleChoice::christianDate;
  }
};

std::string ruleDialogCaption(RuleChoice choice, bool hebrew);

// The dialog's fields preset from a holiday of a definition.
HolidayRuleDialog makeRuleDialog(const CalendarDefinition& definition, const Holiday& holiday,
                                 RuleChoice choice);

// Reads the dialog into `rule`; false (the rule untouched) when a number is not a whole
// number in range or a date does not read. `dateInvalid` tells the second case apart.
bool readRuleDialog(const CalendarDefinition& definition, const HolidayRuleDialog& dialog,
                    HolidayRule& rule, bool* dateInvalid = nullptr);

// The 'TT.MM' field: cleaned up, completed with the common year of the reckoning and read
// there; its day of the year, or 0 when it is no date. The definition is not changed.
int readDayOfYearField(const CalendarDefinition& definition, RuleChoice choice, const std::string& text);
// A stored day of the year back as 'TT.MM.' ('1.1.' when it is none in that year).
std::string dayOfYearFieldText(const CalendarDefinition& definition, RuleChoice choice, int dayOfYear);

// "&Lage": the kind dialog, then the rule dialog of the chosen kind, shown again (after a
// beep, and "Datum ungültig!" for a bad date) until its values read. True when the rule was
// set; "&Abbruch" in either dialog leaves it as it was.
bool editHolidayRule(Ui& ui, const CalendarDefinition& definition, Holiday& holiday);

}  // namespace q4
