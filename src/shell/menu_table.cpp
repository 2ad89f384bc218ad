/*
 * Builds the menu tree once, on first use, and answers lookups by walking it. The small helpers at
 * the top make the nodes, buildMenu() nests them into the bar, and forEachCommand() is the one
 * traversal behind findMenuItem() and menuCommandIds(). The accelerators and the command groups
 * are separate tables tied to the tree only by command id, so a changed id or key has to be
 * followed in each of them. MainWindowModel takes its set of valid ids from here, which makes an
 * id missing from the tree impossible to enable.
 */
#include "shell/menu_table.h"

#include <array>
#include <functional>

namespace q4 {

namespace {

// Texts are Windows-1252; every escaped byte is closed off as its own literal so that the
// letters after it are not read as further hex digits.
MenuItem mainItem(int id, std::string text) {
  return {MenuItem::Kind::command, id, std::move(text), CommandTarget::mainWindow, {}};
}

// Marked for the appointment window: MainWindowModel::dispatch() offers such an id to the active
// window when no handler is installed for it.
MenuItem listItem(int id, std::string text) {
  return {MenuItem::Kind::command, id, std::move(text), CommandTarget::appointmentWindow, {}};
}

MenuItem separator() { return {MenuItem::Kind::separator, 0, {}, CommandTarget::mainWindow, {}}; }

// A popup carries id 0 and is not found by id; code refers to the ones in the bar by position
// instead.
MenuItem popup(std::string text, std::vector<MenuItem> items) {
  return {MenuItem::Kind::popup, 0, std::move(text), CommandTarget::mainWindow, std::move(items)};
}

std::vector<MenuItem> buildMenu() {
  using namespace cmd;
  // The order of the push_back calls fixes the popup positions: this first one is 0, "&Termine" 1,
  // "&Wiedervorlage" 2 and "&Fenster" 5. A popup inserted before any of these needs the matching
  // constants in menu_table.h changed too.
  std::vector<MenuItem> bar;

  bar.push_back(popup("&Datei", {
      mainItem(fileLoad, "&Laden...\tF3"),
      popup("&Zeitraum laden", {
          mainItem(loadToday, "&Heute..."),
          mainItem(loadDate, "&Datum..."),
          mainItem(loadFrom, "&Ab..."),
          mainItem(loadUntil, "&Bis..."),
          mainItem(loadPeriod, "&Zeitraum..."),
      }),
      mainItem(loadText, "&Text laden..."),
      mainItem(fileNew, "&Neu...\tF4"),
      listItem(fileSave, "&Speichern\tF2"),
      listItem(fileSaveAs, "Speichern &unter..."),
      mainItem(fileSaveAll, "&Alle speichern"),
      listItem(fileImport, "&Import..."),
      listItem(fileExport, "&Export..."),
      listItem(fileSync, "Ab&gleichen..."),
      popup("Liste &kopieren", {
          listItem(copyListAll, "&Alle Eintr\xe4" "ge..."),
          listItem(copyListMarked, "&Nur Markierte..."),
      }),
      listItem(checkTimeGrid, "Zeitraster p&r\xfc" "fen"),
      listItem(filePack, "&Packen"),
      listItem(filePassword, "Pass&wort..."),
      mainItem(editConfiguration, "K&onfigurationsdatei \xe4" "ndern..."),
      mainItem(exitProgram, "&Beenden"),
  }));

  // In the first text the literal must end after \xfc, because the c that follows is a hex digit
  // and would join the escape. \xe4 can stand directly before "ngig", since n is not one.
  bar.push_back(popup("&Termine", {
      listItem(entryUndo, "&R\xfc" "ckg\xe4ngig\tALT+R\xdc" "CKTASTE"),
      listItem(entryEdit, "&Bearbeiten...\tEINGABETASTE"),
      listItem(entryDate, "&Datum...\tSTRG+D"),
      listItem(entryPriority, "&Priorit\xe4" "t...\tSTRG+P"),
      listItem(entryTimeGrid, "&Zeitraster...\tSTRG+Z"),
      listItem(entryNew, "&Neu...\tEINFG"),
      listItem(entryCopyToDate, "Au&f neues Datum kopieren...\tSTRG+K"),
      listItem(entryDelete, "&L\xf6" "schen\tENTF"),
      listItem(entryCut, "&Ausschneiden\tUMSCHALT+ENTF"),
      listItem(entryCopy, "&Kopieren\tSTRG+EINFG"),
      listItem(entryPaste, "&Einf\xfc" "gen\tUMSCHALT+EINFG"),
      listItem(entrySearchText, "&Text suchen..."),
      popup("N&otizen", {
          listItem(noteEdit, "&Notiz bearbeiten...\tALT+F5"),
          listItem(noteDelete, "Notiz &l\xf6" "schen"),
          listItem(noteNewNumber, "Neue N&ummer..."),
      }),
      listItem(entryOverview, "&\xdc" "bersicht..."),
      listItem(entryStatus, "&Status"),
  }));

  bar.push_back(popup("&Wiedervorlage", {
      listItem(ruleDaily, "&T\xe4" "glich...\tSTRG+T"),
      listItem(ruleMonthlyDate, "&Monatlich-Datum...\tSTRG+A"),
      listItem(ruleMonthlyWeekday, "M&onatlich-Wochentag...\tSTRG+O"),
      listItem(ruleMonthlyWeek, "Mo&natlich-Woche...\tSTRG+N"),
      listItem(ruleYearly, "&J\xe4" "hrlich...\tSTRG+J"),
      listItem(ruleWeekly, "&W\xf6" "chentlich...\tSTRG+W"),
      listItem(ruleDateWeekday, "&Datum+Wochentag...\tSTRG+B"),
      listItem(ruleHoliday, "&Feiertag...\tSTRG+F"),
      listItem(ruleDelete, "&L\xf6" "schen"),
      listItem(rulePreview, "&Vorschau\tSTRG+V"),
      popup("&Planung", {
          listItem(planFile, "&Datei...\tSTRG+F4"),
          listItem(planMarked, "&Markierte...\tSTRG+F5"),
          listItem(planList, "&Liste...\tSTRG+F6"),
      }),
  }));

  bar.push_back(popup("&Kalender", {
      mainItem(calendarLoad, "&Laden...\tUMSCHALT+F3"),
      mainItem(calendarRemove, "&Entfernen"),
      mainItem(calendarChoose, "&W\xe4" "hlen...\tF7"),
      mainItem(calendarShow, "&Anzeigen\tF9"),
      mainItem(calendarInfo, "&Info-Fenster\tSTRG+F9"),
      mainItem(calendarCalculations, "Berechnun&gen\tUMSCHALT+F9"),
      mainItem(calendarNew, "&Neu..."),
      popup("\xc4" "nde&rn", {
          mainItem(calendarWeekdays, "&Wochentage..."),
          mainItem(calendarMonths, "&Monate..."),
          mainItem(calendarWeekend, "Wochen&ende..."),
          mainItem(calendarHolidays, "&Feiertage..."),
      }),
      mainItem(calendarSave, "&Speichern\tUMSCHALT+F2"),
      mainItem(calendarSaveAs, "Speichern &unter..."),
      mainItem(calendarSaveAll, "Alle s&peichern"),
  }));

  bar.push_back(popup("Dru&cken", {
      mainItem(printSetup, "&Installation..."),
      mainItem(printYearOverview, "&Jahres\xfc" "bersicht..."),
      mainItem(printDayOverview, "&Tages\xfc" "bersicht..."),
      listItem(printList, "&Liste drucken\tSTRG+L"),
      mainItem(printSettingsSave, "Einstellungen &speichern..."),
      mainItem(printSettingsLoad, "Einstellungen l&aden..."),
  }));

  bar.push_back(popup("&Fenster", {
      mainItem(windowTile, "&Nebeneinander\tUMSCHALT+F5"),
      mainItem(windowCascade, "&\xdc" "berlappend\tUMSCHALT+F4"),
      mainItem(windowArrangeIcons, "&Symbole anordnen"),
      mainItem(windowCloseAll, "&Alle schlie\xdf" "en"),
  }));

  bar.push_back(popup("&Hilfe", {
      mainItem(helpIndex, "Inde&x\tSTRG+F1"),
      mainItem(helpOnHelp, "&Hilfe zur Hilfe"),
      separator(),
      mainItem(helpIntroduction, "&Einf\xfc" "hrung"),
      mainItem(helpCalendar, "&Kalender"),
      mainItem(helpAppointments, "&Termine"),
      mainItem(helpRecurrence, "&Wiedervorlage"),
      separator(),
      mainItem(about, "&Info \xfc" "ber Q4"),
  }));

  return bar;
}

// Exactly one of letter and functionKey is set: fn(5, kAlt) gives {4, 0, 5} and ctrl('D') gives
// {2, 'D', 0}.
HotKey fn(int n, unsigned modifiers = 0) { return {modifiers, 0, n}; }
HotKey ctrl(char letter) { return {kCtrl, letter, 0}; }

// On whenever an appointment window is active, with or without a calendar. 139 belongs to the
// group although its item is answered by the frame. 150 has no menu item, so setEnabled() skips
// it.
constexpr std::array kAppointmentCommandsA{109, 110, 116, 117, 139, 113, 114,
                                           147, 148, 149, 150, 151, 152, 153};
// Needs both an active appointment window and a loaded calendar. 168 is the id of Ctrl+F7 and has
// no menu item, so it stays disabled and dispatch() refuses it. 174, the undo command, is in none
// of the four groups; switching them leaves it as it is.
constexpr std::array kAppointmentCommandsB{111, 112, 175, 115, 140, 141, 143, 144, 145, 146,
                                           154, 155, 156, 157, 158, 159, 160, 161, 162,
                                           163, 164, 165, 166, 167, 168, 170};
// On while at least one calendar is loaded, whatever window is active. 118 and 125, which load and
// create a calendar, are left out, so an empty calendar list does not switch them off.
constexpr std::array kCalendarCommands{119, 120, 121, 122, 124, 126, 127, 128, 129, 130,
                                       131, 132, 134, 135, 102, 103, 104, 105, 106};
constexpr std::array kNoteCommands{171, 172, 173};

// Visits depth first in menu order and passes the same visitor down into nested popups; separators
// and the popups themselves are not reported. The first popup therefore yields 101, then 102 to
// 106 from its nested popup, then 107.
void forEachCommand(const std::vector<MenuItem>& items,
                    const std::function<void(const MenuItem&)>& visit) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::command) visit(item);
    if (item.kind == MenuItem::Kind::popup) forEachCommand(item.items, visit);
  }
}

}  // namespace

const std::vector<MenuItem>& mainMenu() {
  // Built at the first call and never changed afterwards, so references and item pointers into it
  // stay valid while the program runs.
  static const std::vector<MenuItem> menu = buildMenu();
  return menu;
}

const std::vector<HotKeyEntry>& frameHotKeys() {
  using namespace cmd;
  // The key texts in buildMenu() are only display text; a key works through its entry here.
  // Changing one therefore means changing both places.
  static const std::vector<HotKeyEntry> keys = {
      {fn(3), fileLoad},
      {fn(4), fileNew},
      {fn(2), fileSave},
      {ctrl('D'), entryDate},
      {ctrl('P'), entryPriority},
      {ctrl('Z'), entryTimeGrid},
      {ctrl('K'), entryCopyToDate},
      {fn(5, kAlt), noteEdit},
      {ctrl('T'), ruleDaily},
      {ctrl('A'), ruleMonthlyDate},
      {ctrl('O'), ruleMonthlyWeekday},
      {ctrl('N'), ruleMonthlyWeek},
      {ctrl('J'), ruleYearly},
      {ctrl('W'), ruleWeekly},
      {ctrl('B'), ruleDateWeekday},
      {ctrl('F'), ruleHoliday},
      {ctrl('V'), rulePreview},
      {fn(4, kCtrl), planFile},
      {fn(5, kCtrl), planMarked},
      {fn(6, kCtrl), planList},
      {fn(7, kCtrl), unusedHotKey},
      {fn(3, kShift), calendarLoad},
      {fn(7), calendarChoose},
      {fn(9), calendarShow},
      {fn(9, kCtrl), calendarInfo},
      {fn(9, kShift), calendarCalculations},
      {fn(2, kShift), calendarSave},
      {ctrl('L'), printList},
      {fn(5, kShift), windowTile},
      {fn(4, kShift), windowCascade},
      {fn(1, kCtrl), helpIndex},
  };
  return keys;
}

// These spans view arrays with static storage, so callers may keep them.
std::span<const int> appointmentCommandsA() { return kAppointmentCommandsA; }
std::span<const int> appointmentCommandsB() { return kAppointmentCommandsB; }
std::span<const int> calendarCommands() { return kCalendarCommands; }
std::span<const int> noteCommands() { return kNoteCommands; }

const MenuItem* findMenuItem(int id) {
  const MenuItem* found = nullptr;
  forEachCommand(mainMenu(), [&](const MenuItem& item) {
    // The walk cannot be stopped early, so the test on found keeps the first match. The address
    // stays usable because it points into the static menu, not into a copy.
    if (!found && item.id == id) found = &item;
  });
  return found;
}

std::optional<HotKey> hotKeyFor(int id) {
  // The first entry with the id wins. An id needs no menu item to be found: 168 gives Ctrl+F7,
  // while findMenuItem(168) gives null.
  for (const HotKeyEntry& entry : frameHotKeys())
    if (entry.id == id) return entry.key;
  return std::nullopt;
}

std::vector<int> menuCommandIds() {
  std::vector<int> ids;
  // Ids are appended as they are met, without removing duplicates; MainWindowModel puts them into
  // a set.
  forEachCommand(mainMenu(), [&](const MenuItem& item) { ids.push_back(item.id); });
  return ids;
}

}  // namespace q4
