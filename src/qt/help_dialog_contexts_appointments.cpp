// The help contexts of the appointment dialogs; see dialogHelpContext().
#include "appointments/exchange.h"
#include "appointments/password.h"
#include "appointments/placement_dialogs.h"
#include "appwin/appointment_editing.h"
#include "appwin/appointment_window.h"
#include "appwin/loading.h"
#include "qt/help_desk.h"
#include "recurrence/planning.h"
#include "recurrence/rule_dialogs.h"
#include "shell/menu_table.h"
#include "sync/sync_command.h"

namespace q4 {

int appointmentDialogHelpContext(int dialogId) {
  switch (dialogId) {
    case AppointmentDialog::kId: return cmd::entryEdit;
    case TimeGridDialog::kId: return cmd::entryTimeGrid;
    case TextSearchDialog::kId: return cmd::entrySearchText;
    case FileStatusDialog::kId: return cmd::entryStatus;
    case PasswordDialog::kId: return cmd::filePassword;
    case ExportFormatDialog::kId: return cmd::fileExport;
    case SyncDialog::kId: return cmd::fileSync;
    case PreviewDialog::kId: return cmd::rulePreview;
    // The questions of a placement are explained with the time grid.
    case GridMismatchDialog::kId:
    case NoFreeTimeDialog::kId:
    case NoMoveAllowedDialog::kId:
    case ConfirmMoveDialog::kId:
    case CollisionDialog::kId:
    case OverlapDialog::kId: return cmd::entryTimeGrid;
    // The rule dialogs tell the menu command that opens them.
    case 140: return cmd::ruleDaily;
    case 136: return cmd::ruleMonthlyDate;
    case 139: return cmd::ruleMonthlyWeekday;
    case 138: return cmd::ruleMonthlyWeek;
    case 135: return cmd::ruleYearly;
    case 141: return cmd::ruleWeekly;
    case 133: return cmd::ruleDateWeekday;
    case 134: return cmd::ruleHoliday;
    default: return 0;
  }
}

}  // namespace q4
