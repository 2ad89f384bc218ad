// The dialogs a placement shows, as structs of their control values: 120 "Zeit nicht im
// Raster!", 115 "Kein Termin frei!", 131 "Kein Termin darf verschoben werden!", 117 the move
// confirmation, 126 "Terminkollision!" and 129 "Terminüberschneidung!". Texts arrive formatted
// (appointment texts with their macros expanded, dates in the main calendar); the radio
// buttons are one `choice` holding the id of the checked button.
#pragma once

#include <string>

#include "platform/ui.h"

namespace q4 {

struct GridMismatchDialog : DialogData {
  static constexpr int kId = 120;
  enum Choice { enterAsIs = 201, cancel = 202, skip = 203, earlier = 204, later = 205 };
  std::string text;         // 101
  std::string timeText;     // 102, with "(zu früh)!" or "(zu spät)!"
  std::string earlierText;  // 103, empty when too early
  std::string laterText;    // 104, empty when too late
  std::string dateText;     // not shown by the dialog; for a report of the question
  bool skipHidden = false;  // noSkip
  int choice = enterAsIs;
  int dialogId() const override { return kId; }
};

struct NoFreeTimeDialog : DialogData {
  static constexpr int kId = 115;
  enum Choice { doubleBook = 201, changeDay = 202, cancel = 203, skip = 204 };
  std::string text;      // 101
  std::string dateText;  // 102
  std::string timeText;  // 103
  std::string otherText;  // not shown by the dialog: the appointment at that time, for a report
  bool skipHidden = false;
  int choice = doubleBook;
  int dialogId() const override { return kId; }
};

struct NoMoveAllowedDialog : DialogData {
  static constexpr int kId = 131;
  enum Choice { moveOld = 201, moveNew = 202, doubleBook = 203, cancel = 204, skip = 205 };
  std::string dateText;  // 101
  std::string timeText;  // 102
  std::string oldText;   // 103 "Alt:"
  std::string newText;   // 104 "Neu:"
  bool skipHidden = false;
  int choice = moveOld;
  int dialogId() const override { return kId; }
};

// "&Ja" closes with kDialogOk, "&Abbruch" with kDialogCancel, "&Ignorieren" with kIgnore.
struct ConfirmMoveDialog : DialogData {
  static constexpr int kId = 117;
  static constexpr int kIgnore = 103;
  std::string question;  // "Soll Termin ... verlegt werden?"
  int dialogId() const override { return kId; }
};

// "O&k" (skip this appointment) or "&Abbruch".
struct CollisionDialog : DialogData {
  static constexpr int kId = 126;
  std::string text;       // 101
  std::string otherText;  // 102
  std::string dateText;   // not shown by the dialog: where they collide, for a report
  std::string timeText;
  int dialogId() const override { return kId; }
};

// "&Ja" (kDialogOk) shortens the first appointment, "&Abbruch" cancels. A Ui without the
// dialog's buttons (the command line) may also answer kPassOver: the new appointment is passed
// over, unless skipHidden (noSkip), when it counts as "&Abbruch".
struct OverlapDialog : DialogData {
  static constexpr int kId = 129;
  static constexpr int kPassOver = 103;
  bool skipHidden = false;
  std::string firstText;    // 101
  std::string dateText;     // 102
  std::string firstStart;   // 103
  std::string firstEnd;     // 104
  std::string secondText;   // 105
  std::string secondStart;  // 106
  int dialogId() const override { return kId; }
};

inline constexpr char kTextTooEarly[] = "(zu fr\xFC" "h)!";
inline constexpr char kTextTooLate[] = "(zu sp\xE4t)!";
inline constexpr char kTextNoGridDefined[] = "Kein Zeitraster definiert!";
inline constexpr char kTextPackingNotNeeded[] = "Packen nicht erforderlich!";
inline constexpr char kTextDeleteUnusedNotes[] = "Unbenutzte Notiz-Dateien l\xF6schen?";
inline constexpr char kTextNoFreeTime[] = "Kein Termin frei!";

}  // namespace q4
