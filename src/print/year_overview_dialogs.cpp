// The year-overview command and its dialogs; see year_overview_dialogs.h.
#include "print/year_overview_dialogs.h"

#include <cstdio>

#include "calendar/calendar_definition.h"
#include "platform/dialog_fields.h"

namespace q4 {

namespace {

// Runs the year-overview dialog in a loop over the caller's settings. Number fields travel as
// text: settings are turned into a dialog model, and Ok or print sends that model through the
// range checks and the paper-width check back into the settings. The font and style buttons write
// to the settings at once and show the dialog again. A copy taken at the start undoes all of this
// when the dialog ends any other way.
std::string numberText(int value) { return std::to_string(value); }

// Leaves out untouched when the text is no number or lies outside low..high, both limits included.
// For a margin with limits 0 and 99, "99" is stored, while "100" shows the message and answers
// false.
bool readField(Ui& ui, const std::string& text, const char* name, int low, int high, std::int16_t& out) {
  int value = 0;
  if (!readEditNumber(text, value) || value < low || value > high) {
    showError(ui, invalidValueMessage(name, low, high));
    return false;
  }
  out = static_cast<std::int16_t>(value);
  return true;
}

}  // namespace

std::string invalidValueMessage(const std::string& field, int low, int high) {
  // snprintf cuts a longer message to 299 characters plus the terminator instead of writing past
  // the buffer.
  char buffer[300];
  std::snprintf(buffer, sizeof buffer, kInvalidValueText48, field.c_str(), low, high);
  return buffer;
}

YearOverviewDialog yearDialogFromSettings(const YearOverviewSettings& s) {
  YearOverviewDialog d;
  d.frame = s.frame != 0;
  d.weekNumbers = s.weekNumbers != 0;
  d.threePerRow = s.threePerRow != 0;
  d.holidayMode = s.holidayMode;
  d.oneColumnList = s.oneColumnList != 0;
  d.blankLines = numberText(s.blankLines);
  d.marginLeft = numberText(s.marginLeft);
  d.marginRight = numberText(s.marginRight);
  d.marginTop = numberText(s.marginTop);
  d.marginBottom = numberText(s.marginBottom);
  d.year = numberText(s.year);
  return d;
}

YearStylesDialog stylesDialogFromSettings(const YearOverviewSettings& s) {
  YearStylesDialog d;
  // The positions here must match the indexes in storeStyles; changing the order in one place
  // alone would swap styles.
  d.styles = {s.holidayStyle,   s.holidayListStyle, s.firstWeekendStyle, s.secondWeekendStyle,
              s.weekNumberStyle, s.monthNameStyle,  s.weekdayStyle};
  return d;
}

void storeStyles(const YearStylesDialog& d, YearOverviewSettings& s) {
  s.holidayStyle = d.styles[0];
  s.holidayListStyle = d.styles[1];
  s.firstWeekendStyle = d.styles[2];
  s.secondWeekendStyle = d.styles[3];
  s.weekNumberStyle = d.styles[4];
  s.monthNameStyle = d.styles[5];
  s.weekdayStyle = d.styles[6];
}

// Writes into the settings while checking, so a failure leaves the earlier fields already stored.
// The command makes up for this by restoring its copy on cancel.
bool checkYearOverviewDialog(Ui& ui, const YearOverviewDialog& d, const CalendarSystem& main,
                             DrawingPrinter& printer, YearOverviewSettings& s) {
  s.frame = d.frame;
  s.weekNumbers = d.weekNumbers;
  s.threePerRow = d.threePerRow;
  s.holidayMode = d.holidayMode;
  s.oneColumnList = d.oneColumnList;
  // The || chain stops at the first bad field, so one message appears per attempt and later fields
  // keep their old values.
  if (!readField(ui, d.blankLines, kBlankLinesName49, 0, 5, s.blankLines) ||
      !readField(ui, d.marginLeft, kMarginLeftName50, 0, 99, s.marginLeft) ||
      !readField(ui, d.marginRight, kMarginRightName51, 0, 99, s.marginRight) ||
      !readField(ui, d.marginTop, kMarginTopName52, 0, 99, s.marginTop) ||
      !readField(ui, d.marginBottom, kMarginBottomName53, 0, 99, s.marginBottom) ||
      !readField(ui, d.year, kYearName54, main.minYear(), main.maxYear(), s.year))
    return false;
  // Zero needs its own check because a calendar's year range may run across it, and the command
  // treats a stored 0 as "no year chosen".
  if (s.year == 0) {
    showError(ui, kYearZeroText55);
    return false;
  }
  // The layout is measured with the selected font, so the table font has to be selected before
  // computeYearLayout.
  printer.selectFont(s.tableFont);
  const YearLayout layout = computeYearLayout(printer, main, s);
  if (requiredYearWidth(layout, printer, s) > printer.lastColumn()) {
    ui.beep();
    const MessageAnswer a = ui.messageBox(
        {kLayoutTooWideText56, "Achtung!", MessageIcon::exclamation, MessageButtons::yesNo});
    // Yes means the person wants to enter new values, so the dialog stays open; any other answer
    // accepts the too-wide layout.
    if (a == MessageAnswer::yes) return false;
  }
  return true;
}

void takeTableFont(DrawingPrinter& printer, YearOverviewSettings& s) {
  if (s.tableFont.isSet()) {
    printer.selectFont(s.tableFont);
  } else {
    s.tableFont = printer.currentFont();
  }
}

void runYearOverviewCommand(Ui& ui, const CalendarList& calendars, YearOverviewSettings& settings,
                            const PrintDeviceFactory& factory) {
  const CalendarDefinition* main = calendars.mainCalendar();
  if (!main) return;
  // Copied before the table font and the year are filled in, so cancelling takes back those
  // defaults too.
  const YearOverviewSettings kept = settings;
  DrawingPrinter printer(ui, factory);
  if (!printer.hasDeviceContext()) return;
  takeTableFont(printer, settings);
  if (settings.year == 0) settings.year = static_cast<std::int16_t>(main->currentDate().year);

  // Built once, outside the loop, so that typed text survives the font and style buttons and
  // failed checks.
  YearOverviewDialog dialog = yearDialogFromSettings(settings);
  for (;;) {
    const int button = ui.showDialog(dialog);
    if (button == YearOverviewDialog::kTableFont) {
      printer.chooseFont(settings.tableFont);
      continue;
    }
    if (button == YearOverviewDialog::kTitleFont) {
      printer.chooseFont(settings.titleFont);
      // Makes the table font the selected one again after the title font was chosen.
      printer.selectFont(settings.tableFont);
      continue;
    }
    if (button == YearOverviewDialog::kStyles) {
      YearStylesDialog styles = stylesDialogFromSettings(settings);
      if (ui.showDialog(styles) == kDialogOk) storeStyles(styles, settings);
      continue;
    }
    if (button == kDialogOk || button == YearOverviewDialog::kPrint) {
      if (!checkYearOverviewDialog(ui, dialog, *main, printer, settings)) continue;
      if (button == YearOverviewDialog::kPrint) printYearOverview(printer, *main, settings);
      return;
    }
    settings = kept;
    return;
  }
}

void runPrinterSetupCommand(Ui& ui, const PrintDeviceFactory& factory) {
  DrawingPrinter printer(ui, factory);
  if (printer.hasDeviceContext()) printer.setupDialog();
}

}  // namespace q4
