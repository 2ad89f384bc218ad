// The views of the day overview's dialogs: 127 "Tagesübersicht" (page feed, calendars,
// margins, writing lines and rules, appointments and notes, the date and file buttons and the
// buttons that open the sub-dialogs or print), 128 "Kopfüberschrift", 124 "Hauptkalender" /
// "Nebenkalender" and the style dialogs 116 and 109 with their triples "Fett", "Kursiv",
// "Unterstrichen". Each shows the struct, writes it back and answers the button that closed it.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "print/day_overview_dialogs.h"
#include "qt/dialog_views.h"
#include "qt/print_dialog_controls.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

// A group of radio buttons, one per label, with the button of `checked` on.
class RadioGroup {
 public:
  // Lays the buttons out in the order of `labels`, and that position is the value the struct
  // stores: with `checked` 2 the third button is on. A value outside the labels turns none on. The
  // Qt parents own the widgets; this object just keeps pointers to them, so it must be asked while
  // the dialog still exists.
  RadioGroup(const char* title, std::initializer_list<const char*> labels, int checked, QWidget* parent,
             QBoxLayout* into) {
    auto* box = new QGroupBox(toQt(title), parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int i = 0;
    for (const char* label : labels) {
      QRadioButton* button = radio(label, i == checked, box);
      group->addButton(button);
      layout->addWidget(button);
      buttons_.push_back(button);
      ++i;
    }
    into->addWidget(box);
  }
  // Answers the position of the button that is on, or 0 if none is. A stored value with no label
  // therefore comes back as 0, the first choice, unless the user picks another.
  std::uint8_t checked() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i]->isChecked()) return static_cast<std::uint8_t>(i);
    return 0;
  }

 private:
  std::vector<QRadioButton*> buttons_;
};

// Adds a check box to the layout and returns it, so that the caller can read its state after the
// dialog has closed.
QCheckBox* check(const char* text, bool checked, QWidget* parent, QBoxLayout* into) {
  auto* box = new QCheckBox(toQt(text), parent);
  box->setChecked(checked);
  into->addWidget(box);
  return box;
}

// Takes two columns of the grid, the label in `column` and the field in the next, so a second pair
// in the same row has to start at column + 2. The buddy makes the label's mnemonic jump to the
// field.
QLineEdit* labelledNumber(const char* label, const std::string& value, QWidget* parent, QGridLayout* grid, int row,
                          int column) {
  QLineEdit* edit = numberField(value, 2, parent);
  auto* text = new QLabel(toQt(label), parent);
  text->setBuddy(edit);
  grid->addWidget(text, row, column);
  grid->addWidget(edit, row, column + 1);
  return edit;
}

// Shows the settings and copies all of them back however the dialog was closed. A button that
// opens a sub-dialog thus does not lose what was typed before it, and after kDialogCancel the
// caller must disregard the changed struct. Numbers travel as text in both directions and are not
// checked here.
int showDayOverview(DialogData& data, QWidget* parent) {
  auto& d = static_cast<DayOverviewDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("dayOverviewDialog");
  dialog.setWindowTitle(toQt(kDayOverviewTitle));
  auto* layout = new QVBoxLayout(&dialog);

  auto* top = new QHBoxLayout;
  // The literal is split after \xF6 because a hex escape takes in every hex digit that follows:
  // "\xF6chentlich" would read the "c" as part of the number. "T\xE4glich" needs no split, since
  // "g" is not a hex digit.
  RadioGroup feed("Seitenvorschub", {"Blattende", "T\xE4glich", "W\xF6" "chentlich", "Monatlich"}, d.pageFeed,
                  &dialog, top);
  RadioGroup calendars("Kalender", {"Nur Haupt", "Haupt + Neben", "Alle"}, d.calendars, &dialog, top);
  auto* margins = new QGroupBox(QStringLiteral("Rand (mm)"), &dialog);
  auto* marginGrid = new QGridLayout(margins);
  // "links" fills columns 0 and 1 and "rechts" columns 2 and 3 of row 0; "oben" and "unten" repeat
  // this in row 1.
  QLineEdit* left = labelledNumber("&links:", d.marginLeft, margins, marginGrid, 0, 0);
  QLineEdit* right = labelledNumber("re&chts:", d.marginRight, margins, marginGrid, 0, 2);
  QLineEdit* upper = labelledNumber("&oben:", d.marginTop, margins, marginGrid, 1, 0);
  QLineEdit* lower = labelledNumber("&unten:", d.marginBottom, margins, marginGrid, 1, 2);
  top->addWidget(margins);
  layout->addLayout(top);

  auto* lines = new QHBoxLayout;
  auto* linesBox = new QGroupBox(QStringLiteral("Leerzeilen"), &dialog);
  auto* linesGrid = new QGridLayout(linesBox);
  QLineEdit* perDay = labelledNumber("L&eerzeilen/Tag:", d.writingLines, linesBox, linesGrid, 0, 0);
  QLineEdit* distance = labelledNumber("A&bstand der Linien:", d.ruleDistance, linesBox, linesGrid, 1, 0);
  QLineEdit* indent = labelledNumber("Linker Ein&zug:", d.leftIndent, linesBox, linesGrid, 2, 0);
  lines->addWidget(linesBox);
  // Both rule groups list the same five choices in the same order, so a value such as 2 means
  // "Doppelt" in either field.
  RadioGroup lineRule("Linien", {"Voll", "Halb", "Doppelt", "Einfach", "keine"}, d.writingLineRule, &dialog, lines);
  RadioGroup dayRule("Tagesabschlu\xDF", {"Voll", "Halb", "Doppelt", "Einfach", "keine"}, d.dayRule, &dialog, lines);
  layout->addLayout(lines);

  auto* appointments = new QGroupBox(QStringLiteral("Termine"), &dialog);
  auto* appointmentsLayout = new QVBoxLayout(appointments);
  QCheckBox* insert = check("Termine ein&f\xFCgen", d.insertAppointments, appointments, appointmentsLayout);
  QCheckBox* notes = check("Notizen einf\xFCgen", d.insertNotes, appointments, appointmentsLayout);
  QCheckBox* justified = check("Blocksatz", d.justified, appointments, appointmentsLayout);
  QCheckBox* hyphenation = check("Silbentrennung", d.hyphenation, appointments, appointmentsLayout);
  layout->addWidget(appointments);

  // Each date and the file name beside the button that changes it.
  int result = kDialogCancel;
  auto* dates = new QGridLayout;
  // The texts, values and object names are parallel arrays: entry i of each belongs to the same
  // row, so a new row needs an entry in all three and a higher loop bound.
  const std::pair<const char*, int> fields[] = {{"S&tartdatum:  >>", DayOverviewDialog::kStartDate},
                                                {"Enddatu&m:  >>", DayOverviewDialog::kEndDate},
                                                {"D&ateiname:", DayOverviewDialog::kFile}};
  const QString values[] = {toQt(d.startText), toQt(d.endText), toQt(d.fileName)};
  const char* names[] = {"startDate", "endDate", "appointmentFileName"};
  for (int i = 0; i < 3; ++i) {
    // The button is handed `result`, the same variable that the bottom row of buttons and the
    // check after the dialog use.
    dates->addWidget(resultButton(dialog, fields[i].first, fields[i].second, result), i, 0);
    auto* value = new QLabel(values[i], &dialog);
    value->setObjectName(QString::fromLatin1(names[i]));
    dates->addWidget(value, i, 1);
  }
  dates->setColumnStretch(1, 1);
  layout->addLayout(dates);

  addButtons(dialog, layout,
             {{"O&k", kDialogOk}, {"Abbrechen", kDialogCancel}, {"&Druck", DayOverviewDialog::kPrint},
              {"&Schrift", DayOverviewDialog::kFont}, {"Ko&pf  >>", DayOverviewDialog::kHeader},
              {"Hauptkalende&r  >>", DayOverviewDialog::kMainCalendar},
              {"&\xDC" "brige Kalender  >>", DayOverviewDialog::kOtherCalendars}},
             result);
  // A button id counts only if the dialog was also accepted. If `result` held kPrint but the
  // dialog ended as rejected, the answer becomes kDialogCancel, so nothing is printed by closing
  // the window.
  if (execInPlace(dialog, result) != QDialog::Accepted && result != kDialogCancel) result = kDialogCancel;

  // The widgets are children of `dialog`, which lives until the function returns, so they can
  // still be read after it has closed.
  d.pageFeed = feed.checked();
  d.calendars = calendars.checked();
  d.marginLeft = fromQt(left->text());
  d.marginRight = fromQt(right->text());
  d.marginTop = fromQt(upper->text());
  d.marginBottom = fromQt(lower->text());
  d.writingLines = fromQt(perDay->text());
  d.ruleDistance = fromQt(distance->text());
  d.leftIndent = fromQt(indent->text());
  d.writingLineRule = lineRule.checked();
  d.dayRule = dayRule.checked();
  d.insertAppointments = insert->isChecked();
  d.insertNotes = notes->isChecked();
  d.justified = justified->isChecked();
  d.hyphenation = hyphenation->isChecked();
  return result;
}

// Works like the day overview's view: all fields are copied back whatever the answer, so "Stil"
// and "Schrift" keep the entries made so far. The pieces of the heading are packed into one byte,
// a bit for each of the six boxes.
int showHeader(DialogData& data, QWidget* parent) {
  auto& d = static_cast<HeaderDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("headerDialog");
  dialog.setWindowTitle(QStringLiteral("Kopf\u00fcberschrift"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* row = new QHBoxLayout;
  RadioGroup when("Kopf", {"Nie", "W\xF6" "chentlich", "Monatlich"}, d.when, &dialog, row);
  auto* pieces = new QGroupBox(QStringLiteral("Inhalt"), &dialog);
  auto* piecesLayout = new QVBoxLayout(pieces);
  const char* labels[6] = {"Monat", "Jahreszahl", "Wochennummer", "Schaltjahr", "Jul. Jahreszahl", "Indiktionszahl"};
  QCheckBox* boxes[6];
  // Bit i belongs to labels[i], so the order of the labels is part of the stored format. With
  // d.pieces 5, which is 1 + 4, "Monat" and "Wochennummer" start checked.
  for (int i = 0; i < 6; ++i) boxes[i] = check(labels[i], (d.pieces & (1 << i)) != 0, pieces, piecesLayout);
  // This option and the next refine a piece above them but have fields of their own and take no
  // bit in the mask.
  QCheckBox* digits = check("Monat als Ziffer", d.monthAsDigits, pieces, piecesLayout);
  QCheckBox* onlyLeap = check("- Nur in Schaltjahren", d.onlyInLeapYears, pieces, piecesLayout);
  row->addWidget(pieces);
  RadioGroup rule("Linie", {"Voll", "Halb", "Doppelt", "Einfach", "Keine"}, d.rule, &dialog, row);
  layout->addLayout(row);
  auto* options = new QHBoxLayout;
  QCheckBox* pageStart = check("Seiten&beginn", d.atPageStart, &dialog, options);
  auto* blankGrid = new QGridLayout;
  QLineEdit* blank = labelledNumber("&Leerzeilen unter Kopf:", d.blankLines, &dialog, blankGrid, 0, 0);
  options->addLayout(blankGrid);
  layout->addLayout(options);
  int result = kDialogCancel;
  addButtons(dialog, layout,
             {{"O&k", kDialogOk}, {"Abbrechen", kDialogCancel}, {"S&til", HeaderDialog::kStyles},
              {"&Schrift", HeaderDialog::kFont}},
             result);
  if (execInPlace(dialog, result) != QDialog::Accepted && result != kDialogCancel) result = kDialogCancel;
  d.when = when.checked();
  // Cleared before the loop because that can only set bits; otherwise a box the user unchecked
  // would keep its old one. Bits beyond the six boxes are dropped as well.
  d.pieces = 0;
  for (int i = 0; i < 6; ++i)
    if (boxes[i]->isChecked()) d.pieces |= static_cast<std::uint8_t>(1 << i);
  d.monthAsDigits = digits->isChecked();
  d.onlyInLeapYears = onlyLeap->isChecked();
  d.rule = rule.checked();
  d.atPageStart = pageStart->isChecked();
  d.blankLines = fromQt(blank->text());
  return result;
}

// Serves both the main and the other calendars, told apart here by the caption in the struct. The
// items are a bit mask as in showHeader, this time with seven boxes.
int showCalendarInfo(DialogData& data, QWidget* parent) {
  auto& d = static_cast<CalendarInfoDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("calendarInfoDialog");
  dialog.setWindowTitle(toQt(d.caption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* row = new QHBoxLayout;
  auto* items = new QGroupBox(QStringLiteral("Angaben"), &dialog);
  auto* itemsLayout = new QVBoxLayout(items);
  const char* labels[7] = {"Monat", "Wochentag", "Kennung", "Jul. Tagnummer (JD)", "laufende Tagnummer",
                           "Werktag d. Monats", "Werktag d. Jahres"};
  QCheckBox* boxes[7];
  QCheckBox* digits = nullptr;
  for (int i = 0; i < 7; ++i) {
    // For d.items 9, which is 1 + 8, boxes 0 and 3 start checked: "Monat" and "Jul. Tagnummer
    // (JD)".
    boxes[i] = check(labels[i], (d.items & (1 << i)) != 0, items, itemsLayout);
    // Created inside the loop so that it lands directly under "Monat" in the layout. The first
    // pass always sets the pointer, which the code after the dialog relies on.
    if (i == 0) digits = check("- als Ziffer", d.monthAsDigits, items, itemsLayout);
  }
  row->addWidget(items);
  RadioGroup week("Wochennummer", {"t\xE4glich", "montags", "nie"}, d.weekNumber, &dialog, row);
  // The enum is used as a button position, so the labels must follow the numeric order of
  // HolidayMode, starting at 0.
  RadioGroup holidays("Feiertage", {"alle", "nur aktive", "keine"}, static_cast<int>(d.holidays), &dialog, row);
  layout->addLayout(row);
  int result = kDialogCancel;
  addButtons(dialog, layout,
             {{"O&k", kDialogOk}, {"Abbrechen", kDialogCancel}, {"S&til", CalendarInfoDialog::kStyles},
              {"&Schrift", CalendarInfoDialog::kFont}},
             result);
  if (execInPlace(dialog, result) != QDialog::Accepted && result != kDialogCancel) result = kDialogCancel;
  // Rebuilt from nothing, so that unchecked boxes lose their bits.
  d.items = 0;
  for (int i = 0; i < 7; ++i)
    if (boxes[i]->isChecked()) d.items |= static_cast<std::uint8_t>(1 << i);
  d.monthAsDigits = digits->isChecked();
  d.weekNumber = week.checked();
  // checked() answers 0 to 2 for these three labels, and the cast turns that position back into
  // the mode.
  d.holidays = static_cast<HolidayMode>(holidays.checked());
  return result;
}

// A style dialog over `count` styles with their group labels.
int showStyles(const char* name, const char* title, const std::vector<const char*>& labels, HighlightStyle* styles,
               QWidget* parent) {
  // Shared by both style dialogs. `styles` has to point to at least as many elements as there are
  // labels, because label i stands for styles[i].
  QDialog dialog(parent);
  dialog.setObjectName(name);
  dialog.setWindowTitle(toQt(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* grid = new QGridLayout;
  StyleBoxes boxes(&dialog, grid, labels, styles, 5);
  layout->addLayout(grid);
  int result = kDialogCancel;
  addButtons(dialog, layout, {{"O&k", kDialogOk}, {"Abbrechen", kDialogCancel}}, result);
  dialog.exec();
  // Unlike the other views here, this one writes back on "O&k" alone. It has no buttons that leave
  // for a sub-dialog, so there are no half-made entries to keep, and cancelling leaves the
  // caller's styles as they were.
  if (result == kDialogOk) boxes.read(styles);
  return result;
}

int showHeaderStyles(DialogData& data, QWidget* parent) {
  auto& d = static_cast<HeaderStylesDialog&>(data);
  // The groups name the pieces whose styles they edit, in storage order.
  return showStyles("headerStylesDialog", "Kopf\xFC" "berschrift - Hervorhebungen",
                    {"&Monat", "&Jahr", "&Wochennummer", "&Schaltjahr", "J&ul. Jahreszahl", "&Indiktionszahl"},
                    d.styles.data(), parent);
}

// Ten labels for ten styles, again matched by position: moving a label without its style would
// make the boxes edit another item.
int showInfoStyles(DialogData& data, QWidget* parent) {
  auto& d = static_cast<InfoStylesDialog&>(data);
  return showStyles("infoStylesDialog", "Hervorhebungen",
                    {"&Monat", "&Wochentag", "K&ennung", "J&ul. Tagnummer", "Tag. d. &Jahres", "W&erktag d. M.",
                     "We&rktag d. J.", "&Datum", "&Feiertage", "W&ochennummer"},
                    d.styles.data(), parent);
}

// These objects tie each function to its dialog id. The functions cast the data without a check,
// so an id paired with the wrong function would treat one struct as another.
const DialogViewRegistration dayRegistration(DayOverviewDialog::kId, showDayOverview);
const DialogViewRegistration headerRegistration(HeaderDialog::kId, showHeader);
const DialogViewRegistration headerStylesRegistration(HeaderStylesDialog::kId, showHeaderStyles);
const DialogViewRegistration infoRegistration(CalendarInfoDialog::kId, showCalendarInfo);
const DialogViewRegistration infoStylesRegistration(InfoStylesDialog::kId, showInfoStyles);

}  // namespace

}  // namespace q4
