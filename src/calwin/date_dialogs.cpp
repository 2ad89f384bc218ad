// The date and period dialogs; see date_dialogs.h.
#include "calwin/date_dialogs.h"

#include "calwin/parse_date.h"

namespace q4 {

PickDateDialog::PickDateDialog(CalendarWindowList& windows, CalendarDefinition& calendar,
                               std::string caption)
    : caption(std::move(caption)),
      calendar(calendar),
      navigator(calendar, [&windows](DayNumber dn) { windows.broadcastDate(dn); }),
      grid(calendar),
      windows_(windows) {
  // Fills the grid before the dialog is first shown; every later move through press, key or click
  // ends with the same refresh.
  grid.refresh();
}

void PickDateDialog::press(NavButton button) {
  if (button == NavButton::changeDate) {
    // Only an accepted new date is broadcast here; the other buttons go through the navigator,
    // which holds the broadcast callback.
    if (askNewDate(windows_.ui(), calendar)) navigator.broadcastCurrent();
  } else {
    navigator.press(button);
  }
  grid.refresh();
}

KeyResult PickDateDialog::key(GridKey key, bool ctrl) {
  const KeyResult result = navigator.key(key, ctrl);
  grid.refresh();
  return result;
}

bool PickDateDialog::click(int x, int y, int columnWidth, int rowHeight, int titleBand) {
  const std::optional<int> day = grid.dayAt(x, y, columnWidth, rowHeight, titleBand);
  // A click that hits no day changes nothing, and false tells the caller so.
  if (!day) return false;
  navigator.selectDay(*day);
  grid.refresh();
  return true;
}

DayNumber pickDate(CalendarList& calendars, CalendarWindowList& windows, const std::string& caption) {
  CalendarDefinition* main = calendars.mainCalendar();
  if (!main) return 0;
  // The picker moves the main calendar itself, not a copy, so its date is noted here and put back
  // below whichever button closed the dialog.
  const DayNumber remembered = main->currentDayNumber();
  PickDateDialog dialog(windows, *main, caption);
  const int button = windows.ui().showDialog(dialog);
  const DayNumber picked = main->currentDayNumber();
  // The picked date is already held in a local, so restoring the calendar does not lose the
  // result. The second broadcast takes back those sent during navigation.
  if (picked != remembered) {
    main->setCurrentDayNumber(remembered);
    windows.broadcastDate(remembered);
  }
  return button == kDialogOk ? picked : 0;
}

bool pickPeriod(CalendarList& calendars, CalendarWindowList& windows, DayNumber& start, DayNumber& end) {
  PickPeriodDialog dialog;
  dialog.start = start;
  dialog.end = end;
  const CalendarDefinition* main = calendars.mainCalendar();
  // Without a main calendar the free formatDate supplies the texts.
  auto text = [main](DayNumber dn) { return main ? main->formatDate(dn) : formatDate(dn); };
  for (;;) {
    dialog.startText = text(dialog.start);
    dialog.endText = text(dialog.end);
    const int button = windows.ui().showDialog(dialog);
    if (button == kPeriodStartButton || button == kPeriodEndButton) {
      const bool isStart = button == kPeriodStartButton;
      const DayNumber picked =
          pickDate(calendars, windows, isStart ? kStartDateCaption : kEndDateCaption);
      // 0 means the picker was cancelled or no calendar is loaded; the earlier date then stays.
      if (picked != 0) (isStart ? dialog.start : dialog.end) = picked;
      continue;
    }
    if (button != kDialogOk) return false;
    // The caller's dates are written only here, so a cancelled dialog leaves both as they were.
    start = dialog.start;
    end = dialog.end;
    return true;
  }
}

}  // namespace q4
