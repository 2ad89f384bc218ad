// The views of the year overview's dialogs: 112 "Jahresübersicht" with its check boxes, radio
// buttons, number fields and the buttons that open the font and style dialogs or print, and
// 111 "Jahresübersicht - Hervorhebungen" with the seven triples "Fett", "Kursiv",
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

#include "print/year_overview_dialogs.h"
#include "qt/dialog_views.h"
#include "qt/print_dialog_controls.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

// Shows two modal dialogs over structs derived from DialogData and returns the code of the button
// that closed each. Both start `result` as kDialogCancel and hand it to addButtons, so a window
// closed without a button counts as cancelled. The year overview writes its fields back whatever
// the result, while the styles are read back only on kDialogOk. The registrations at the end tie
// each function to a dialog id, and the id must fit the struct the function casts to, as the cast
// is unchecked.
int showYearOverview(DialogData& data, QWidget* parent) {
  auto& d = static_cast<YearOverviewDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("yearOverviewDialog");
  dialog.setWindowTitle(toQt(kYearOverviewText59));
  auto* layout = new QVBoxLayout(&dialog);

  auto* options = new QGroupBox(&dialog);
  auto* optionsLayout = new QGridLayout(options);
  auto* frame = new QCheckBox(QStringLiteral("Rah&men"), options);
  frame->setChecked(d.frame);
  auto* weeks = new QCheckBox(QStringLiteral("&Wochennummern"), options);
  weeks->setChecked(d.weekNumbers);
  auto* three = radio("&3 Monate nebeneinander", d.threePerRow, options);
  auto* four = radio("&4 Monate nebeneinander", !d.threePerRow, options);
  auto* perRow = new QButtonGroup(options);
  perRow->addButton(three);
  perRow->addButton(four);
  optionsLayout->addWidget(frame, 0, 0);
  optionsLayout->addWidget(weeks, 1, 0);
  optionsLayout->addWidget(three, 0, 1);
  optionsLayout->addWidget(four, 1, 1);
  layout->addWidget(options);

  auto* holidays = new QGroupBox(QStringLiteral("Feiertage"), &dialog);
  auto* holidaysLayout = new QGridLayout(holidays);
  auto* all = radio("A&lle", d.holidayMode == HolidayMode::all, holidays);
  auto* active = radio("&nur aktive", d.holidayMode == HolidayMode::onlyActive, holidays);
  auto* none = radio("&keine", d.holidayMode == HolidayMode::none, holidays);
  // All five radio buttons of this box share one parent, where Qt would allow only one of them to
  // be checked. The two button groups separate them, so a holiday mode and a column count can be
  // chosen side by side.
  auto* mode = new QButtonGroup(holidays);
  for (QRadioButton* b : {all, active, none}) mode->addButton(b);
  auto* one = radio("&1-spaltig", d.oneColumnList, holidays);
  auto* two = radio("&2-spaltig", !d.oneColumnList, holidays);
  auto* columns = new QButtonGroup(holidays);
  columns->addButton(one);
  columns->addButton(two);
  auto* blank = numberField(d.blankLines, 3, holidays);
  holidaysLayout->addWidget(all, 0, 0);
  holidaysLayout->addWidget(active, 1, 0);
  holidaysLayout->addWidget(none, 2, 0);
  holidaysLayout->addWidget(one, 0, 1);
  holidaysLayout->addWidget(two, 1, 1);
  auto* blankLabel = new QLabel(QStringLiteral("Leer&zeilen:"), holidays);
  blankLabel->setBuddy(blank);
  holidaysLayout->addWidget(blankLabel, 2, 1);
  holidaysLayout->addWidget(blank, 2, 2);
  layout->addWidget(holidays);

  auto* margins = new QGroupBox(QStringLiteral("Rand (mm)"), &dialog);
  auto* marginsLayout = new QGridLayout(margins);
  QLineEdit* fields[4];
  // Values and labels run in the same order, left, right, top, bottom, and the write-back below
  // relies on it when it reads fields[0] to fields[3]. A reordering has to change all three
  // places.
  const std::string* values[4] = {&d.marginLeft, &d.marginRight, &d.marginTop, &d.marginBottom};
  const char* labels[4] = {"l&inks:", "r&echts:", "o&ben:", "&unten:"};
  for (int i = 0; i < 4; ++i) {
    fields[i] = numberField(*values[i], 2, margins);
    auto* label = new QLabel(toQt(labels[i]), margins);
    label->setBuddy(fields[i]);
    // Two pairs of label and field stand in each row: i = 1 gives row 0 with columns 2 and 3, i =
    // 2 gives row 1 with columns 0 and 1.
    marginsLayout->addWidget(label, i / 2, (i % 2) * 2);
    marginsLayout->addWidget(fields[i], i / 2, (i % 2) * 2 + 1);
  }
  layout->addWidget(margins);

  auto* yearRow = new QHBoxLayout;
  auto* year = numberField(d.year, 5, &dialog);
  auto* yearLabel = new QLabel(QStringLiteral("Jah&r:"), &dialog);
  yearLabel->setBuddy(year);
  yearRow->addWidget(yearLabel);
  yearRow->addWidget(year);
  yearRow->addStretch();
  layout->addLayout(yearRow);

  int result = kDialogCancel;
  addButtons(dialog, layout,
             {{"O&k", kDialogOk}, {"Abbrechen", kDialogCancel}, {"&Druck", YearOverviewDialog::kPrint},
              {"S&til", YearOverviewDialog::kStyles}, {"&Schrift", YearOverviewDialog::kTableFont},
              {"&Jahr", YearOverviewDialog::kTitleFont}},
             result);
  // A dialog that did not end as accepted counts as cancelled, whatever code `result` holds by
  // then.
  if (execInPlace(dialog, result) != QDialog::Accepted && result != kDialogCancel) result = kDialogCancel;

  // The struct is filled even for kDialogCancel, so edits are not lost when the font, style or
  // print button closed the dialog. The caller has to look at the returned code before it treats
  // them as confirmed.
  d.frame = frame->isChecked();
  d.weekNumbers = weeks->isChecked();
  d.threePerRow = three->isChecked();
  // The group keeps the three modes exclusive, so whatever is neither "all" nor "only active" is
  // taken as none.
  d.holidayMode = all->isChecked() ? HolidayMode::all : active->isChecked() ? HolidayMode::onlyActive : HolidayMode::none;
  d.oneColumnList = one->isChecked();
  // Numbers travel as text in both directions. This function neither converts nor range-checks
  // them, so an empty field comes back as an empty string.
  d.blankLines = fromQt(blank->text());
  d.marginLeft = fromQt(fields[0]->text());
  d.marginRight = fromQt(fields[1]->text());
  d.marginTop = fromQt(fields[2]->text());
  d.marginBottom = fromQt(fields[3]->text());
  d.year = fromQt(year->text());
  return result;
}

int showYearStyles(DialogData& data, QWidget* parent) {
  auto& d = static_cast<YearStylesDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("yearStylesDialog");
  dialog.setWindowTitle(QStringLiteral("Jahres\u00fcbersicht - Hervorhebungen"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* grid = new QGridLayout;
  const char* groups[7] = {"&Feiertage", "Feiertags&liste", "&Samstage", "S&onntage",
                           "&Wochennummern", "&Monatsnamen", "Wochen&tage"};
  // The titles are passed as a begin and an end pointer, so the 7 here must follow the size of the
  // array above.
  StyleBoxes boxes(&dialog, grid, {groups, groups + 7}, d.styles.data(), 4);
  layout->addLayout(grid);
  int result = kDialogCancel;
  addButtons(dialog, layout, {{"O&k", kDialogOk}, {"Abbrechen", kDialogCancel}}, result);
  // The return value of exec is not needed: `result` alone decides, and without kDialogOk the
  // styles stay as they were.
  dialog.exec();
  if (result == kDialogOk) boxes.read(d.styles.data());
  return result;
}

// These constants are constructed during static initialization, with no call from elsewhere.
// Nothing outside can name them, so the object file itself has to be linked in for the two views
// to be registered.
const DialogViewRegistration yearRegistration(YearOverviewDialog::kId, showYearOverview);
const DialogViewRegistration stylesRegistration(YearStylesDialog::kId, showYearStyles);

}  // namespace

}  // namespace q4
