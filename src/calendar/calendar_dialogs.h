// The dialogs of the calendar list as models: "Kalender wählen" (which loaded definition a
// command works on), "Haupt- u. Nebenkalender wählen" (main and secondary calendar) and
// "Gewünschten Kalendertyp wählen" (the type of a new definition). Each is a struct of its
// control values that the Ui shows and fills back in, plus a check; the functions here run
// the dialogs and apply the answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_list.h"
#include "platform/ui.h"

namespace q4 {

constexpr int kChooseCalendarDialogId = 1120;
constexpr int kMainAndSecondaryDialogId = 1121;
constexpr int kCalendarTypeDialogId = 1125;

inline constexpr const char* kChooseCalendarTitle = "Kalender w\xE4hlen";
inline constexpr const char* kMainAndSecondaryTitle = "Haupt- u. Nebenkalender w\xE4hlen";
inline constexpr const char* kMainCalendarLabel = "Ha&uptkalender:";
inline constexpr const char* kSecondaryCalendarLabel = "&Nebenkalender:";
inline constexpr const char* kCalendarTypeTitle = "Gew\xFCnschten Kalendertyp w\xE4hlen";

// A list of the loaded definitions' file names, one chosen.
struct ChooseCalendarDialog : DialogData {
  std::vector<FilePath> fileNames;
  int selected = 0;  // index into fileNames
  int dialogId() const override { return kChooseCalendarDialogId; }
  // The selection names an entry.
  bool check() const { return selected >= 0 && selected < static_cast<int>(fileNames.size()); }
};

// Two drop-down lists over the same file names.
struct MainAndSecondaryDialog : DialogData {
  std::vector<FilePath> fileNames;
  int mainIndex = 0;
  int secondaryIndex = -1;  // -1: no secondary calendar
  int dialogId() const override { return kMainAndSecondaryDialogId; }
  bool check() const {
    const int n = static_cast<int>(fileNames.size());
    return mainIndex >= 0 && mainIndex < n && secondaryIndex >= -1 && secondaryIndex < n;
  }
};

// Seven radio buttons in the order of kCalendarTypeLetters ("GEFHJMN"); the first preselected.
struct CalendarTypeDialog : DialogData {
  int choice = 0;
  int dialogId() const override { return kCalendarTypeDialogId; }
  bool check() const { return choice >= 0 && choice < 7; }
  char typeLetter() const { return kCalendarTypeLetters[choice]; }
};

// None with no definition loaded, the only one with one, otherwise the one picked in
// "Kalender wählen" (none on "&Abbruch").
CalendarDefinition* chooseCalendar(Ui& ui, const CalendarList& list);

// Menu "&Wählen...": "Kein Kalendarium geladen!" with none, "Nur ein Kalender geladen!" with
// one; otherwise the dialog preset to the current main and secondary calendar, and on "O&k"
// the chosen ones become main and secondary calendar. True when they were set.
bool chooseMainAndSecondary(Ui& ui, CalendarList& list);

// The type of a new definition; none when cancelled.
std::optional<char> chooseCalendarType(Ui& ui);

// Shows a dialog until its check passes or it is closed with another button than O&k (a value
// that fails its check beeps and shows the dialog again). Answers the closing button.
template <class Dialog>
int runCheckedDialog(Ui& ui, Dialog& dialog) {
  for (;;) {
    const int button = ui.showDialog(dialog);
    if (button != kDialogOk || dialog.check()) return button;
    ui.beep();
  }
}

}  // namespace q4
