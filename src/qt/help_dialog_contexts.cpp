// The help contexts of the dialogs: most show the topic of the command that opens them. The
// appointment side lives in help_dialog_contexts_appointments.cpp, whose headers do not mix
// with these.
#include "calendar/calendar_dialogs.h"
#include "calwin/date_dialogs.h"
#include "calwin/definition_dialogs.h"
#include "calwin/holiday_rule_dialogs.h"
#include "notes/note_editor.h"
#include "notes/note_files.h"
#include "notes/note_search.h"
#include "print/day_overview_dialogs.h"
#include "print/year_overview_dialogs.h"
#include "qt/help_desk.h"
#include "qt/occupancy_view.h"
#include "shell/config_dialog.h"
#include "shell/menu_table.h"

namespace q4 {

int dialogHelpContext(int dialogId) {
  struct Entry {
    int dialogId;
    int context;
  };
  static const Entry table[] = {
      {kConfigDialogId, kConfigHelpContext},
      {YearOverviewDialog::kId, YearOverviewDialog::kHelpContext},
      {YearStylesDialog::kId, YearOverviewDialog::kHelpContext},
      {DayOverviewDialog::kId, DayOverviewDialog::kHelpContext},
      {HeaderDialog::kId, DayOverviewDialog::kHelpContext},
      {HeaderStylesDialog::kId, DayOverviewDialog::kHelpContext},
      {CalendarInfoDialog::kId, DayOverviewDialog::kHelpContext},
      {InfoStylesDialog::kId, DayOverviewDialog::kHelpContext},
      {kWeekdayNamesDialogId, cmd::calendarWeekdays},
      {kMonthNamesDialogId, cmd::calendarMonths},
      {kWeekendDialogId, WeekendDialog::kHelpContext},
      {kHolidaysDialogId, HolidayListDialog::kHelpContext},
      {kRuleKindDialogId, HolidayListDialog::kHelpContext},
      {kChooseCalendarDialogId, cmd::calendarShow},
      {kMainAndSecondaryDialogId, cmd::calendarChoose},
      {kCalendarTypeDialogId, cmd::calendarNew},
      {kPickDateDialogId, cmd::loadDate},
      {kPickPeriodDialogId, cmd::loadPeriod},
      {OccupancyMonthDialog::kId, cmd::entryOverview},
      // The note dialogs' own numbers are those of other commands; they all show the notes.
      {NoteDialog::kId, cmd::noteEdit},
      {NotesHintDialog::kId, cmd::noteEdit},
      {FindDialog::kId, cmd::noteEdit},
      {ReplaceDialog::kId, cmd::noteEdit},
  };
  for (const Entry& e : table)
    if (e.dialogId == dialogId) return e.context;
  // The holiday rule dialogs belong to the holiday list.
  if (dialogId >= kRuleDialogIdBase && dialogId < kRuleDialogIdBase + 6) return HolidayListDialog::kHelpContext;
  return appointmentDialogHelpContext(dialogId);
}

}  // namespace q4
