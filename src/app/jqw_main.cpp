// JQW: the windowed program "Q4 für Windows". The start-up runs before the message loop, with
// the frame built but not yet shown, so that a start-up configuration that shows nothing ends
// the program without the window ever appearing.
#include <QApplication>
#include <QMetaObject>

#include "appwin/loading.h"
#include "calwin/calendar_window.h"
#include "icon/program_icon.h"
#include "platform/posix_file_system.h"
#include "platform/profile.h"
#include "print/printer_settings.h"
#include "program_options.h"
#include "qt/appointment_window_view.h"
#include "qt/calendar_commands_view.h"
#include "qt/desktop_view.h"
#include "qt/main_frame.h"
#include "qt/print_desk.h"
#include "qt/qt_single_instance.h"
#include "qt/second_start.h"
#include "qt/qt_text.h"
#include "qt/qt_translations.h"
#include "qt/qt_ui.h"
#include "shell/desktop_file.h"
#include "shell/instance_handover.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"
#include "shell/program_module.h"
#include "shell/startup.h"
#include "sync/sync_command.h"

namespace {

// Everything the start-up calls, in the frame built by its set-ups.
void wireStartup(q4::StartupServices& s, q4::MainFrame& frame) {
  using namespace q4;
  RunSettings& settings = s.settings;
  // A desktop that could not be read was reported and counts as none: the default calendar
  // follows. Calendars and files of a readable one that are gone were named and left out.
  s.restoreDesktop = [&frame, &s] {
    if (!restoreDesktop(frame, s.desktopFileName, s.settings)) return DesktopRestore::none;
    return frame.model().showState() == 2 ? DesktopRestore::restoredMaximized : DesktopRestore::restored;
  };
  // The frame is built with its title and menu before the start-up runs.
  s.createFreshFrame = [] {};
  s.loadDefaultCalendar = [&frame] { loadDefaultCalendar(frame); };
  s.setSaveDesktop = [&frame](bool on) { frame.model().setSaveDesktopFlag(on); };
  s.loadCalendar = [&frame](const FilePath& name) -> CalendarDefinition* {
    CalendarDesk* desk = calendarDeskOf(frame);
    return desk ? desk->commands().loadByName(name) : nullptr;
  };
  s.openCalendarWindow = [&frame](CalendarDefinition& definition) {
    if (CalendarDesk* desk = calendarDeskOf(frame)) desk->windows().open(definition, CalendarWindowKind::month);
  };
  s.loadWhole = [&frame](const FilePath& name) { openAppointmentFileWindow(frame, name); };
  s.showToday = [&frame, &settings](const FilePath& name, std::int16_t advanceDays) {
    AppointmentDesk* desk = appointmentDeskOf(frame);
    LoadingContext* loading = desk ? desk->loadingContext() : nullptr;
    if (!loading) return false;
    loading->autoTransfer = settings.autoTransfer;
    loading->askPast = settings.askPast;
    const bool shown = q4::showToday(*loading, name, advanceDays);
    loading->autoTransfer = false;
    return shown;
  };
  s.loadPrinterSettings = [&frame](const FilePath& name) {
    if (PrinterSettingsCommands* commands = printerSettingsCommandsOf(frame)) commands->loadByName(name);
  };
  s.postQuit = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
  s.showFrame = [&frame](bool maximized) {
    if (maximized)
      frame.showMaximized();
    else
      frame.show();
  };
}

// After the start-up the run settings stay in force for the menu's "&Heute...": its question
// about past appointments and its advance notice.
void keepRunSettings(q4::MainFrame& frame, const q4::RunSettings& settings) {
  using namespace q4;
  AppointmentDesk* desk = appointmentDeskOf(frame);
  if (!desk) return;
  if (LoadingContext* loading = desk->loadingContext()) {
    loading->askPast = settings.askPast;
    loading->autoTransfer = false;
  }
  frame.model().setHandler(cmd::loadToday, [desk, &settings] {
    if (LoadingContext* loading = desk->loadingContext()) showToday(*loading, FilePath(), settings.advanceDays);
  });
}

constexpr char kHelp[] =
    "Aufruf: JQW [DATEI]\n"
    "Der Terminkalender mit Fenstern. DATEI ist eine Termindatei (.TQ4), eine\n"
    "Kalenderdefinition (.VR3) oder eine Konfigurationsdatei (.CFG, auch ohne Endung),\n"
    "die die Termine für heute zeigt und ohne Termine gleich wieder endet.\n"
    "\n"
    "  -h, --help   zeigt diesen Text\n"
    "  --version    zeigt die Version\n"
    "\n"
    "Umgebung: Q4_TODAY und Q4_NOW legen das heutige Datum und die Uhrzeit fest,\n"
    "Q4_HOME das Verzeichnis der eigenen Einstellungen.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  if (q4::app::answerProgramOption(argc, argv, "JQW", kHelp)) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("JQW"));
  q4::setProgramIcon();
  q4::loadGermanQtTranslations(app);
  // Loaded when a command first needs them: the frame starts without libical, libcurl, libxml2
  // and libsecret.
  q4::setIcalendarSource(q4::icalendarFromModule);
  q4::setSyncSource(q4::syncFromModule);

  q4::QtUi ui;
  q4::PosixFileSystem fs;
  // The arguments as the system gave them (QApplication has taken its own options out of argv):
  // whole and in their own bytes, whatever their length and characters.
  std::vector<q4::FilePath> parameters;
  for (int i = 1; i < argc; ++i) parameters.push_back(q4::FilePath::fromNative(argv[i]));
  // Before anything is loaded; the claim is held until the program ends. A later start hands
  // its file to this one.
  q4::QtSingleInstance instance;
  if (!q4::claimSingleInstance(instance, ui,
                               q4::handOverName(q4::FileContext{fs, ui}, parameters, q4::SearchPlaces::fromEnvironment())))
    return 0;
  // Safety copies of a run that was killed are of no use to anyone now.
  q4::tidyScratchFolder();

  q4::MainWindowModel model(ui);
  q4::MainFrame frame(model);
  ui.setParentWidget(&frame);

  q4::IniProfile profile(q4::userProfileName());
  q4::RunSettings settings;
  q4::StartupServices services(q4::FileContext{fs, ui}, q4::SearchPlaces::fromEnvironment(), profile, settings,
                               q4::desktopFilePath());
  // From here the frame closes through the closing sequence: the exit dialog and the desktop.
  q4::setDesktopProfile(frame, profile, &settings);
  wireStartup(services, frame);

  q4::runStartup(services, parameters);
  keepRunSettings(frame, settings);
  // Later starts are taken once this start has set everything up.
  auto* later = new q4::SecondStarts(frame, services.files,
                                     [&services](const q4::CommandLine& file) { q4::openSingleFile(services, file); });
  instance.listen([later](const std::vector<std::uint8_t>& message) { return later->take(message); });

  QApplication::exec();
  // The frame, its windows and lists go with the objects of this scope.
  return 0;
}
