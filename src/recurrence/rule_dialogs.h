// The dialogs of the "&Wiedervorlage" menu as structs of their control values, and their checks.
// One dialog per rule family: 140 every n days / working days, 136 monthly on a day / working
// day, 138 monthly by week, 139 monthly by weekday, 135 yearly, 141 weekly, 133 date and
// weekday, 134 from a holiday. Edits are kept as typed text so that a refused input comes back
// to the person unchanged.
#pragma once

#include <string>
#include <vector>

#include "calendar/dates.h"
#include "platform/ui.h"

namespace q4 {

// Buttons of the rule dialogs besides O&k and &Abbruch.
constexpr int kDialogNoRule = 3;        // "K&eine Wiedervorlage"
constexpr int kDialogChangeDate = 109;  // "&Datum ändern" of dialog 135

// What every rule dialog shows: the count, "unbegrenzt" and the holiday handling radio buttons
// ("Anzeigen" 0, "Werktag davor" -1, "Werktag danach" 1).
struct RuleDialogData : DialogData {
  std::string count;
  bool unlimited = false;
  int holidayHandling = 0;
  // The rule kind the dialog builds with its present values.
  virtual int ruleKind() const = 0;
};

// A combo box: the names listed and the index chosen (-1: none).
struct NameChoice {
  std::vector<std::string> names;
  int selected = -1;
};

struct DailyRuleDialog final : RuleDialogData {  // kinds 1 and 2
  bool workingDays = false;  // radio "&Werktage" instead of "&Tage"
  std::string interval;
  int dialogId() const override { return 140; }
  int ruleKind() const override { return workingDays ? 2 : 1; }
};

struct MonthlyDateRuleDialog final : RuleDialogData {  // kinds 3 and 4
  bool workingDay = false;  // radio "&Werktag" instead of "&Tag"
  std::string interval;
  std::string day;
  int dialogId() const override { return 136; }
  int ruleKind() const override { return workingDay ? 4 : 3; }
};

struct MonthlyWeekRuleDialog final : RuleDialogData {  // kind 5
  std::string interval;
  std::string week;
  NameChoice weekday;
  int dialogId() const override { return 138; }
  int ruleKind() const override { return 5; }
};

struct MonthlyWeekdayRuleDialog final : RuleDialogData {  // kind 6
  std::string interval;
  std::string number;
  NameChoice weekday;
  int dialogId() const override { return 139; }
  int ruleKind() const override { return 6; }
};

struct YearlyRuleDialog final : RuleDialogData {  // kind 7
  std::string interval;
  DayNumber date = 0;      // only its day and month count
  std::string dateLabel;   // label 110: the date's day and month
  int dialogId() const override { return 135; }
  int ruleKind() const override { return 7; }
};

struct WeeklyRuleDialog final : RuleDialogData {  // kind 8
  std::string interval;
  NameChoice weekday;
  int dialogId() const override { return 141; }
  int ruleKind() const override { return 8; }
};

struct DateWeekdayRuleDialog final : RuleDialogData {  // kind 9
  std::string day;
  NameChoice weekday;
  int dialogId() const override { return 133; }
  int ruleKind() const override { return 9; }
};

struct HolidayShiftRuleDialog final : RuleDialogData {  // kind 10
  std::string shift;
  NameChoice holiday;
  int dialogId() const override { return 134; }
  int ruleKind() const override { return 10; }
};

// The outcome of checking a dialog: passed, or refused with the message to show (an empty
// message: refused without one, the dialog simply opens again).
struct RuleDialogCheck {
  bool passed = true;
  std::string message;
};

// Checks the edits in their fixed order: the count (unless unlimited), the interval, the day or
// week, the shift. A text that is not a whole number counts as out of range.
RuleDialogCheck checkRuleDialog(const RuleDialogData& dialog);

}  // namespace q4
