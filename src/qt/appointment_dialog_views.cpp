// The views of the appointment window's dialogs: 105 "Termin eingeben", 119 "Zeitraster",
// 121 "Text suchen" and 125 "Status der Termindatei".
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "appwin/appointment_editing.h"
#include "appwin/appointment_window.h"
#include "appwin/loading.h"
#include "qt/dialog_buttons.h"
#include "qt/dialog_views.h"
#include "qt/help_desk.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

// Builds four modal dialogs, each from a model passed as DialogData, and registers each function
// under its model's id. A function fills the widgets from the model, runs the dialog and, where
// there is something to edit, copies the widgets back once it is accepted; cancelling leaves the
// model as it was. The appointment dialog can also end through its date, macro and note buttons,
// which hand their own id to the caller together with the typed values.
QLineEdit* edit(QDialog& dialog, const char* name, const std::string& text, int maxLength) {
  auto* e = new QLineEdit(toQt(text), &dialog);
  e->setObjectName(name);
  // Qt also cuts text that is already in the field to this limit, so a longer value from the model
  // comes back shortened after Ok.
  e->setMaxLength(maxLength);
  return e;
}

int showAppointment(DialogData& data, QWidget* parent) {
  auto& d = static_cast<AppointmentDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("appointmentDialog");
  dialog.setWindowTitle(QStringLiteral("Termin eingeben"));
  // Stays at cancel unless a button sets it, so Escape and closing the window count as cancelling.
  int answer = kDialogCancel;
  auto closeWith = [&](int id) {
    // The answer must be set before done(), because done() emits accepted and the handler below
    // then looks at it.
    answer = id;
    dialog.done(QDialog::Accepted);
  };
  auto* form = new QFormLayout;
  QLineEdit* text = edit(dialog, "text", d.text, 255);
  form->addRow(QStringLiteral("&Text:"), text);
  auto* dateButton = new QPushButton(QStringLiteral("&Datum:"), &dialog);
  dateButton->setObjectName("button102");
  QObject::connect(dateButton, &QPushButton::clicked, [&] { closeWith(AppointmentDialog::kDateButton); });
  form->addRow(dateButton, new QLabel(toQt(d.dateText), &dialog));
  QLineEdit* time = edit(dialog, "time", d.time, 5);
  form->addRow(QStringLiteral("&Uhrzeit:"), time);
  // Created even when it is not shown, because the copy at the end reads it in either case.
  QLineEdit* duration = edit(dialog, "duration", d.duration, 3);
  auto* minutes = new QLabel(QStringLiteral("Minuten"), &dialog);
  if (d.showDuration) {
    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(duration);
    durationRow->addWidget(minutes);
    durationRow->addStretch();
    auto* durationLabel = new QLabel(QStringLiteral("Dau&er:"), &dialog);
    // A form row whose field is a layout gets no buddy by itself; setting it here makes the
    // label's shortcut lead to the edit field.
    durationLabel->setBuddy(duration);
    form->addRow(durationLabel, durationRow);
  } else {
    // As children of the dialog outside any layout, these two would otherwise appear in its top
    // left corner. The hidden field still holds the model's text for the copy at the end.
    duration->hide();
    minutes->hide();
  }
  QLineEdit* priority = edit(dialog, "priority", d.priority, 6);
  form->addRow(QStringLiteral("&Priorit\u00e4t:"), priority);
  QLineEdit* advance = edit(dialog, "advance", d.advance, 3);
  // The two radio buttons exclude each other because they share the dialog as parent; another
  // radio button placed directly in the dialog would join the same group.
  auto* days = new QRadioButton(QStringLiteral("Ta&ge"), &dialog);
  auto* workingDays = new QRadioButton(QStringLiteral("&Werktage"), &dialog);
  (d.inWorkingDays ? workingDays : days)->setChecked(true);
  auto* advanceRow = new QHBoxLayout;
  advanceRow->addWidget(advance);
  advanceRow->addWidget(days);
  advanceRow->addWidget(workingDays);
  auto* advanceLabel = new QLabel(QStringLiteral("&Voranzeige:"), &dialog);
  advanceLabel->setBuddy(advance);
  form->addRow(advanceLabel, advanceRow);
  auto* move = new QCheckBox(QStringLiteral("Verschieben &erlaubt"), &dialog);
  // Set even when the box is then hidden, so that reading it back returns the model's own value.
  move->setChecked(d.moveAllowed);
  if (d.showMoveAllowed) form->addRow(move);
  else move->hide();
  auto* wake = new QCheckBox(QStringLiteral("We&cken"), &dialog);
  auto* run = new QCheckBox(QStringLiteral("Au&sf\u00fchren"), &dialog);
  wake->setChecked(d.wakeUp);
  run->setChecked(d.runProgram);
  form->addRow(wake);
  form->addRow(run);
  auto* macroButton = new QPushButton(QStringLiteral("Start f\u00fcr &Makros:"), &dialog);
  macroButton->setObjectName("button115");
  QObject::connect(macroButton, &QPushButton::clicked, [&] { closeWith(AppointmentDialog::kMacroButton); });
  form->addRow(macroButton, new QLabel(toQt(d.macroText), &dialog));
  auto* noteButton = new QPushButton(QStringLiteral("&Notiz"), &dialog);
  noteButton->setObjectName("button110");
  QObject::connect(noteButton, &QPushButton::clicked, [&] { closeWith(AppointmentDialog::kNoteButton); });
  form->addRow(noteButton, new QLabel(toQt(d.noteText), &dialog));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addLayout(okCancelHelpRow(dialog, "o&k"));
  // A plain accept arrives with the answer still at cancel and becomes Ok here. An id set by
  // closeWith is kept: the date button, for example, still answers kDateButton.
  QObject::connect(&dialog, &QDialog::accepted, [&] {
    if (answer == kDialogCancel) answer = kDialogOk;
  });
  dialog.exec();
  // From here on the answer is Ok or one of the three button ids. The fields are copied for those
  // buttons too, so that the caller can show the dialog again without losing what was typed.
  if (answer == kDialogCancel) return answer;
  d.text = fromQt(text->text());
  d.time = fromQt(time->text());
  d.duration = fromQt(duration->text());
  d.priority = fromQt(priority->text());
  d.advance = fromQt(advance->text());
  d.inWorkingDays = workingDays->isChecked();
  d.moveAllowed = move->isChecked();
  d.wakeUp = wake->isChecked();
  d.runProgram = run->isChecked();
  return answer;
}

// The fields are copied back as plain text without any check of their content; a caller has to
// validate the times, the step and the priority itself.
int showTimeGrid(DialogData& data, QWidget* parent) {
  auto& d = static_cast<TimeGridDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("timeGridDialog");
  dialog.setWindowTitle(QStringLiteral("Zeitraster"));
  auto* confirm = new QGroupBox(QStringLiteral("&Best\u00e4tigen"), &dialog);
  auto* confirmLayout = new QVBoxLayout(confirm);
  QRadioButton* confirmButtons[3] = {new QRadioButton(QStringLiteral("Jede Verlegung"), confirm),
                                     new QRadioButton(QStringLiteral("Nur Tagwechsel"), confirm),
                                     new QRadioButton(QStringLiteral("nein"), confirm)};
  for (QRadioButton* b : confirmButtons) confirmLayout->addWidget(b);
  // Clamping keeps the index inside the three buttons: -1 selects the first and 7 the last. After
  // Ok the model holds the clamped value.
  confirmButtons[std::clamp(d.confirmMoves, 0, 2)]->setChecked(true);
  // A group box of its own as parent keeps this pair independent of the three confirmation buttons
  // above.
  auto* direction = new QGroupBox(QStringLiteral("Verschieben zuerst nach:"), &dialog);
  auto* directionLayout = new QHBoxLayout(direction);
  auto* later = new QRadioButton(QStringLiteral("h&inten"), direction);
  auto* earlier = new QRadioButton(QStringLiteral("&vorne"), direction);
  directionLayout->addWidget(later);
  directionLayout->addWidget(earlier);
  (d.moveLaterFirst ? later : earlier)->setChecked(true);
  auto* move = new QCheckBox(QStringLiteral("Ve&rschieben erlaubt"), &dialog);
  auto* changeDay = new QCheckBox(QStringLiteral("&Tag wechseln"), &dialog);
  auto* skip = new QCheckBox(QStringLiteral("&Feiertage \u00fcberspringen"), &dialog);
  move->setChecked(d.defaultMoveAllowed);
  changeDay->setChecked(d.changeDay);
  skip->setChecked(d.skipHolidays);
  auto* form = new QFormLayout;
  QLineEdit* priority = edit(dialog, "priority", d.priority, 6);
  QLineEdit* start = edit(dialog, "start", d.start, 5);
  QLineEdit* end = edit(dialog, "end", d.end, 5);
  QLineEdit* step = edit(dialog, "step", d.step, 3);
  form->addRow(QStringLiteral("&Priorit\u00e4t:"), priority);
  form->addRow(QStringLiteral("&Startzeit (h)"), start);
  form->addRow(QStringLiteral("&Endzeit: (h)"), end);
  form->addRow(QStringLiteral("Absta&nd: (min.)"), step);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(confirm);
  layout->addWidget(direction);
  layout->addWidget(move);
  layout->addWidget(changeDay);
  layout->addWidget(skip);
  layout->addLayout(form);
  layout->addLayout(okCancelHelpRow(dialog));
  if (dialog.exec() != QDialog::Accepted) return kDialogCancel;
  // The position in the array is the stored value, so reordering the buttons would change the
  // meaning of confirmMoves.
  for (int i = 0; i < 3; ++i)
    if (confirmButtons[i]->isChecked()) d.confirmMoves = i;
  d.moveLaterFirst = later->isChecked();
  d.defaultMoveAllowed = move->isChecked();
  d.changeDay = changeDay->isChecked();
  d.skipHolidays = skip->isChecked();
  d.priority = fromQt(priority->text());
  d.start = fromQt(start->text());
  d.end = fromQt(end->text());
  d.step = fromQt(step->text());
  return kDialogOk;
}

// Hands over the search text and the case option; an empty text is accepted and returned like any
// other.
int showTextSearch(DialogData& data, QWidget* parent) {
  auto& d = static_cast<TextSearchDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("textSearchDialog");
  dialog.setWindowTitle(QStringLiteral("Text suchen"));
  auto* form = new QFormLayout;
  QLineEdit* text = edit(dialog, "text", d.text, 255);
  form->addRow(QStringLiteral("&Zu suchender Text:"), text);
  auto* caseBox = new QCheckBox(QStringLiteral("&Gro\u00df- und Kleinschreibung unterscheiden"), &dialog);
  caseBox->setChecked(d.caseSensitive);
  form->addRow(caseBox);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addLayout(okCancelHelpRow(dialog));
  if (dialog.exec() != QDialog::Accepted) return kDialogCancel;
  d.text = fromQt(text->text());
  d.caseSensitive = caseBox->isChecked();
  return kDialogOk;
}

int showFileStatus(DialogData& data, QWidget* parent) {
  auto& d = static_cast<FileStatusDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("fileStatusDialog");
  dialog.setWindowTitle(QStringLiteral("Status der Termindatei"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(toQt(d.fileName), &dialog));
  // Pointers let the loop run over the three model strings without copying them; their order here
  // is the order of the lines on screen.
  for (const std::string* text : {&d.records, &d.sizes, &d.list}) layout->addWidget(new QLabel(toQt(*text), &dialog));
  auto* ok = new QPushButton(QStringLiteral("O&k"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  dialog.exec();
  // The dialog only displays, so the answer is Ok however it is closed.
  return kDialogOk;
}

// These objects register the views while static data is initialised. Each id must be paired with
// the function that casts to the same model type, since the static_cast does not check it.
const DialogViewRegistration appointmentRegistration(AppointmentDialog::kId, showAppointment);
const DialogViewRegistration timeGridRegistration(TimeGridDialog::kId, showTimeGrid);
const DialogViewRegistration textSearchRegistration(TextSearchDialog::kId, showTextSearch);
const DialogViewRegistration statusRegistration(FileStatusDialog::kId, showFileStatus);

}  // namespace

}  // namespace q4
