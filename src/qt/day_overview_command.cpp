// The frame's command 135 "&Tagesübersicht...": the day-overview dialog over the run's
// settings (kept by the print set-up of the frame) on the main calendar of the frame's
// calendar list, with the date picker of the calendar windows and the appointments read
// through the frame's appointment store. The command's enabling follows the calendar
// commands (it needs a main calendar).
#include <QObject>

#include "appointments/appointment_store.h"
#include "calwin/date_dialogs.h"
#include "platform/posix_file_system.h"
#include "print/day_overview_dialogs.h"
#include "print/printer_settings.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/main_frame.h"
#include "qt/print_desk.h"
#include "qt/qt_print_device.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {

namespace {

void runDayOverview(MainFrame& frame) {
  CalendarDesk* calendars = calendarDeskOf(frame);
  PrinterSettings* settings = printerSettingsOf(frame);
  if (!calendars || !settings) return;
  Ui& ui = frame.model().ui();
  // The appointments come through the frame's appointment store, so that a file open in a
  // window is shared, not opened a second time beside it. A frame without appointment windows
  // gets a store for this run alone.
  AppointmentDesk* appointments = appointmentDeskOf(frame);
  PosixFileSystem fs;
  std::unique_ptr<Storage> storage;
  EventBus events;
  std::unique_ptr<AppointmentStore> ownStore;
  if (!appointments) {
    storage = initStorage(fs, &ui);
    ownStore = std::make_unique<AppointmentStore>(fs, ui, *storage, events);
    ownStore->access = AccessMode::read;
    ownStore->safetyCopies = false;
  }
  SystemClock clock;
  DayOverviewServices services{calendars->calendars(), clock,
                               appointments ? &appointments->store() : ownStore.get(), {}};
  services.pickDate = [calendars](const std::string& caption) -> std::optional<DayNumber> {
    const DayNumber picked = pickDate(calendars->calendars(), calendars->windows(), caption);
    if (picked == 0) return std::nullopt;
    return picked;
  };
  runDayOverviewCommand(ui, services, settings->day, qtPrintDeviceFactory(&frame, &settings->setup));
}

const FrameSetupRegistration registration([](MainFrame& frame) {
  MainWindowModel& model = frame.model();
  model.setHandler(cmd::printDayOverview, [&frame] { runDayOverview(frame); });
  QObject::connect(&frame, &QObject::destroyed, [&model] { model.setHandler(cmd::printDayOverview, {}); });
});

}  // namespace

}  // namespace q4
