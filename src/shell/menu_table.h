// The main menu of the frame window as data: every popup and item with its text (Windows-1252,
// with the '&' mnemonic markers and, after a tab, the key shown beside it), its command id and
// which window answers it; the keyboard accelerators of the frame; and the command groups that
// are enabled and disabled together as appointment windows and calendars come and go. The Qt
// frame builds its menu bar and actions from this table, so ids, texts and keys live in one
// place and can be checked without a display.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace q4 {

// Command ids of the main menu.
namespace cmd {
// "&Datei"
constexpr int fileLoad = 101;
constexpr int loadToday = 102;
constexpr int loadDate = 103;
constexpr int loadFrom = 104;
constexpr int loadUntil = 105;
constexpr int loadPeriod = 106;
constexpr int loadText = 107;
constexpr int fileNew = 108;
constexpr int fileSave = 109;
constexpr int fileSaveAs = 110;
constexpr int fileImport = 111;
constexpr int fileExport = 112;
constexpr int fileSync = 175;
constexpr int copyListAll = 113;
constexpr int copyListMarked = 114;
constexpr int checkTimeGrid = 115;
constexpr int filePack = 116;
constexpr int filePassword = 117;
constexpr int fileSaveAll = 139;
constexpr int editConfiguration = 169;
constexpr int exitProgram = 24340;
// "&Termine"
constexpr int entryEdit = 140;
constexpr int entryDate = 141;
constexpr int entryPriority = 143;
constexpr int entryTimeGrid = 144;
constexpr int entryNew = 145;
constexpr int entryCopyToDate = 146;
constexpr int entryDelete = 147;
constexpr int entrySearchText = 148;
constexpr int entryUndo = 174;
constexpr int entryOverview = 149;
constexpr int entryStatus = 151;
constexpr int entryCut = 152;
constexpr int entryCopy = 153;
constexpr int entryPaste = 154;
constexpr int noteEdit = 171;
constexpr int noteDelete = 172;
constexpr int noteNewNumber = 173;
// "&Wiedervorlage"
constexpr int ruleDaily = 155;
constexpr int ruleMonthlyDate = 156;
constexpr int ruleMonthlyWeekday = 157;
constexpr int ruleMonthlyWeek = 158;
constexpr int ruleYearly = 159;
constexpr int ruleWeekly = 160;
constexpr int ruleDateWeekday = 161;
constexpr int ruleHoliday = 162;
constexpr int ruleDelete = 163;
constexpr int rulePreview = 164;
constexpr int planFile = 165;
constexpr int planMarked = 166;
constexpr int planList = 167;
// Sent by Ctrl+F7; no window answers it.
constexpr int unusedHotKey = 168;
// "&Kalender"
constexpr int calendarLoad = 118;
constexpr int calendarRemove = 119;
constexpr int calendarChoose = 120;
constexpr int calendarShow = 121;
constexpr int calendarInfo = 122;
constexpr int calendarCalculations = 124;
constexpr int calendarNew = 125;
constexpr int calendarWeekdays = 126;
constexpr int calendarMonths = 127;
constexpr int calendarWeekend = 128;
constexpr int calendarHolidays = 129;
constexpr int calendarSave = 130;
constexpr int calendarSaveAs = 131;
constexpr int calendarSaveAll = 132;
// "Dru&cken"
constexpr int printSetup = 133;
constexpr int printYearOverview = 134;
constexpr int printDayOverview = 135;
constexpr int printList = 170;
constexpr int printSettingsSave = 137;
constexpr int printSettingsLoad = 138;
// "&Fenster"
constexpr int windowArrangeIcons = 24335;
constexpr int windowTile = 24336;
constexpr int windowCascade = 24337;
constexpr int windowCloseAll = 24338;
// "&Hilfe"
constexpr int helpIndex = 900;
constexpr int helpOnHelp = 901;
constexpr int helpIntroduction = 910;
constexpr int helpCalendar = 911;
constexpr int helpAppointments = 912;
constexpr int helpRecurrence = 913;
constexpr int about = 136;
}  // namespace cmd

// Who answers a command: the frame itself or the active appointment window.
enum class CommandTarget { mainWindow, appointmentWindow };

enum KeyModifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

// A key of the frame's accelerator table: a letter or a function key with modifiers.
struct HotKey {
  unsigned modifiers = 0;
  char letter = 0;       // 'A'..'Z', or 0
  int functionKey = 0;   // 1..12, or 0
  bool operator==(const HotKey&) const = default;
};

struct MenuItem {
  enum class Kind { command, separator, popup };
  Kind kind = Kind::command;
  int id = 0;             // command items only
  std::string text;       // Windows-1252; empty for separators
  CommandTarget target = CommandTarget::mainWindow;
  std::vector<MenuItem> items;  // popups only
};

struct HotKeyEntry {
  HotKey key;
  int id;
};

// The menu bar, popups from left to right.
const std::vector<MenuItem>& mainMenu();
// The frame's accelerators. Keys that appear only in a menu text (Enter, Ins, Del ...) are not
// here: the appointment window's list handles them itself.
const std::vector<HotKeyEntry>& frameHotKeys();

// Positions of popups in the menu bar that other code refers to.
constexpr int kAppointmentsPopup = 1;  // "&Termine"
constexpr int kRecurrencePopup = 2;    // "&Wiedervorlage"
constexpr int kWindowPopup = 5;        // "&Fenster": the frame appends its child windows here

// Command groups. They may list ids without a menu item; enabling ignores those.
std::span<const int> appointmentCommandsA();
std::span<const int> appointmentCommandsB();
std::span<const int> calendarCommands();
// The note commands, switched with the appointment window like the groups.
std::span<const int> noteCommands();

// The command item with this id anywhere in the menu, or null.
const MenuItem* findMenuItem(int id);
// The accelerator of a command, if the frame has one.
std::optional<HotKey> hotKeyFor(int id);
// Every command id of the menu, in menu order.
std::vector<int> menuCommandIds();

}  // namespace q4
