// The frame's command 170 "&Liste drucken": the active appointment window's selected lines (or
// its focused line) on the printer of the run's set-up. The window's menu state enables the command.
#include <QObject>

#include "print/list_printing.h"
#include "qt/appointment_window_view.h"
#include "print/printer_settings.h"
#include "qt/main_frame.h"
#include "qt/print_desk.h"
#include "qt/qt_print_device.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {

namespace {

const FrameSetupRegistration registration([](MainFrame& frame) {
  MainWindowModel& model = frame.model();
  model.setHandler(cmd::printList, [&frame] {
    AppointmentDesk* desk = appointmentDeskOf(frame);
    AppointmentWindowView* view = desk ? desk->activeView() : nullptr;
    PrinterSettings* settings = printerSettingsOf(frame);
    if (view) printWindowList(view->model(), qtPrintDeviceFactory(&frame, settings ? &settings->setup : nullptr));
  });
  QObject::connect(&frame, &QObject::destroyed, [&model] { model.setHandler(cmd::printList, {}); });
});

}  // namespace

}  // namespace q4
