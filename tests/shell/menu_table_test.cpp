#include "shell/menu_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/codepage.h"

namespace q4 {
namespace {

void collect(const std::vector<MenuItem>& items, std::vector<const MenuItem*>& commands,
             std::vector<const MenuItem*>& popups) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::command) commands.push_back(&item);
    if (item.kind == MenuItem::Kind::popup) {
      popups.push_back(&item);
      collect(item.items, commands, popups);
    }
  }
}

struct Flattened {
  std::vector<const MenuItem*> commands;
  std::vector<const MenuItem*> popups;
  Flattened() { collect(mainMenu(), commands, popups); }
};

TEST(MenuTable, IdsAreUniqueAndEveryPopupHasCommands) {
  Flattened menu;
  std::set<int> ids;
  for (const MenuItem* item : menu.commands) {
    EXPECT_GT(item->id, 0) << ansiToUtf8(item->text);
    EXPECT_FALSE(item->text.empty()) << item->id;
    EXPECT_TRUE(ids.insert(item->id).second) << "duplicate id " << item->id;
  }
  for (const MenuItem* popup : menu.popups) {
    bool hasCommand = false;
    for (const MenuItem& child : popup->items)
      hasCommand |= child.kind != MenuItem::Kind::separator;
    EXPECT_TRUE(hasCommand) << ansiToUtf8(popup->text);
  }
  EXPECT_EQ(menu.commands.size(), 82u);
  EXPECT_EQ(menuCommandIds().size(), ids.size());
}

TEST(MenuTable, BarOrderAndPositionsOthersRelyOn) {
  const std::vector<std::string> expected = {"&Datei", "&Termine", "&Wiedervorlage", "&Kalender",
                                             "Dru&cken", "&Fenster", "&Hilfe"};
  ASSERT_EQ(mainMenu().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(mainMenu()[i].text, expected[i]);
  EXPECT_EQ(mainMenu()[kAppointmentsPopup].text, "&Termine");
  EXPECT_EQ(mainMenu()[kRecurrencePopup].text, "&Wiedervorlage");
  EXPECT_EQ(mainMenu()[kWindowPopup].text, "&Fenster");
}

// Texts with umlauts are stored as Windows-1252 escapes; a slip there shows up here.
TEST(MenuTable, TextsReadAsTheProgramShowsThem) {
  struct Case {
    int id;
    const char* utf8;
  } cases[] = {
      {cmd::copyListAll, "&Alle Einträge..."},
      {cmd::checkTimeGrid, "Zeitraster p&rüfen"},
      {cmd::editConfiguration, "K&onfigurationsdatei ändern..."},
      {cmd::entryPriority, "&Priorität...\tSTRG+P"},
      {cmd::entryDelete, "&Löschen\tENTF"},
      {cmd::entryPaste, "&Einfügen\tUMSCHALT+EINFG"},
      {cmd::entryOverview, "&Übersicht..."},
      {cmd::ruleWeekly, "&Wöchentlich...\tSTRG+W"},
      {cmd::ruleYearly, "&Jährlich...\tSTRG+J"},
      {cmd::calendarChoose, "&Wählen...\tF7"},
      {cmd::printYearOverview, "&Jahresübersicht..."},
      {cmd::windowCascade, "&Überlappend\tUMSCHALT+F4"},
      {cmd::windowCloseAll, "&Alle schließen"},
      {cmd::helpIntroduction, "&Einführung"},
      {cmd::about, "&Info über Q4"},
      {cmd::exitProgram, "&Beenden"},
      {cmd::fileLoad, "&Laden...\tF3"},
      {cmd::printList, "&Liste drucken\tSTRG+L"},
      {cmd::entryCut, "&Ausschneiden\tUMSCHALT+ENTF"},
  };
  for (const Case& c : cases) {
    const MenuItem* item = findMenuItem(c.id);
    ASSERT_NE(item, nullptr) << c.id;
    EXPECT_EQ(ansiToUtf8(item->text), c.utf8) << c.id;
  }
  EXPECT_EQ(ansiToUtf8(mainMenu()[3].items[7].text), "Ände&rn");
}

TEST(MenuTable, HotKeysAreUniqueAndNameKnownCommands) {
  std::set<int> ids;
  for (size_t i = 0; i < frameHotKeys().size(); ++i) {
    const HotKeyEntry& entry = frameHotKeys()[i];
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
    EXPECT_NE(entry.key.letter == 0, entry.key.functionKey == 0) << entry.id;
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(frameHotKeys()[j].key == entry.key) << entry.id;
    // Ctrl+F7 is the one key without a menu item.
    if (entry.id != cmd::unusedHotKey) {
      EXPECT_NE(findMenuItem(entry.id), nullptr) << entry.id;
    }
  }
  EXPECT_EQ(hotKeyFor(cmd::calendarInfo), (HotKey{kCtrl, 0, 9}));
  EXPECT_EQ(hotKeyFor(cmd::noteEdit), (HotKey{kAlt, 0, 5}));
  EXPECT_EQ(hotKeyFor(cmd::printList), (HotKey{kCtrl, 'L', 0}));
  EXPECT_EQ(hotKeyFor(cmd::unusedHotKey), (HotKey{kCtrl, 0, 7}));
  // Keys the list handles itself are only shown, not accelerators of the frame.
  EXPECT_FALSE(hotKeyFor(cmd::entryEdit));
  EXPECT_FALSE(hotKeyFor(cmd::entryDelete));
  EXPECT_FALSE(hotKeyFor(cmd::entryPaste));
}

// The key an item shows after its tab, read as the table spells keys: a letter or a function key
// with STRG, UMSCHALT and ALT in any case. Other keys (EINGABETASTE, ENTF, EINFG) give nothing.
std::optional<HotKey> shownKey(const std::string& text) {
  const std::size_t tab = text.find('\t');
  if (tab == std::string::npos) return std::nullopt;
  std::string rest = text.substr(tab + 1);
  for (char& c : rest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  HotKey key;
  for (std::size_t plus; (plus = rest.find('+')) != std::string::npos; rest.erase(0, plus + 1)) {
    const std::string modifier = rest.substr(0, plus);
    key.modifiers |= modifier == "STRG" ? unsigned{kCtrl} : modifier == "UMSCHALT" ? unsigned{kShift} : modifier == "ALT" ? unsigned{kAlt} : 0u;
  }
  if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z')
    key.letter = rest[0];
  else if (rest.size() >= 2 && rest[0] == 'F' && std::isdigit(static_cast<unsigned char>(rest[1])))
    key.functionKey = std::stoi(rest.substr(1));
  else
    return std::nullopt;
  return key;
}

// An item shows exactly its accelerator, so a key typed as the menu shows it runs that item; the
// keys the list handles itself are shown but are no accelerators. Every key is spelt in German
// capitals (no item is left to Qt's "Ctrl+").
TEST(MenuTable, TheKeyShownBesideAnItemIsTheAcceleratorThatRunsIt) {
  Flattened menu;
  int shown = 0;
  for (const MenuItem* item : menu.commands) {
    const std::optional<HotKey> key = shownKey(item->text);
    shown += key.has_value();
    EXPECT_EQ(hotKeyFor(item->id), key) << ansiToUtf8(item->text);
    const std::size_t tab = item->text.find('\t');
    if (tab == std::string::npos) continue;
    const std::string keyText = item->text.substr(tab + 1);
    EXPECT_EQ(keyText, upperAscii(keyText)) << ansiToUtf8(item->text);
  }
  EXPECT_EQ(shown, 30);
}

// Every command of the appointment window is switched on by a group or by the window's own menu
// state (undo and the note commands); one in neither would stay greyed for ever.
TEST(MenuTable, EveryAppointmentWindowCommandCanBeSwitchedOn) {
  std::set<int> switched{cmd::entryUndo};
  for (auto group : {appointmentCommandsA(), appointmentCommandsB(), noteCommands()})
    switched.insert(group.begin(), group.end());
  std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
      if (item.kind == MenuItem::Kind::popup) walk(item.items);
      if (item.kind == MenuItem::Kind::command && item.target == CommandTarget::appointmentWindow) {
        EXPECT_TRUE(switched.count(item.id)) << item.id << " " << ansiToUtf8(item.text);
      }
    }
  };
  walk(mainMenu());
}

TEST(MenuTable, GroupsOnlyNameCommandsOfTheirKind) {
  // Groups may list ids that have no item (150, 168); all others must exist, and a group that
  // follows the appointment window must name only commands the appointment window answers,
  // apart from "&Alle speichern", which needs an open file but is carried out by the frame.
  std::set<int> seen;
  for (auto group : {appointmentCommandsA(), appointmentCommandsB()}) {
    for (int id : group) {
      EXPECT_TRUE(seen.insert(id).second) << id;
      const MenuItem* item = findMenuItem(id);
      if (!item) {
        EXPECT_TRUE(id == 150 || id == cmd::unusedHotKey) << id;
        continue;
      }
      if (id != cmd::fileSaveAll) {
        EXPECT_EQ(item->target, CommandTarget::appointmentWindow) << id;
      }
    }
  }
  for (int id : calendarCommands()) {
    const MenuItem* item = findMenuItem(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->target, CommandTarget::mainWindow) << id;
  }
  EXPECT_EQ(appointmentCommandsA().size(), 14u);
  EXPECT_EQ(appointmentCommandsB().size(), 26u);
  EXPECT_EQ(calendarCommands().size(), 19u);
}

}  // namespace
}  // namespace q4
