// The two small dialogs the rest of the program asks dates with: `pickDate` (the dialog
// "Datum eingeben:" with the month grid and navigation of the main calendar) and
// `pickPeriod` (the dialog "Zeitraum angeben" with a start and an end date, each picked with
// pickDate). Moves inside the picker are broadcast like any other, and undone afterwards.
#pragma once

#include <string>

#include "calendar/calendar_list.h"
#include "calwin/calendar_window.h"

namespace q4 {

constexpr int kPickDateDialogId = 1300;
constexpr int kPickPeriodDialogId = 1301;
constexpr int kPickerGridId = 201;
constexpr int kPickerConfirmCommand = 310;  // a double click in the picker's grid
constexpr int kPeriodStartButton = 101;
constexpr int kPeriodEndButton = 103;

inline constexpr const char* kPickDateTitle = "Datum eingeben:";
inline constexpr const char* kPickPeriodTitle = "Zeitraum angeben";
inline constexpr const char* kStartDateCaption = "Startdatum eingeben";
inline constexpr const char* kEndDateCaption = "Enddatum eingeben";

// The picker: the main calendar's grid and navigation. The view draws `grid`, sends keys,
// clicks and buttons here, and closes with kDialogOk (also on a double click in a day),
// or kDialogCancel.
struct PickDateDialog : DialogData {
  PickDateDialog(CalendarWindowList& windows, CalendarDefinition& calendar, std::string caption);
  int dialogId() const override { return kPickDateDialogId; }

  std::string caption;
  CalendarDefinition& calendar;
  CalendarNavigator navigator;
  MonthGrid grid;

  // A navigation button; "Dat&um ändern" asks for a date as in the calendar windows.
  void press(NavButton button);
  KeyResult key(GridKey key, bool ctrl);
  bool click(int x, int y, int columnWidth, int rowHeight, int titleBand = kGridTitleBand);

 private:
  CalendarWindowList& windows_;
};

// The period: the standard texts of both dates are shown (ids 102 and 104); the buttons
// "&Startdatum" (101) and "&Enddatum" (103) close the dialog with their id so that the model
// picks the date and shows it again.
struct PickPeriodDialog : DialogData {
  int dialogId() const override { return kPickPeriodDialogId; }
  DayNumber start = 0;
  DayNumber end = 0;
  std::string startText;
  std::string endText;
};

// The main calendar's current date after "O&k", else 0 (also 0 with no calendar loaded).
// The main calendar's date is put back (and broadcast) when the picker moved it.
DayNumber pickDate(CalendarList& calendars, CalendarWindowList& windows, const std::string& caption);

// True on "O&k", with `start` and `end` as picked; false on "&Abbrechen".
bool pickPeriod(CalendarList& calendars, CalendarWindowList& windows, DayNumber& start, DayNumber& end);

}  // namespace q4
