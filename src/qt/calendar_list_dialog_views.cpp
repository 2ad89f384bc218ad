// The views of the calendar list's dialogs: "Kalender wählen" (a list of the loaded files),
// "Haupt- u. Nebenkalender wählen" (two drop-down lists) and "Gewünschten Kalendertyp
// wählen" (seven radio buttons).
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calendar/calendar_dialogs.h"
#include "qt/dialog_buttons.h"
#include "qt/dialog_views.h"
#include "qt/help_desk.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

// Runs the dialog modally. The chosen row is written back after Cancel as well, so a caller has to
// look at the result before it uses `selected`. An empty list has no current row and gives -1,
// even with OK.
int showChooseCalendar(DialogData& data, QWidget* parent) {
  auto& choose = static_cast<ChooseCalendarDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("chooseCalendarDialog");
  dialog.setWindowTitle(toQt(kChooseCalendarTitle));
  auto* list = new QListWidget(&dialog);
  for (const FilePath& name : choose.fileNames) list->addItem(toQt(name));
  list->setCurrentRow(choose.selected);
  list->setMinimumWidth(320);
  // A double click accepts like OK; its first press has already made the row current, so
  // currentRow() below is the clicked name.
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addLayout(okCancelHelpRow(dialog));
  const bool ok = dialog.exec() == QDialog::Accepted;
  // exec() only hides the dialog, so its child list can still be read here; both go when the
  // function returns.
  choose.selected = list->currentRow();
  return ok ? kDialogOk : kDialogCancel;
}

int showMainAndSecondary(DialogData& data, QWidget* parent) {
  auto& choice = static_cast<MainAndSecondaryDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("mainAndSecondaryDialog");
  dialog.setWindowTitle(toQt(kMainAndSecondaryTitle));
  // Both boxes list choice.fileNames in the same order, so an index from either one counts into
  // that list.
  auto combo = [&](int index) {
    auto* c = new QComboBox(&dialog);
    for (const FilePath& name : choice.fileNames) c->addItem(toQt(name));
    // Adding the first name makes it current by itself, so an index of -1 has to be set here too:
    // it leaves the box without a choice.
    c->setCurrentIndex(index);
    return c;
  };
  QComboBox* main = combo(choice.mainIndex);
  QComboBox* secondary = combo(choice.secondaryIndex);
  auto* form = new QFormLayout;
  form->addRow(toQt(kMainCalendarLabel), main);
  form->addRow(toQt(kSecondaryCalendarLabel), secondary);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addLayout(okCancelHelpRow(dialog));
  const bool ok = dialog.exec() == QDialog::Accepted;
  choice.mainIndex = main->currentIndex();
  choice.secondaryIndex = secondary->currentIndex();
  return ok ? kDialogOk : kDialogCancel;
}

int showCalendarType(DialogData& data, QWidget* parent) {
  auto& type = static_cast<CalendarTypeDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("calendarTypeDialog");
  dialog.setWindowTitle(toQt(kCalendarTypeTitle));
  auto* layout = new QVBoxLayout(&dialog);
  auto* group = new QButtonGroup(&dialog);
  for (int i = 0; i < 7; ++i) {
    auto* radio = new QRadioButton(toQt(calendarTypeDialogText(kCalendarTypeLetters[i])), &dialog);
    radio->setChecked(i == type.choice);
    // The button's id is its place in kCalendarTypeLetters, so checkedId() is the choice itself:
    // the fourth button gives 3. With no button checked it is -1.
    group->addButton(radio, i);
    layout->addWidget(radio);
  }
  layout->addLayout(okCancelHelpRow(dialog));
  const bool ok = dialog.exec() == QDialog::Accepted;
  type.choice = group->checkedId();
  return ok ? kDialogOk : kDialogCancel;
}

// Each id must stay paired with its own function, whose static_cast trusts that the data is of
// that dialog's type.
const DialogViewRegistration choose(kChooseCalendarDialogId, showChooseCalendar);
const DialogViewRegistration mainAndSecondary(kMainAndSecondaryDialogId, showMainAndSecondary);
const DialogViewRegistration calendarType(kCalendarTypeDialogId, showCalendarType);

}  // namespace

}  // namespace q4
