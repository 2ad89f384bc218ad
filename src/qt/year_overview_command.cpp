// The printing commands of the frame: 133 "&Installation..." (the printer set-up of the run,
// used by every later job and stored with the settings files),
// 134 "&Jahresübersicht..." on the main calendar of the frame's calendar list, and 137/138
// saving and loading printer-settings files, with the loaded file's name shown in the menu
// item of 138. The settings live for the whole run in an object owned by the frame.
#include <QAction>
#include <QObject>

#include "platform/posix_file_system.h"
#include "print/printer_settings.h"
#include "print/year_overview_dialogs.h"
#include "qt/calendar_commands_view.h"
#include "qt/main_frame.h"
#include "qt/print_desk.h"
#include "qt/qt_print_device.h"
#include "qt/qt_text.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {

namespace {

class PrintDesk : public QObject {
 public:
  static constexpr const char* kObjectName = "printDesk";

  explicit PrintDesk(MainFrame& frame)
      : QObject(&frame), frame_(frame), commands_(fs_, frame.model().ui(), settings_) {
    setObjectName(kObjectName);
    commands_.menuText = [this] {
      QAction* action = frame_.action(cmd::printSettingsLoad);
      return action ? fromQt(action->text()) : std::string();
    };
    commands_.setMenuText = [this](const std::string& text) {
      if (QAction* action = frame_.action(cmd::printSettingsLoad)) action->setText(toQt(text));
    };
    MainWindowModel& model = frame.model();
    model.setHandler(cmd::printSetup, [this] {
      runPrinterSetupCommand(frame_.model().ui(), qtPrintDeviceFactory(&frame_, &settings_.setup));
    });
    model.setHandler(cmd::printYearOverview, [this] {
      CalendarDesk* calendars = calendarDeskOf(frame_);
      if (!calendars) return;
      runYearOverviewCommand(frame_.model().ui(), calendars->calendars(), settings_.year,
                             qtPrintDeviceFactory(&frame_, &settings_.setup));
    });
    model.setHandler(cmd::printSettingsSave, [this] { commands_.save(); });
    model.setHandler(cmd::printSettingsLoad, [this] { commands_.load(); });
    // The year overview follows the calendar commands' enabling (it needs a main calendar).
    for (int id : {cmd::printSetup, cmd::printSettingsSave, cmd::printSettingsLoad})
      model.setEnabled(id, true);
  }

  ~PrintDesk() override {
    MainWindowModel& model = frame_.model();
    for (int id : {cmd::printSetup, cmd::printYearOverview, cmd::printSettingsSave, cmd::printSettingsLoad})
      model.setHandler(id, {});
  }

  PrinterSettingsCommands& commands() { return commands_; }
  PrinterSettings& settings() { return settings_; }

 private:
  MainFrame& frame_;
  PosixFileSystem fs_;
  PrinterSettings settings_;
  PrinterSettingsCommands commands_;
};

const FrameSetupRegistration registration([](MainFrame& frame) { new PrintDesk(frame); });

}  // namespace

namespace {

PrintDesk* printDeskOf(MainFrame& frame) {
  return static_cast<PrintDesk*>(frame.findChild<QObject*>(PrintDesk::kObjectName, Qt::FindDirectChildrenOnly));
}

}  // namespace

PrinterSettingsCommands* printerSettingsCommandsOf(MainFrame& frame) {
  PrintDesk* desk = printDeskOf(frame);
  return desk ? &desk->commands() : nullptr;
}

PrinterSettings* printerSettingsOf(MainFrame& frame) {
  PrintDesk* desk = printDeskOf(frame);
  return desk ? &desk->settings() : nullptr;
}

}  // namespace q4
