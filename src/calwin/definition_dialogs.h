// The dialogs that edit a loaded calendar definition: its weekday names, its month names, its
// weekend and its holidays. Each works on a copy; only "O&k" with an actual change writes the
// copy back, sets the definition's modified flag and tells the calendar windows.
//
// The list dialogs close with their own button ids ("Än&dern", "&Neu", "&Entfernen",
// "&Lage"; a double click is "Än&dern") and the model answers the button and shows the dialog
// again, so that the whole editing runs with a scripted Ui.
#pragma once

#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "calwin/calendar_window.h"
#include "platform/ui.h"

namespace q4 {

constexpr int kWeekdayNamesDialogId = 1126;
constexpr int kMonthNamesDialogId = 1127;
constexpr int kWeekendDialogId = 1128;
constexpr int kHolidaysDialogId = 1129;

constexpr int kChangeButton = 102;   // "Än&dern"
constexpr int kNewButton = 103;      // "&Neu"
constexpr int kRemoveButton = 104;   // "&Entfernen"
constexpr int kRuleButton = 105;     // "&Lage"

// "Wochentage editieren" / "Monate editieren": the list box 101 of name copies.
struct NameListDialog : DialogData {
  explicit NameListDialog(bool months) : months(months) {}
  int dialogId() const override { return months ? kMonthNamesDialogId : kWeekdayNamesDialogId; }
  bool months;
  std::vector<std::string> names;
  int selected = -1;
  std::string title() const { return months ? "Monate editieren" : "Wochentage editieren"; }
  std::string inputCaption() const { return months ? "Monate \xE4ndern" : "Wochentage \xE4ndern"; }
  int helpContext() const { return months ? 127 : 126; }
};

// "Wochenende festlegen": two drop-down lists of the weekday names with their check boxes.
struct WeekendDialog : DialogData {
  int dialogId() const override { return kWeekendDialogId; }
  std::vector<std::string> weekdayNames;
  int firstDay = 0;
  bool firstEnabled = false;
  int secondDay = 0;
  bool secondEnabled = false;
  static constexpr int kHelpContext = 128;
  bool check() const {
    const int n = static_cast<int>(weekdayNames.size());
    return firstDay >= 0 && firstDay < n && secondDay >= 0 && secondDay < n;
  }
};

// "Feiertage editieren": the deep copy of the holiday list and the selection.
struct HolidayListDialog : DialogData {
  int dialogId() const override { return kHolidaysDialogId; }
  std::vector<Holiday> holidays;
  int selected = -1;
  static constexpr int kHelpContext = 60;
};

inline constexpr const char* kHolidayInputCaption = "Feiertage \xE4ndern";
inline constexpr const char* kNamePrompt = "Name:";

// The four commands of "Ände&rn" on a chosen definition. True when the definition changed.
bool editWeekdayNames(Ui& ui, CalendarDefinition& definition, CalendarWindowList& windows);
bool editMonthNames(Ui& ui, CalendarDefinition& definition, CalendarWindowList& windows);
bool editWeekend(Ui& ui, CalendarDefinition& definition, CalendarWindowList& windows);
bool editHolidays(Ui& ui, CalendarDefinition& definition, CalendarWindowList& windows);

}  // namespace q4
