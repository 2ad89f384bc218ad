// The menu command "&Jahresübersicht..." and its dialogs as models: the dialog 112
// "Jahresübersicht" with its checks in their fixed order, the style dialog 111
// "Jahresübersicht - Hervorhebungen", the two font buttons and printing from the dialog.
#pragma once

#include <array>
#include <string>

#include "calendar/calendar_list.h"
#include "platform/ui.h"
#include "print/year_overview.h"

namespace q4 {

inline constexpr const char* kInvalidValueText48 = "%s: ung\xFCltige Angabe (%d bis %d)!";
inline constexpr const char* kBlankLinesName49 = "Leerzeilen";
inline constexpr const char* kMarginLeftName50 = "Rand links";
inline constexpr const char* kMarginRightName51 = "Rand rechts";
inline constexpr const char* kMarginTopName52 = "Rand oben";
inline constexpr const char* kMarginBottomName53 = "Rand unten";
inline constexpr const char* kYearName54 = "Jahr";
inline constexpr const char* kYearZeroText55 = "Jahr darf nicht 0 sein!";
inline constexpr const char* kLayoutTooWideText56 =
    "Gew\xE4hltes Layout pa\xDFt nicht auf das eingestellte Papierformat! - Neueingabe?";

// Message 48 for a field.
std::string invalidValueMessage(const std::string& field, int low, int high);

// Dialog 112 "Jahresübersicht" (help context 134). The number fields are the texts the person
// typed; the check turns them into settings.
struct YearOverviewDialog : DialogData {
  static constexpr int kId = 112;
  static constexpr int kHelpContext = 134;
  static constexpr int kPrint = 106;      // "&Druck"
  static constexpr int kStyles = 107;     // "S&til"
  static constexpr int kTableFont = 108;  // "&Schrift"
  static constexpr int kTitleFont = 109;  // "&Jahr"
  int dialogId() const override { return kId; }

  bool frame = true;                            // 201
  bool weekNumbers = true;                      // 202
  bool threePerRow = true;                      // 203 / 204
  HolidayMode holidayMode = HolidayMode::all;   // 205..207
  bool oneColumnList = false;                   // 208 / 209
  std::string blankLines;                       // 210, at most 3 characters
  std::string marginLeft, marginRight, marginTop, marginBottom;  // 211..214, at most 2
  std::string year;                             // 217, at most 5
};

// Dialog 111 "Jahresübersicht - Hervorhebungen": the seven styles in the order holidays in
// the table, holiday list, first weekend day, second weekend day, week numbers, month names,
// weekday labels.
struct YearStylesDialog : DialogData {
  static constexpr int kId = 111;
  static constexpr int kHelpContext = 134;
  int dialogId() const override { return kId; }
  std::array<HighlightStyle, 7> styles{};
};

YearOverviewDialog yearDialogFromSettings(const YearOverviewSettings& settings);
YearStylesDialog stylesDialogFromSettings(const YearOverviewSettings& settings);
void storeStyles(const YearStylesDialog& dialog, YearOverviewSettings& settings);

// The checks of "Ok" and "&Druck" in their order; the first failure is shown and answers
// false (the dialog stays open). Question 56 answered Yes also answers false.
bool checkYearOverviewDialog(Ui& ui, const YearOverviewDialog& dialog, const CalendarSystem& main,
                             DrawingPrinter& printer, YearOverviewSettings& settings);

// Step 3 of the command: a set table font is selected, otherwise the printer's font becomes
// the table font.
void takeTableFont(DrawingPrinter& printer, YearOverviewSettings& settings);

// Command 134: the dialog over `settings` with a printer from `factory`. Any ending but "Ok"
// or "&Druck" restores the settings as they were.
void runYearOverviewCommand(Ui& ui, const CalendarList& calendars, YearOverviewSettings& settings,
                            const PrintDeviceFactory& factory);

// Command 133 "&Installation...": the set-up dialog of the default printer.
void runPrinterSetupCommand(Ui& ui, const PrintDeviceFactory& factory);

}  // namespace q4
