// The definition dialogs; see definition_dialogs.h.
#include "calwin/definition_dialogs.h"

#include "calwin/holiday_rule_dialogs.h"

namespace q4 {

namespace {

bool selectionValid(int selected, std::size_t size) {
  // The size is cast to int because comparing -1, the value for no selection, with an unsigned
  // size would turn it into a huge number.
  return selected >= 0 && selected < static_cast<int>(size);
}

// The input line for one name; false when cancelled.
bool askName(Ui& ui, const std::string& caption, std::string& name) {
  InputLineSpec request;
  request.caption = caption;
  request.prompt = kNamePrompt;
  request.maxLength = 255;
  // Input goes into a copy, so a cancelled input line leaves the name as it was. The result is cut
  // to 255 characters even if the Ui returns more.
  std::string value = name;
  if (!ui.inputLine(request, value)) return false;
  name = value.substr(0, 255);
  return true;
}

// Shared by the weekday and month commands; `months` selects the dialog's texts and which list is
// read and written. The change button edits one name in the dialog's copy and shows the dialog
// again, and only OK leaves the loop towards the definition.
bool editNames(Ui& ui, CalendarDefinition& definition, CalendarWindowList& windows, bool months) {
  NameListDialog dialog(months);
  const std::vector<std::string> original = months ? definition.monthNames() : definition.weekdayNames();
  dialog.names = original;
  for (;;) {
    const int button = ui.showDialog(dialog);
    if (button == kChangeButton) {
      if (!selectionValid(dialog.selected, dialog.names.size())) {
        ui.beep();
        continue;
      }
      // The result can be ignored: a cancelled input leaves the entry unchanged, and the
      // comparison after the loop decides whether anything was edited.
      askName(ui, dialog.inputCaption(), dialog.names[static_cast<std::size_t>(dialog.selected)]);
      continue;
    }
    if (button != kDialogOk) return false;
    break;
  }
  // Compares contents, so a name changed and then changed back counts as no edit: no modified flag
  // and no broadcast.
  if (dialog.names == original) return false;
  if (months)
    definition.setMonthNames(dialog.names);
  else
    definition.setWeekdayNames(dialog.names);
  definition.setModified(true);
  windows.broadcastDate(definition.currentDayNumber());
  return true;
}

}  // namespace

bool editWeekdayNames(Ui& ui, CalendarDefinition& definition, CalendarWindowList& windows) {
  return editNames(ui, definition, windows, false);
}

bool editMonthNames(Ui& ui, CalendarDefinition& definition, CalendarWindowList& windows) {
  return editNames(ui, definition, windows, true);
}

bool editWeekend(Ui& ui, CalendarDefinition& definition, CalendarWindowList& windows) {
  WeekendDialog dialog;
  dialog.weekdayNames = definition.weekdayNames();
  dialog.firstDay = definition.firstWeekendDay();
  dialog.firstEnabled = definition.firstWeekendEnabled();
  dialog.secondDay = definition.secondWeekendDay();
  dialog.secondEnabled = definition.secondWeekendEnabled();
  // Snapshot taken after the presets, so the comparison below sees just what the user changed.
  const WeekendDialog before = dialog;
  for (;;) {
    if (ui.showDialog(dialog) != kDialogOk) return false;
    // Both days must be positions in the name list, even when their check box is off; with 7 names
    // that is 0 to 6. A failed check beeps and shows the dialog again with the entries kept.
    if (dialog.check()) break;
    ui.beep();
  }
  if (dialog.firstDay == before.firstDay && dialog.firstEnabled == before.firstEnabled &&
      dialog.secondDay == before.secondDay && dialog.secondEnabled == before.secondEnabled)
    return false;
  definition.setWeekend(dialog.firstDay, dialog.firstEnabled, dialog.secondDay, dialog.secondEnabled);
  definition.setModified(true);
  windows.broadcastDate(definition.currentDayNumber());
  return true;
}

bool editHolidays(Ui& ui, CalendarDefinition& definition, CalendarWindowList& windows) {
  HolidayListDialog dialog;
  dialog.holidays = definition.holidays();
  // Starts on the first holiday; an empty list has no selection, and then the four editing buttons
  // just beep.
  dialog.selected = dialog.holidays.empty() ? -1 : 0;
  for (;;) {
    const int button = ui.showDialog(dialog);
    const bool selected = selectionValid(dialog.selected, dialog.holidays.size());
    // With no selection this is a meaningless large index, so each branch tests `selected` before
    // using it.
    const std::size_t at = static_cast<std::size_t>(dialog.selected);
    if (button == kChangeButton) {
      if (!selected) {
        ui.beep();
        continue;
      }
      askName(ui, kHolidayInputCaption, dialog.holidays[at].name);
    } else if (button == kNewButton) {
      // A list only grows from an existing entry: the new one goes before the selection.
      if (!selected) {
        ui.beep();
        continue;
      }
      Holiday fresh;
      fresh.name = " ";
      // The new entry takes the selected position and the old one moves down. The unchanged index
      // therefore points at the new entry, ready for its name and rule to be set.
      dialog.holidays.insert(dialog.holidays.begin() + dialog.selected, fresh);
    } else if (button == kRemoveButton) {
      if (!selected) {
        ui.beep();
        continue;
      }
      dialog.holidays.erase(dialog.holidays.begin() + dialog.selected);
      // After removing the last entry the selection steps back: with 3 holidays and index 2 it
      // becomes 1. Removing the sole holiday gives -1, no selection.
      if (dialog.selected >= static_cast<int>(dialog.holidays.size()))
        dialog.selected = static_cast<int>(dialog.holidays.size()) - 1;
    } else if (button == kRuleButton) {
      if (!selected) {
        ui.beep();
        continue;
      }
      // The rule is changed in the dialog's copy, so cancelling the holiday list later also
      // discards it.
      editHolidayRule(ui, definition, dialog.holidays[at]);
    } else if (button == kDialogOk) {
      break;
    } else {
      return false;
    }
  }
  // Must come before the move below, which empties the dialog's list.
  if (dialog.holidays == definition.holidays()) return false;
  definition.setHolidays(std::move(dialog.holidays));
  definition.setModified(true);
  // The table is invalidated after the new list is set and before the windows are told, so that
  // nobody reacting to the broadcast works from holidays computed for the old list.
  definition.invalidateHolidayTable();
  windows.broadcastDefinitionChanged(definition);
  return true;
}

}  // namespace q4
