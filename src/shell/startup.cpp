#include "shell/startup.h"

#include <map>

#include "calendar/calendar_definition_file.h"
#include "platform/text_format.h"
#include "shell/closing.h"
#include "shell/configuration.h"
#include "shell/instance_handover.h"

namespace q4 {

bool claimSingleInstance(SingleInstance& instance, Ui& ui, const std::optional<FilePath>& handOver) {
  if (instance.claim()) return true;
  if (handOver && instance.handOver(encodeHandOver(*handOver))) return false;
  ui.messageBox({kAlreadyRunning60, kAlreadyRunningCaption, MessageIcon::stop, MessageButtons::ok});
  return false;
}

StartupEnd runStartup(StartupServices& s, const std::vector<FilePath>& parameters) {
  const CommandLine commandLine = classifyCommandLine(s.files, parameters, s.places);
  const bool configurationMode = commandLine.mode == CommandLineMode::configuration;

  DesktopRestore restored = DesktopRestore::none;
  const bool restoreWanted = !configurationMode && desktopRestoreWanted(s.profile);
  if (restoreWanted && fileExists(s.files, s.desktopFileName)) restored = s.restoreDesktop();
  if (restored == DesktopRestore::none || restored == DesktopRestore::refused) {
    s.createFreshFrame();
    // A configuration names its own calendars; applyConfiguration falls back on this one. A
    // refused desktop leaves the frame without calendars.
    if (!configurationMode && restored == DesktopRestore::none) s.loadDefaultCalendar();
  }
  s.setSaveDesktop(saveDesktopPreset(s.profile));

  // The end of the main window's set-up.
  if (s.settings.printerSettingsName) s.loadPrinterSettings(*s.settings.printerSettingsName);
  switch (commandLine.mode) {
    case CommandLineMode::configuration:
      if (!applyConfiguration(s, commandLine.fileName)) {
        // Posted, so the set-up completes before the loop ends; the window would only flash.
        s.postQuit();
        return StartupEnd::quitPosted;
      }
      break;
    case CommandLineMode::appointmentFile:
    case CommandLineMode::calendarFile:
      openSingleFile(s, commandLine);
      break;
    case CommandLineMode::invalid:
      showError(s.files.ui, kInvalidCommandLine185);
      break;
    case CommandLineMode::none:
      break;
  }
  s.showFrame(restored == DesktopRestore::restoredMaximized);
  return StartupEnd::running;
}

bool applyConfiguration(StartupServices& s, const FilePath& configFileName) {
  RunSettings& settings = s.settings;
  settings.advanceDays = 0;
  Configuration config;
  config.configFileName = configFileName;
  if (!readConfiguration(s.files, config, s.places)) return false;
  settings.takeFrom(config);

  bool stay = false;
  for (FilePath& name : config.todayFiles)
    if (FilePath plain = withoutStartMark(name); plain != name) {
      name = std::move(plain);
      stay = true;
    }
  // Calendars first: the appointment windows take weekday names and holidays from the list.
  // A calendar both loaded and shown is loaded once; a shown calendar is something to see.
  bool calendarLoaded = false;
  std::map<FilePath, CalendarDefinition*> loaded;
  for (const FilePath& name : config.loadedCalendars)
    if (CalendarDefinition* definition = s.loadCalendar(name)) {
      calendarLoaded = true;
      loaded.emplace(name, definition);
    }
  for (const FilePath& name : config.shownCalendars) {
    auto known = loaded.find(name);
    CalendarDefinition* definition = known != loaded.end() ? known->second : s.loadCalendar(name);
    if (!definition) continue;
    calendarLoaded = true;
    stay = true;
    s.openCalendarWindow(*definition);
  }
  // Without any calendar the windows could show dates only as day numbers and count no
  // holidays in the advance notice, so they get the default one.
  if (!calendarLoaded && (!config.wholeFiles.empty() || !config.todayFiles.empty())) s.loadDefaultCalendar();
  for (const FilePath& name : config.wholeFiles) {
    stay = true;  // a window opens whatever the file holds
    s.loadWhole(name);
  }
  for (const FilePath& name : config.todayFiles)
    if (s.showToday(name, settings.advanceDays)) stay = true;
  if (!config.printerDefinition.empty()) s.loadPrinterSettings(config.printerDefinition);
  // The automatic transfer belongs to the start-up's today lists only.
  settings.autoTransfer = false;
  return stay;
}

std::optional<FilePath> locateSingleFile(const FileContext& ctx, const FilePath& written,
                                         const SearchPlaces& places) {
  const FilePath found = written.hasDirectory() ? written : searchFile(ctx, written, places);
  if (found.empty()) return std::nullopt;
  // A full name, like the names of the configuration lists: windows and the desktop keep it.
  return fullPath(ctx, found);
}

void openSingleFile(StartupServices& s, const CommandLine& commandLine) {
  const FilePath& written = commandLine.fileName;
  const std::optional<FilePath> found = locateSingleFile(s.files, written, s.places);
  if (!found) {
    showError(s.files.ui, kFileNotFoundText, written);
    return;
  }
  const FilePath& name = *found;
  if (commandLine.mode == CommandLineMode::appointmentFile) {
    s.loadWhole(name);
  } else if (CalendarDefinition* definition = s.loadCalendar(name)) {
    s.openCalendarWindow(*definition);
  }
}

}  // namespace q4
