// The program's start-up as a model: the single-instance test, the choice between a restored
// desktop and a fresh main window, and what the command line causes once the main window is
// set up (a start-up configuration file, a single appointment or calendar file, or the
// complaint about an invalid parameter). Whatever the start-up loads or opens goes through the
// StartupServices, so the whole sequence runs in tests without windows; the program fills them
// with its frame's operations.
//
// The frame's command enabling needs no step here: the main window model starts with the
// appointment commands off and the appointment windows switch them as they become active. The
// clipboard formats are MIME types that need no registration.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calendar/calendar_definition.h"
#include "platform/profile.h"
#include "platform/single_instance.h"
#include "shell/command_line.h"
#include "shell/run_settings.h"

namespace q4 {

inline constexpr const char* kAlreadyRunning60 = "Diese Anwendung darf nur einmal gestartet werden!";
inline constexpr const char* kAlreadyRunningCaption = "Q4";

// What restoring the saved desktop gave. `refused`: the desktop file names a calendar definition
// that is gone; that was reported, and the frame starts fresh without any calendar.
enum class DesktopRestore { none, refused, restored, restoredMaximized };

// The operations the start-up calls, in the order it calls them.
struct StartupServices {
  StartupServices(FileContext files, SearchPlaces places, Profile& profile, RunSettings& settings,
                  FilePath desktopFileName)
      : files(files), places(std::move(places)), profile(profile), settings(settings),
        desktopFileName(std::move(desktopFileName)) {}

  FileContext files;
  SearchPlaces places;
  Profile& profile;
  RunSettings& settings;
  // The desktop file; it is restored only when it exists.
  FilePath desktopFileName;

  // Brings back the calendar list, the main window's child windows and printerSettingsName;
  // `none` or `refused` when nothing could be restored, and a fresh main window follows.
  std::function<DesktopRestore()> restoreDesktop;
  // A main window with the program title and the main menu, without child windows.
  std::function<void()> createFreshFrame;
  // V_Kal.VR3 loaded and added to the calendar list (the loader reports failures).
  std::function<void()> loadDefaultCalendar;
  // The pre-set of "save the desktop" in the exit dialog.
  std::function<void(bool)> setSaveDesktop;
  // A calendar definition loaded and added to the calendar list; null after the loader's
  // message.
  std::function<CalendarDefinition*(const FilePath& name)> loadCalendar;
  std::function<void(CalendarDefinition&)> openCalendarWindow;
  // The whole appointment file in a window (a missing file is offered for creation).
  std::function<void(const FilePath& name)> loadWhole;
  // Today's appointments of the file with advance notice, taking autoTransfer and askPast
  // from the run settings; true when appointments were shown.
  std::function<bool(const FilePath& name, std::int16_t advanceDays)> showToday;
  std::function<void(const FilePath& name)> loadPrinterSettings;
  // Ends the program once the message loop runs.
  std::function<void()> postQuit;
  std::function<void(bool maximized)> showFrame;
};

// The first step, before anything is loaded: false when another instance runs; the program
// then ends with exit code 0. With `handOver` (see shell/instance_handover.h) the name goes to
// the running instance, which opens it; only when that instance does not take it does message
// 60 (caption "Q4", stop icon) say that the program runs already.
bool claimSingleInstance(SingleInstance& instance, Ui& ui,
                         const std::optional<FilePath>& handOver = std::nullopt);

// How the start-up ended: with the main window shown, or with the quit posted (a start-up
// configuration that showed nothing; the main window is then never shown).
enum class StartupEnd { running, quitPosted };

// The start-up after the single-instance test: the command line (the program's parameters
// without its name) is classified, the main window restored or made fresh, and the command
// line acted on.
StartupEnd runStartup(StartupServices& services, const std::vector<FilePath>& parameters);

// The start-up processing of the configuration file of the command line (the located,
// name as located). True when it showed something (a calendar window counts) or asks to
// stay. A calendar both loaded and shown is loaded once. A configuration that opens
// appointment windows but loads no calendar gets the default calendar first.
bool applyConfiguration(StartupServices& services, const FilePath& configFileName);

// Where the start-up finds a single file's name as written: as it stands when it has a
// directory, else searched in the current directory and the search places; the full name, or
// none when it is found nowhere.
std::optional<FilePath> locateSingleFile(const FileContext& ctx, const FilePath& written,
                                         const SearchPlaces& places);

// Single-file mode: the appointment file shown whole, or the calendar definition loaded and
// shown; message 24 with the name as written when it is found nowhere.
void openSingleFile(StartupServices& services, const CommandLine& commandLine);

}  // namespace q4
