// The menu command "&Tagesübersicht..." and its dialogs as models: the dialog 127
// "Tagesübersicht" with its checks in their fixed order, the header dialog 128
// "Kopfüberschrift" with its style dialog 116, the calendar dialog 124 "Hauptkalender" (also
// "Nebenkalender") with its style dialog 109 "Hervorhebungen", the font buttons, the date and
// file buttons and printing from the dialog.
//
// The registry ids of these dialogs are their resource numbers plus 2000, so that they cannot
// meet another subsystem's dialog that happens to carry the same number.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "calendar/calendar_list.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "print/day_overview.h"

namespace q4 {

struct AppointmentStore;

inline constexpr const char* kSecondaryCalendarCaption64 = "Nebenkalender";
inline constexpr const char* kMainCalendarCaption = "Hauptkalender";
inline constexpr const char* kWritingLinesName61 = "Leerzeilen pro Tag";
inline constexpr const char* kRuleDistanceName62 = "Abstand der Leerzeilen";
inline constexpr const char* kLeftIndentName63 = "linker Einzug";
inline constexpr const char* kStartDateCaption158 = "Startdatum eingeben";
inline constexpr const char* kEndDateCaption159 = "Enddatum eingeben";

constexpr int kDayDialogIdOffset = 2000;

// Dialog 127 "Tagesübersicht" (help context 135). Number fields hold what the person typed.
struct DayOverviewDialog : DialogData {
  static constexpr int kResource = 127;
  static constexpr int kId = kDayDialogIdOffset + kResource;
  static constexpr int kHelpContext = 135;
  static constexpr int kPrint = 106;            // "&Druck"
  static constexpr int kFont = 108;             // "&Schrift"
  static constexpr int kHeader = 127;           // "Ko&pf  >>"
  static constexpr int kMainCalendar = 128;     // "Hauptkalende&r  >>"
  static constexpr int kOtherCalendars = 129;   // "&Übrige Kalender  >>"
  static constexpr int kStartDate = 132;        // "S&tartdatum:  >>"
  static constexpr int kEndDate = 133;          // "Enddatu&m:  >>"
  static constexpr int kFile = 137;             // "D&ateiname:"
  int dialogId() const override { return kId; }

  std::uint8_t pageFeed = 3;   // 101..104
  std::uint8_t calendars = 0;  // 106..108
  std::string marginLeft, marginRight, marginTop, marginBottom;  // 109..112
  std::string writingLines;         // 113
  std::uint8_t writingLineRule = 3; // 114..118
  std::string ruleDistance;         // 119
  std::uint8_t dayRule = 2;         // 121..125
  bool insertNotes = true;          // 130
  std::string leftIndent;           // 131
  std::string startText, endText;   // 134, 135 (shown only)
  bool insertAppointments = true;   // 136
  FilePath fileName;                // 138 (shown only)
  bool hyphenation = true;          // 142
  bool justified = true;            // 143
};

// Dialog 128 "Kopfüberschrift" (help context 135).
struct HeaderDialog : DialogData {
  static constexpr int kResource = 128;
  static constexpr int kId = kDayDialogIdOffset + kResource;
  static constexpr int kStyles = 107;  // "S&til"
  static constexpr int kFont = 108;    // "&Schrift"
  int dialogId() const override { return kId; }

  std::uint8_t when = 2;  // 101..103: never, weekly, monthly
  bool atPageStart = true;            // 104
  std::uint8_t pieces = 0x0B;         // 106 month, 105 year, 108 week, 109 leap, 111 Julian, 112 indiction
  bool monthAsDigits = false;         // 107
  bool onlyInLeapYears = false;       // 110
  std::string blankLines;             // 113
  std::uint8_t rule = 1;              // 114..118
};

// Dialog 116 "Kopfüberschrift - Hervorhebungen": the six header styles in storage order.
struct HeaderStylesDialog : DialogData {
  static constexpr int kResource = 116;
  static constexpr int kId = kDayDialogIdOffset + kResource;
  int dialogId() const override { return kId; }
  std::array<HighlightStyle, 6> styles{};
};

// Dialog 124 "Hauptkalender" for one group of calendar information (the caption is
// "Nebenkalender" for the other calendars).
struct CalendarInfoDialog : DialogData {
  static constexpr int kResource = 124;
  static constexpr int kId = kDayDialogIdOffset + kResource;
  static constexpr int kStyles = 115;  // "S&til"
  static constexpr int kFont = 116;    // "&Schrift"
  int dialogId() const override { return kId; }

  std::string caption = kMainCalendarCaption;
  std::uint8_t items = 0;                     // 101, 103..108
  bool monthAsDigits = false;                 // 102
  std::uint8_t weekNumber = 1;                // 109..111
  HolidayMode holidays = HolidayMode::all;    // 112..114
};

// Dialog 109 "Hervorhebungen": the ten styles of a group, the seven items first, then the
// date, the holidays and the week number.
struct InfoStylesDialog : DialogData {
  static constexpr int kResource = 109;
  static constexpr int kId = kDayDialogIdOffset + kResource;
  int dialogId() const override { return kId; }
  std::array<HighlightStyle, 10> styles{};
};

DayOverviewDialog dayDialogFromSettings(const DayOverviewSettings& settings, const CalendarSystem& main);
HeaderDialog headerDialogFromSettings(const DayOverviewSettings& settings);
CalendarInfoDialog infoDialogFromSettings(const CalendarInfoSettings& group, bool main);
InfoStylesDialog infoStylesFromSettings(const CalendarInfoSettings& group);
void storeInfoStyles(const InfoStylesDialog& dialog, CalendarInfoSettings& group);
void storeInfoDialog(const CalendarInfoDialog& dialog, CalendarInfoSettings& group);

// The date shown for a stored date: its standard text, or the main calendar's current date's
// when it is 0 or not valid there.
std::string shownDate(DayNumber date, const CalendarSystem& main);

// The checks of "O&k" and "&Druck" of dialog 127 in their order; the first failure is shown
// (message 48) and answers false. On success the dialog's values are in the settings.
bool checkDayOverviewDialog(Ui& ui, const DayOverviewDialog& dialog, DayOverviewSettings& settings);
// The check of dialog 128's "O&k": the blank lines under the header 0..99.
bool checkHeaderDialog(Ui& ui, const HeaderDialog& dialog, DayOverviewSettings& settings);

// Prints with the appointments of the settings' file when they are to be inserted (the file
// is opened for the run through `store`; without a store none are inserted). False when the
// file could not be read or printing failed.
bool printDayOverviewWithAppointments(DrawingPrinter& printer, const CalendarList& calendars,
                                      DayOverviewSettings& settings, AppointmentStore* store, Clock& clock);

// What the command runs on besides the person and the printer.
struct DayOverviewServices {
  const CalendarList& calendars;
  Clock& clock;
  AppointmentStore* store = nullptr;  // none: no appointments are inserted
  // The date-picking dialog titled with the caption; none when cancelled.
  std::function<std::optional<DayNumber>(const std::string& caption)> pickDate;
};

// Command 135: the dialog over `settings` with a printer from `factory`. Any ending but "O&k"
// or "&Druck" restores the settings as they were.
void runDayOverviewCommand(Ui& ui, const DayOverviewServices& services, DayOverviewSettings& settings,
                           const PrintDeviceFactory& factory);

}  // namespace q4
