// The dialog that creates or edits a configuration file (menu command 169): the command that
// asks for the file, reads it, lets the person edit it and writes it back on "O&k", and the
// struct of dialog 103 with the rules of its controls. Editing the file never touches the
// running program's settings.
//
// The buttons that need the person ("Datei h&inzufügen", "Datei l&öschen",
// "Drucker-&Einstellungen") and "O&k" close the dialog with their ids; the command answers the
// button and shows the dialog again, so the whole editing runs with a scripted Ui. Switching
// the radio buttons needs nobody, so the view does it itself through selectList().
#pragma once

#include <string>
#include <vector>

#include "shell/configuration.h"
#include "storage/file_utils.h"

namespace q4 {

constexpr int kConfigDialogId = 103;
constexpr int kConfigHelpContext = 169;

// Control ids of dialog 103.
constexpr int kConfigTodayRadio = 101;
constexpr int kConfigWholeRadio = 102;
constexpr int kConfigShownRadio = 103;
constexpr int kConfigLoadedRadio = 104;
constexpr int kConfigList = 105;
constexpr int kConfigAddButton = 106;
constexpr int kConfigDeleteButton = 107;
constexpr int kConfigPrinterButton = 108;
constexpr int kConfigPrinterLabel = 109;
constexpr int kConfigAdvanceField = 111;
constexpr int kConfigStartAtLoginCheck = 115;
constexpr int kConfigHelpButton = 998;

constexpr int kConfigAdvanceMaxLength = 2;

inline constexpr const char* kConfigFilter = "*.CFG";
inline constexpr const char* kAppointmentFileFilter = "*.TQ4";
inline constexpr const char* kCalendarFileFilter = "*.VR3";
inline constexpr const char* kPrinterFileFilter = "*.PDF";
inline constexpr const char* kNewFileQuestion75 = "Neue Datei %s anlegen?";
inline constexpr const char* kStartWithoutAppointments184 =
    "Programm auch bei Nichtvorliegen von Terminen starten?";
inline constexpr const char* kInvalidAdvance143 = "Voranzeige: ung\xFCltige Angabe (0..99)";

// Dialog 103 on the command's record. The lists are edited in place in the record; the flags
// and the advance days are taken from the controls on "O&k".
struct ConfigDialog : DialogData {
  explicit ConfigDialog(Configuration& config);
  int dialogId() const override { return kConfigDialogId; }

  Configuration& config;
  std::string caption;        // "(" + configFileName + ")"
  int shownList = kConfigTodayRadio;  // the checked radio button, 101..104
  int selected = -1;          // the selected entry of the list box, -1 for none
  std::string printerLabel;   // text of label 109
  std::string advanceText;    // content of field 111
  bool autoTransfer = false;  // check box 112
  bool askPast = false;       // check box 113
  bool desktopAutoStore = false;  // check box 114
  // Check box 115: the log-in reminder starts JQW with this file. Not part of the file: the
  // command writes or removes the autostart entry after the file.
  bool startAtLogin = false;

  // The list of a radio button (101..104); `shownList` when none is named.
  std::vector<FilePath>& list(int radio);
  std::vector<FilePath>& entries() { return list(shownList); }
  // Shows the list of a radio button: its first entry selected, when it has one.
  void selectList(int radio);
  // Button 107 is visible only while the shown list has entries.
  bool deleteVisible() { return !entries().empty(); }
  // The file-open filter of button 106 for the shown list.
  const char* addFilter() const;
};

// Buttons 106, 107 and 108 on the dialog's record.
void addConfigFile(Ui& ui, ConfigDialog& dialog);
void deleteConfigFile(ConfigDialog& dialog);
void choosePrinterDefinition(Ui& ui, ConfigDialog& dialog);
// "O&k": takes the check boxes, then the advance days; false (after message 143) when the
// field holds no unsigned decimal number.
bool acceptConfigDialog(Ui& ui, ConfigDialog& dialog);

// Shows dialog 103 on `config` until "O&k" or "&Abbruch"; true for "O&k". `startAtLogin` is
// the state of check box 115, shown and taken back on "O&k".
bool runConfigDialog(Ui& ui, Configuration& config, bool& startAtLogin);
bool runConfigDialog(Ui& ui, Configuration& config);

// Where the log-in reminder lives and the program it starts.
struct AutostartPlace {
  FilePath entryPath;
  FilePath program;  // absolute
  // The user's autostart folder and the JQW beside the running program.
  static AutostartPlace fromEnvironment();
};

// Command 169: asks for the file, reads it or offers to create it, edits it and writes it on
// "O&k"; then switches the log-in reminder for the file on or off as check box 115 says (a
// failure there is reported; the file stays written). Answers whether the file was written.
bool editConfigurationFile(const FileContext& ctx, const AutostartPlace& autostart);
bool editConfigurationFile(const FileContext& ctx);

}  // namespace q4
