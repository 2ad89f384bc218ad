#include "shell/config_dialog.h"

#include <new>

#include "platform/codepage.h"
#include "platform/dos_path.h"
#include "platform/text_format.h"
#include "shell/autostart.h"
#include "shell/program_directory.h"
#include "storage/io_error.h"

namespace q4 {

namespace {

// `anyName` also takes a file that does not exist yet, which only the save-style dialog does.
std::optional<FilePath> chooseFile(Ui& ui, const char* filter, bool anyName = false) {
  FileDialogSpec request;
  request.filters = {{filter, filter}};
  std::optional<FilePath> name = anyName ? ui.saveFileName(request) : ui.openFileName(request);
  if (!name || name->empty()) return std::nullopt;
  return name;
}

// A name in a label of the dialog, which shows texts of the program.
std::string labelName(const FilePath& name) { return "(" + name.heldName() + ")"; }

// The advance days as the field holds them: one or two decimal digits and nothing else.
std::optional<int> parseAdvance(const std::string& text) {
  if (text.empty() || text.size() > static_cast<std::size_t>(kConfigAdvanceMaxLength)) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

ConfigDialog::ConfigDialog(Configuration& record)
    : config(record),
      caption(labelName(record.configFileName)),
      printerLabel(record.printerDefinition.heldName()),
      advanceText(std::to_string(static_cast<unsigned>(static_cast<std::uint16_t>(record.advanceDays)))),
      autoTransfer(record.autoTransfer),
      askPast(record.askPast),
      desktopAutoStore(record.desktopAutoStore) {
  selectList(kConfigTodayRadio);
}

std::vector<FilePath>& ConfigDialog::list(int radio) {
  switch (radio) {
    case kConfigWholeRadio: return config.wholeFiles;
    case kConfigShownRadio: return config.shownCalendars;
    case kConfigLoadedRadio: return config.loadedCalendars;
    default: return config.todayFiles;
  }
}

void ConfigDialog::selectList(int radio) {
  shownList = radio >= kConfigTodayRadio && radio <= kConfigLoadedRadio ? radio : kConfigTodayRadio;
  selected = entries().empty() ? -1 : 0;
}

const char* ConfigDialog::addFilter() const {
  return shownList == kConfigTodayRadio || shownList == kConfigWholeRadio ? kAppointmentFileFilter
                                                                          : kCalendarFileFilter;
}

void addConfigFile(Ui& ui, ConfigDialog& dialog) {
  std::optional<FilePath> name = chooseFile(ui, dialog.addFilter());
  if (!name || !fitsStoredText(ui, *name)) return;
  FilePath entry = *name;
  if (dialog.shownList == kConfigTodayRadio &&
      askQuestion(ui, kStartWithoutAppointments184) == MessageAnswer::yes)
    entry = FilePath::fromNative(entry.native() + '+');
  // No check for duplicates or existence: the names are resolved only at start-up.
  dialog.entries().push_back(std::move(entry));
}

void deleteConfigFile(ConfigDialog& dialog) {
  std::vector<FilePath>& entries = dialog.entries();
  if (dialog.selected < 0 || dialog.selected >= static_cast<int>(entries.size())) return;
  entries.erase(entries.begin() + dialog.selected);
  dialog.selected = -1;
}

void choosePrinterDefinition(Ui& ui, ConfigDialog& dialog) {
  std::optional<FilePath> name = chooseFile(ui, kPrinterFileFilter);
  if (!name) return;
  if (!fitsNameField(ui, *name)) return;
  dialog.config.printerDefinition = *name;
  dialog.printerLabel = labelName(dialog.config.printerDefinition);
}

bool acceptConfigDialog(Ui& ui, ConfigDialog& dialog) {
  dialog.config.autoTransfer = dialog.autoTransfer;
  dialog.config.askPast = dialog.askPast;
  dialog.config.desktopAutoStore = dialog.desktopAutoStore;
  std::optional<int> days = parseAdvance(dialog.advanceText);
  if (!days) {
    showError(ui, kInvalidAdvance143);
    return false;
  }
  dialog.config.advanceDays = static_cast<std::int16_t>(*days);
  return true;
}

bool runConfigDialog(Ui& ui, Configuration& config) {
  bool startAtLogin = false;
  return runConfigDialog(ui, config, startAtLogin);
}

bool runConfigDialog(Ui& ui, Configuration& config, bool& startAtLogin) {
  ConfigDialog dialog(config);
  dialog.startAtLogin = startAtLogin;
  for (;;) {
    switch (ui.showDialog(dialog)) {
      case kConfigAddButton: addConfigFile(ui, dialog); break;
      case kConfigDeleteButton: deleteConfigFile(dialog); break;
      case kConfigPrinterButton: choosePrinterDefinition(ui, dialog); break;
      case kDialogOk:
        if (!acceptConfigDialog(ui, dialog)) break;
        startAtLogin = dialog.startAtLogin;
        return true;
      default: return false;
    }
  }
}

AutostartPlace AutostartPlace::fromEnvironment() {
  return {autostartEntryPath(), programDirectory() / FilePath::fromNative("JQW")};
}

bool editConfigurationFile(const FileContext& ctx) {
  return editConfigurationFile(ctx, AutostartPlace::fromEnvironment());
}

bool editConfigurationFile(const FileContext& ctx, const AutostartPlace& autostart) {
  std::optional<FilePath> name = chooseFile(ctx.ui, kConfigFilter, true);
  if (!name) return false;
  Configuration config;
  try {
    for (auto* list : {&config.todayFiles, &config.wholeFiles, &config.shownCalendars, &config.loadedCalendars})
      list->reserve(10);
    // The whole name: cut to the old 79-character field it would name another file, which
    // would then be read or overwritten in its place. The name is never stored in the file.
    config.configFileName = *name;
    // A name typed without extension gets the one of the filter, as the file dialog always
    // completed it: start-up looks for "PRIVAT" as PRIVAT.CFG, never as a bare PRIVAT.
    config.configFileName = config.configFileName.withDefaultExtension(".CFG");
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(ctx.ui);
    return false;
  }
  if (fileExists(ctx, config.configFileName)) {
    if (!readConfigurationAsWritten(ctx, config)) return false;
  } else if (askQuestion(ctx.ui, kNewFileQuestion75, config.configFileName) != MessageAnswer::yes) {
    return false;
  }
  // The reminder starts the file wherever the session starts from.
  const FilePath started = config.configFileName.isAbsolute() ? config.configFileName
                                                              : ctx.fs.currentDirectory() / config.configFileName;
  const bool wasOn = autostartStarts(autostart.entryPath, autostart.program, started);
  bool startAtLogin = wasOn;
  // A new file comes into being only when the dialog is confirmed.
  if (!runConfigDialog(ctx.ui, config, startAtLogin)) return false;
  if (!writeConfiguration(ctx, config)) return false;
  if (startAtLogin != wasOn && !setAutostart(autostart.entryPath, startAtLogin, autostart.program, started))
    showError(ctx.ui, startAtLogin ? kAutostartWriteFailed : kAutostartRemoveFailed, autostart.entryPath);
  return true;
}

}  // namespace q4
