// The dialogs of the calendar list; see calendar_dialogs.h.
#include "calendar/calendar_dialogs.h"

#include "calendar/calendar_definition_file.h"

namespace q4 {

// Runs the calendar list's dialogs and turns their answers into definitions or a type letter.
// Lists too short to offer a choice are settled before a dialog opens. Indexes stay usable because
// the dialog's names come from the same list, and runCheckedDialog lets only checked values
// through with O&k.
CalendarDefinition* chooseCalendar(Ui& ui, const CalendarList& list) {
  if (list.empty()) return nullptr;
  if (list.count() == 1) return &list.at(0);
  ChooseCalendarDialog dialog;
  dialog.fileNames = list.fileNames();
  if (runCheckedDialog(ui, dialog) != kDialogOk) return nullptr;
  return &list.at(dialog.selected);
}

bool chooseMainAndSecondary(Ui& ui, CalendarList& list) {
  if (list.empty()) {
    showError(ui, kNothingLoadedText);
    return false;
  }
  if (list.count() == 1) {
    MessageBoxSpec request;
    request.text = kOnlyOneLoadedText;
    request.icon = MessageIcon::information;
    ui.messageBox(request);
    return false;
  }
  MainAndSecondaryDialog dialog;
  dialog.fileNames = list.fileNames();
  // A negative index would fail the dialog's check, so the first entry is preset instead; for the
  // secondary calendar -1 is a valid choice.
  dialog.mainIndex = std::max(0, list.indexOf(list.mainCalendar()));
  dialog.secondaryIndex = list.indexOf(list.secondaryCalendar());
  if (runCheckedDialog(ui, dialog) != kDialogOk) return false;
  list.setMainAndSecondary(&list.at(dialog.mainIndex),
                           dialog.secondaryIndex < 0 ? nullptr : &list.at(dialog.secondaryIndex));
  return true;
}

std::optional<char> chooseCalendarType(Ui& ui) {
  CalendarTypeDialog dialog;
  if (runCheckedDialog(ui, dialog) != kDialogOk) return std::nullopt;
  return dialog.typeLetter();
}

}  // namespace q4
