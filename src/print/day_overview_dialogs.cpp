// The day-overview command and its dialogs; see day_overview_dialogs.h.
#include "print/day_overview_dialogs.h"

#include <memory>

#include "appwin/loading.h"
#include "platform/dialog_fields.h"
#include "print/year_overview_dialogs.h"

namespace q4 {

namespace {

// A number field with its name in message 48 and where its value goes.
struct NumberField {
  // Text and target are references, so an entry lives only for the call of readFields() it is
  // written in.
  const std::string& text;
  const char* name;
  std::int16_t& value;
};

// The fields in their order; the first one that is no number within 0..99 is reported.
bool readFields(Ui& ui, std::initializer_list<NumberField> fields) {
  for (const NumberField& f : fields) {
    int value = 0;
    if (!readEditNumber(f.text, value) || value < 0 || value > 99) {
      showError(ui, invalidValueMessage(f.name, 0, 99));
      return false;
    }
    // The range check above makes the narrowing harmless, as 99 fits easily.
    f.value = static_cast<std::int16_t>(value);
  }
  return true;
}

FileDialogSpec appointmentFileDialog() {
  FileDialogSpec request;
  request.title = "Termindatei";
  request.filters = {{"Termindateien (*.TQ4)", kAppointmentFileFilter}};
  return request;
}

}  // namespace

// A date of 0, or one the main calendar does not know, is shown as today. Just the text is
// affected; the setting keeps its value.
std::string shownDate(DayNumber date, const CalendarSystem& main) {
  if (date == 0 || !main.isDayNumberValid(date)) date = main.currentDayNumber();
  return main.formatDate(date);
}

// Fills the dialog from the settings, with numbers as text because they are typed into edit
// fields. checkDayOverviewDialog() is the way back and must cover the same fields, except for the
// dates.
DayOverviewDialog dayDialogFromSettings(const DayOverviewSettings& s, const CalendarSystem& main) {
  DayOverviewDialog d;
  d.pageFeed = s.pageFeed;
  d.calendars = s.calendars;
  d.marginLeft = std::to_string(s.marginLeft);
  d.marginRight = std::to_string(s.marginRight);
  d.marginTop = std::to_string(s.marginTop);
  d.marginBottom = std::to_string(s.marginBottom);
  d.writingLines = std::to_string(s.writingLines);
  d.writingLineRule = s.writingLineRule;
  d.ruleDistance = std::to_string(s.ruleDistance);
  d.dayRule = s.dayRule;
  d.insertNotes = s.insertNotes != 0;
  d.leftIndent = std::to_string(s.leftIndent);
  // The date texts are for display and are not read back: a picked date goes straight into the
  // settings.
  d.startText = shownDate(s.startDate, main);
  d.endText = shownDate(s.endDate, main);
  d.insertAppointments = s.insertAppointments != 0;
  d.fileName = s.appointmentFile;
  d.hyphenation = s.hyphenation != 0;
  d.justified = s.justified != 0;
  return d;
}

HeaderDialog headerDialogFromSettings(const DayOverviewSettings& s) {
  HeaderDialog d;
  d.when = s.headerWhen;
  d.atPageStart = s.headerAtPageStart != 0;
  d.pieces = s.headerPieces;
  d.monthAsDigits = s.headerMonthAsDigits != 0;
  // The dialog asks the opposite of what the setting holds; checkHeaderDialog() turns it round
  // again.
  d.onlyInLeapYears = s.leapYearAlways == 0;
  d.blankLines = std::to_string(s.headerBlankLines);
  d.rule = s.headerRule;
  return d;
}

// Both calendar groups use the same dialog, and main only changes the caption. The styles are not
// part of it; they have a dialog of their own.
CalendarInfoDialog infoDialogFromSettings(const CalendarInfoSettings& g, bool main) {
  CalendarInfoDialog d;
  d.caption = main ? kMainCalendarCaption : kSecondaryCalendarCaption64;
  d.items = g.items;
  d.monthAsDigits = g.monthAsDigits != 0;
  d.weekNumber = g.weekNumber;
  d.holidays = g.holidays;
  return d;
}

// Takes over the choices of this dialog and leaves the group's styles alone, which
// storeInfoStyles() may have changed while the dialog was open.
void storeInfoDialog(const CalendarInfoDialog& d, CalendarInfoSettings& g) {
  g.items = d.items;
  g.monthAsDigits = d.monthAsDigits;
  g.weekNumber = d.weekNumber;
  g.holidays = d.holidays;
}

// Puts all styles of a group into one row: the items' styles from 0, then date at 7, holidays at 8
// and week number at 9. storeInfoStyles() relies on the same positions.
InfoStylesDialog infoStylesFromSettings(const CalendarInfoSettings& g) {
  InfoStylesDialog d;
  std::copy(g.itemStyles.begin(), g.itemStyles.end(), d.styles.begin());
  d.styles[7] = g.dateStyle;
  d.styles[8] = g.holidayStyle;
  d.styles[9] = g.weekNumberStyle;
  return d;
}

void storeInfoStyles(const InfoStylesDialog& d, CalendarInfoSettings& g) {
  // Only the first seven belong to the items; the three after them are stored one by one below.
  std::copy(d.styles.begin(), d.styles.begin() + 7, g.itemStyles.begin());
  g.dateStyle = d.styles[7];
  g.holidayStyle = d.styles[8];
  g.weekNumberStyle = d.styles[9];
}

// Moves the dialog's entries into the settings and returns false after reporting a bad number. The
// plain choices are stored before the numbers are checked, so a refusal leaves the settings partly
// changed; the dialog stays open then, and cancelling it restores them all.
bool checkDayOverviewDialog(Ui& ui, const DayOverviewDialog& d, DayOverviewSettings& s) {
  s.pageFeed = d.pageFeed;
  s.calendars = d.calendars;
  s.writingLineRule = d.writingLineRule;
  s.dayRule = d.dayRule;
  s.insertNotes = d.insertNotes;
  s.insertAppointments = d.insertAppointments;
  s.hyphenation = d.hyphenation;
  s.justified = d.justified;
  if (!readFields(ui, {{d.marginLeft, kMarginLeftName50, s.marginLeft},
                       {d.marginRight, kMarginRightName51, s.marginRight},
                       {d.marginTop, kMarginTopName52, s.marginTop},
                       {d.marginBottom, kMarginBottomName53, s.marginBottom},
                       {d.writingLines, kWritingLinesName61, s.writingLines},
                       {d.ruleDistance, kRuleDistanceName62, s.ruleDistance},
                       {d.leftIndent, kLeftIndentName63, s.leftIndent}}))
    return false;
  // The whole name is kept for the run, so that a file deep in a directory tree prints; only
  // a printer-settings file is limited to 79 characters of it.
  s.appointmentFile = d.fileName;
  return true;
}

bool checkHeaderDialog(Ui& ui, const HeaderDialog& d, DayOverviewSettings& s) {
  // Read into a local value first, so a refused number leaves all header settings as they were.
  std::int16_t blank = 0;
  if (!readFields(ui, {{d.blankLines, kBlankLinesName49, blank}})) return false;
  s.headerBlankLines = blank;
  s.headerWhen = d.when;
  s.headerAtPageStart = d.atPageStart;
  s.headerPieces = d.pieces;
  s.headerMonthAsDigits = d.monthAsDigits;
  s.leapYearAlways = d.onlyInLeapYears ? 0 : 1;
  s.headerRule = d.rule;
  return true;
}

// Reads the appointments of the whole period before printing begins, so a file that cannot be read
// stops the command before any job is started.
bool printDayOverviewWithAppointments(DrawingPrinter& printer, const CalendarList& calendars,
                                      DayOverviewSettings& settings, AppointmentStore* store, Clock& clock) {
  const CalendarDefinition* main = calendars.mainCalendar();
  if (!main) return false;
  // The file is read for exactly this period, so zeros and a reversed order must be settled
  // beforehand. printDayOverview() settles again, which then changes nothing.
  settlePeriod(settings, *main);
  // Declared outside the condition because the source made from it points to this object, which
  // must live until printing has returned.
  std::unique_ptr<AppointmentFileDays> days;
  // Without the wish for appointments, a file name or a store the overview is printed with no
  // appointments, which is not an error.
  if (settings.insertAppointments && !settings.appointmentFile.empty() && store) {
    days = std::make_unique<AppointmentFileDays>(*store, settings.appointmentFile, settings.startDate,
                                                 settings.endDate, settings.insertNotes != 0, calendars, clock);
    if (!days->ok()) return false;
  }
  return printDayOverview(printer, calendars, settings, days ? days->source() : DayAppointmentSource{});
}

namespace {

// The header and date fonts are chosen without touching the printer's current font: an unset
// base font takes that font when printing starts, so it must not become the font just chosen.
void chooseSideFont(DrawingPrinter& printer, LogicalFont& font) {
  // Remembered before the choice and selected again after it, whether or not a font was chosen.
  const LogicalFont before = printer.currentFont();
  printer.chooseFont(font);
  printer.selectFont(before);
}

// Shows the header dialog until it is confirmed with valid entries or left. Font and styles go
// into the settings as soon as their own dialogs return; the other entries wait for OK.
void runHeaderDialog(Ui& ui, DrawingPrinter& printer, DayOverviewSettings& settings) {
  // Made once, outside the loop, so that what was entered is still there when the dialog returns
  // from fonts, styles or an error message.
  HeaderDialog dialog = headerDialogFromSettings(settings);
  for (;;) {
    const int button = ui.showDialog(dialog);
    if (button == HeaderDialog::kFont) {
      chooseSideFont(printer, settings.headerFont);
      continue;
    }
    if (button == HeaderDialog::kStyles) {
      HeaderStylesDialog styles;
      styles.styles = settings.headerStyles;
      if (ui.showDialog(styles) == kDialogOk) settings.headerStyles = styles.styles;
      continue;
    }
    // A refused number shows the dialog again with the entry as typed. Any other button leaves
    // without storing.
    if (button == kDialogOk && !checkHeaderDialog(ui, dialog, settings)) continue;
    return;
  }
}

void runInfoDialog(Ui& ui, DrawingPrinter& printer, DayOverviewSettings& settings, bool main) {
  // References into the settings, so the same loop serves the main calendar and the others and
  // writes directly to the right group.
  CalendarInfoSettings& group = main ? settings.mainInfo : settings.otherInfo;
  LogicalFont& font = main ? settings.mainDateFont : settings.otherDateFont;
  CalendarInfoDialog dialog = infoDialogFromSettings(group, main);
  for (;;) {
    const int button = ui.showDialog(dialog);
    if (button == CalendarInfoDialog::kFont) {
      chooseSideFont(printer, font);
      continue;
    }
    if (button == CalendarInfoDialog::kStyles) {
      // Read from the settings each time, so a second visit shows the styles stored by the first.
      InfoStylesDialog styles = infoStylesFromSettings(group);
      if (ui.showDialog(styles) == kDialogOk) storeInfoStyles(styles, group);
      continue;
    }
    if (button == kDialogOk) storeInfoDialog(dialog, group);
    return;
  }
}

}  // namespace

// Runs the main dialog until it is confirmed, printed or cancelled. The dialogs opened from it
// write into the settings directly, while this dialog's own entries are taken over at OK or Print.
void runDayOverviewCommand(Ui& ui, const DayOverviewServices& services, DayOverviewSettings& settings,
                           const PrintDeviceFactory& factory) {
  const CalendarDefinition* main = services.calendars.mainCalendar();
  if (!main) return;
  // The whole settings are copied because dates, fonts, header and calendar choices change while
  // the dialog is open; cancelling puts everything back from here.
  const DayOverviewSettings kept = settings;
  // One printer serves all font choices and the printing, so its current font carries over from
  // the dialog to the run.
  DrawingPrinter printer(ui, factory);
  DayOverviewDialog dialog = dayDialogFromSettings(settings, *main);
  for (;;) {
    const int button = ui.showDialog(dialog);
    switch (button) {
      case DayOverviewDialog::kStartDate:
      case DayOverviewDialog::kEndDate: {
        const bool start = button == DayOverviewDialog::kStartDate;
        if (!services.pickDate) continue;
        // No date is returned when the choice is given up; setting and shown text then stay as
        // they are.
        const std::optional<DayNumber> picked = services.pickDate(start ? kStartDateCaption158 : kEndDateCaption159);
        if (!picked) continue;
        (start ? settings.startDate : settings.endDate) = *picked;
        (start ? dialog.startText : dialog.endText) = shownDate(*picked, *main);
        continue;
      }
      case DayOverviewDialog::kFile: {
        std::optional<FilePath> name = ui.openFileName(appointmentFileDialog());
        // The name is only put into the dialog here and reaches the settings with the other
        // entries when they are checked.
        if (name && !name->empty()) dialog.fileName = *name;
        continue;
      }
      case DayOverviewDialog::kHeader: runHeaderDialog(ui, printer, settings); continue;
      case DayOverviewDialog::kMainCalendar: runInfoDialog(ui, printer, settings, true); continue;
      case DayOverviewDialog::kOtherCalendars: runInfoDialog(ui, printer, settings, false); continue;
      // Unlike the side fonts, the base font may stay the printer's current one, since unset fonts
      // are meant to follow it.
      case DayOverviewDialog::kFont: printer.chooseFont(settings.baseFont); continue;
      case kDialogOk:
      case DayOverviewDialog::kPrint:
        // OK and Print both store the entries, and a bad number returns to the dialog. Print then
        // runs the overview, which also writes the settled period into the settings, and the
        // command ends whatever the result.
        if (!checkDayOverviewDialog(ui, dialog, settings)) continue;
        if (button == DayOverviewDialog::kPrint)
          printDayOverviewWithAppointments(printer, services.calendars, settings, services.store, services.clock);
        return;
      // Any other button counts as cancelling.
      default: settings = kept; return;
    }
  }
}

}  // namespace q4
