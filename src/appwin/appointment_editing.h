// The commands of the "&Termine" menu that create and change appointments: the appointment
// dialog 105 "Termin eingeben" (edit and new), moving and copying the selected appointments to
// another date, the priority of several appointments at once, the time-grid settings of a file
// (dialog 119 "Zeitraster") and the note number. Dialogs work on copies; every change reaches
// the file through placeAppointment (dates and times) or saveEntry (everything else), and the
// windows follow through the store's announcements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "appointments/list_entry.h"
#include "platform/ui.h"

namespace q4 {

class AppointmentWindow;

inline constexpr char kTextTimeInvalid124[] = "Uhrzeit: Ung\xFCltige Angabe!";
inline constexpr char kTextDurationInvalid125[] = "Dauer: Ung\xFCltige Angabe!";
inline constexpr char kTextDurationTooLong126[] = "Maximal zul\xE4ssige Dauer: %d Minuten!";
inline constexpr char kTextPriorityInvalid142[] = "Priorit\xE4t: ung\xFCltige Angabe (0..65535)";
inline constexpr char kTextNoticeInvalid143[] = "Voranzeige: ung\xFCltige Angabe (0..99)";
inline constexpr char kTextStepInvalid146[] = "Abstand: ung\xFCltige Angabe!";
inline constexpr char kTextNoteNumberInvalid202[] = "Ung\xFCltige Angabe (0 - 99999999)";
// Asked when the file's DOS character set lacks a character of the text; the stored text follows.
inline constexpr char kTextCharactersReplaced[] =
    "Der Zeichensatz der Datei kennt nicht alle Zeichen des Textes. So eintragen?\n\n";
inline constexpr char kTextNoteNumberCaption[] = "Notiz-Nummer \xE4ndern";
inline constexpr char kTextNoteNumberPrompt[] = "&Neue Nummer:";
inline constexpr char kTextPriorityCaption[] = "Priorit\xE4t eingeben";
inline constexpr char kTextPriorityPrompt[] = "Priorit\xE4t :";

// A time as the dialogs read it: hour and minute, kNoTime for both when the text is empty.
struct ParsedTime {
  std::uint8_t hour;
  std::uint8_t minute;
};
// '9:30', '09.30' and '9 30' give half past nine; '930', '9', '24:00' are invalid (none).
std::optional<ParsedTime> parseTime(const std::string& text);
// The time as list lines show it ('09:30'); empty without a time.
std::string timeText(std::uint8_t hour, std::uint8_t minute);
// A grid time (hour * 256 + minute) as text.
std::string gridTimeText(std::uint16_t value);

// Dialog 105 "Termin eingeben". The buttons "&Datum:" (102), "Start für &Makros:" (115) and
// "&Notiz" (110) close the dialog with their id; the model does their work and shows the
// dialog again with the values as they stand.
struct AppointmentDialog : DialogData {
  static constexpr int kId = 105;
  static constexpr int kDateButton = 102;
  static constexpr int kNoteButton = 110;
  static constexpr int kMacroButton = 115;
  int dialogId() const override { return kId; }
  std::string text;          // 101
  std::string dateText;      // 103
  std::string time;          // 104
  std::string duration;      // 105, hidden with a time grid
  bool showDuration = true;
  std::string priority;      // 111
  std::string advance;       // 108
  bool inWorkingDays = false;  // 210 "&Werktage" (else 109 "Ta&ge")
  bool moveAllowed = false;  // 112, shown only with a time grid
  bool showMoveAllowed = false;
  bool wakeUp = false;       // 113
  bool runProgram = false;   // 114
  std::string macroText;     // 116
  std::string noteText;      // 130
};

// Dialog 119 "Zeitraster".
struct TimeGridDialog : DialogData {
  static constexpr int kId = 119;
  int dialogId() const override { return kId; }
  int confirmMoves = 0;  // 105 / 106 / 107
  bool defaultMoveAllowed = false;  // 112
  bool moveLaterFirst = true;       // 101 "h&inten", else 102 "&vorne"
  bool changeDay = false;           // 103
  bool skipHolidays = false;        // 104
  std::string priority;             // 111
  std::string start;                // 109
  std::string end;                  // 110
  std::string step;                 // 108
};

// "(00000012)" or "(keine)".
std::string noteNumberText(std::int32_t noteNumber);

// The defaults of a new appointment of the window's file.
ListEntry newAppointmentDefaults(const AppointmentWindow& window);

void editAppointment(AppointmentWindow& window);
void newAppointment(AppointmentWindow& window);
void moveToDate(AppointmentWindow& window);
void copyToDate(AppointmentWindow& window);
void setPriority(AppointmentWindow& window);
void editTimeGrid(AppointmentWindow& window);
void changeNoteNumber(AppointmentWindow& window);

}  // namespace q4
