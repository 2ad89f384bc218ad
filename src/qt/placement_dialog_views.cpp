// The views of the questions a placement asks (120 "Zeit nicht im Raster!", 115 "Kein Termin
// frei!", 131 "Kein Termin darf verschoben werden!", 117 the move confirmation, 126
// "Terminkollision!", 129 "Terminüberschneidung!"), of the password prompt 108 and of the
// rule preview 132.
#include <QButtonGroup>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "appointments/password.h"
#include "appointments/placement_dialogs.h"
#include "qt/dialog_views.h"
#include "qt/help_desk.h"
#include "qt/qt_text.h"
#include "recurrence/planning.h"

namespace q4 {

namespace {

// Each show function here builds a modal dialog on the stack from a DialogData record, runs it to
// its end and returns a dialog answer. The texts come from the record, and what the user picked or
// typed goes back into it before the function returns. The choice dialogs lay out their labels,
// then a Choices group, then the button row of runWithButtons, which blocks until the dialog
// closes. The registrations at the end tie each function to the dialog id whose record type it
// casts to.
QLabel* label(QDialog& dialog, const std::string& text, const char* name = nullptr) {
  auto* l = new QLabel(toQt(text), &dialog);
  l->setWordWrap(true);
  if (name) l->setObjectName(name);
  return l;
}

// A row of buttons at the bottom; each closes the dialog with its answer. The first is the
// default.
using ButtonSpec = std::pair<const char*, int>;
int runWithButtons(QDialog& dialog, QVBoxLayout* layout, const std::vector<ButtonSpec>& buttons, bool help) {
  // Escape or the window's close box runs none of the button handlers, so the answer then stays
  // kDialogCancel, even in a dialog without a cancel button.
  int answer = kDialogCancel;
  auto* row = new QHBoxLayout;
  row->addStretch();
  bool first = true;
  for (const auto& [text, id] : buttons) {
    auto* b = new QPushButton(QString::fromUtf8(text), &dialog);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    b->setDefault(first);
    // Push buttons in a QDialog are auto-default unless told otherwise and would take over the
    // Enter key when focused. Switching this off for the rest keeps Enter on the first button.
    b->setAutoDefault(first);
    first = false;
    const int result = id;
    // The handler writes to a local through a reference, which holds because exec() below returns
    // only after the dialog has closed. Cancelling buttons call accept() too: the exit code of
    // exec() is ignored and only `answer` counts.
    QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &answer, result] {
      answer = result;
      dialog.accept();
    });
    row->addWidget(b);
  }
  if (help) row->addWidget(makeDialogHelpButton(&dialog));
  layout->addLayout(row);
  dialog.exec();
  return answer;
}

// The radio group of a choice dialog: the buttons by their ids, the one of `choice` checked;
// answers the id checked when the dialog closes.
class Choices {
 public:
  // `hiddenId` names an item to keep out of sight; the default 0 hides nothing as long as no item
  // has the id 0. The radio buttons belong to the dialog but the group to this object, so it must
  // live until checked() has been read.
  Choices(QDialog& dialog, QVBoxLayout* layout, const std::vector<ButtonSpec>& items, int choice,
          int hiddenId = 0) {
    for (const auto& [text, id] : items) {
      auto* b = new QRadioButton(QString::fromUtf8(text), &dialog);
      b->setObjectName(QStringLiteral("choice%1").arg(id));
      group_.addButton(b, id);
      if (id == hiddenId) b->hide();
      layout->addWidget(b);
    }
    // A `choice` that matches no item leaves all of them unchecked, and checked() then gives -1
    // until the user picks one.
    if (QAbstractButton* b = group_.button(choice)) b->setChecked(true);
  }
  int checked() const { return group_.checkedId(); }

 private:
  QButtonGroup group_;
};

void setUp(QDialog& dialog, const char* name, const char* caption) {
  dialog.setObjectName(QString::fromLatin1(name));
  dialog.setWindowTitle(QString::fromUtf8(caption));
}

const std::vector<ButtonSpec> kOkCancel = {{"O&k", kDialogOk}, {"&Abbruch", kDialogCancel}};

int showGridMismatch(DialogData& data, QWidget* parent) {
  // The cast is unchecked: the record has to be of the type registered with this function at the
  // end of the file. The same holds for the views below.
  auto& d = static_cast<GridMismatchDialog&>(data);
  QDialog dialog(parent);
  setUp(dialog, "gridMismatchDialog", "Zeit nicht im Raster!");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label(dialog, d.text, "text101"));
  layout->addWidget(label(dialog, d.timeText, "text102"));
  auto* times = new QHBoxLayout;
  times->addWidget(label(dialog, d.earlierText, "text103"));
  times->addWidget(label(dialog, d.laterText, "text104"));
  layout->addLayout(times);
  // The umlauts are written as UTF-8 bytes, and the literals are split after them because a hex
  // escape takes in every hex digit that follows: unsplit, the "be" of "bergehen" would become
  // part of the escape.
  Choices choices(dialog, layout,
                  {{"&So eintragen", GridMismatchDialog::enterAsIs},
                   {"&Abbrechen", GridMismatchDialog::cancel},
                   {"&\xC3\x9C" "bergehen", GridMismatchDialog::skip},
                   {"&Zur\xC3\xBC" "ckverlegen", GridMismatchDialog::earlier},
                   {"&Vorverlegen", GridMismatchDialog::later}},
                  d.choice, d.skipHidden ? GridMismatchDialog::skip : 0);
  const int answer = runWithButtons(dialog, layout, kOkCancel, true);
  // The choice is stored only on O&k; any other way out leaves the preselected one in the record.
  // The radio button "Abbrechen" followed by O&k therefore returns kDialogOk with `cancel` as the
  // choice, while the push button "Abbruch" returns kDialogCancel, so a caller has to look at
  // both.
  if (answer == kDialogOk) d.choice = choices.checked();
  return answer;
}

int showNoFreeTime(DialogData& data, QWidget* parent) {
  auto& d = static_cast<NoFreeTimeDialog&>(data);
  QDialog dialog(parent);
  setUp(dialog, "noFreeTimeDialog", "Kein Termin frei!");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label(dialog, d.text, "text101"));
  auto* when = new QHBoxLayout;
  when->addWidget(label(dialog, d.dateText, "text102"));
  when->addWidget(label(dialog, d.timeText, "text103"));
  layout->addLayout(when);
  // The item "Übergehen" is created in either case; `skipHidden` only passes its id as the one to
  // hide, so the ids and the order of the others stay the same.
  Choices choices(dialog, layout,
                  {{"&Doppelt belegen", NoFreeTimeDialog::doubleBook},
                   {"&Tag wechseln", NoFreeTimeDialog::changeDay},
                   {"&Abbrechen", NoFreeTimeDialog::cancel},
                   {"&\xC3\x9C" "bergehen", NoFreeTimeDialog::skip}},
                  d.choice, d.skipHidden ? NoFreeTimeDialog::skip : 0);
  const int answer = runWithButtons(dialog, layout, kOkCancel, true);
  if (answer == kDialogOk) d.choice = choices.checked();
  return answer;
}

int showNoMoveAllowed(DialogData& data, QWidget* parent) {
  auto& d = static_cast<NoMoveAllowedDialog&>(data);
  QDialog dialog(parent);
  setUp(dialog, "noMoveAllowedDialog", "Achtung!");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label(dialog, "Kein Termin darf verschoben werden!"));
  auto* when = new QHBoxLayout;
  when->addWidget(label(dialog, d.dateText, "text101"));
  when->addWidget(label(dialog, d.timeText, "text102"));
  layout->addLayout(when);
  auto* texts = new QGridLayout;
  texts->addWidget(new QLabel(QStringLiteral("Alt:"), &dialog), 0, 0);
  texts->addWidget(label(dialog, d.oldText, "text103"), 0, 1);
  texts->addWidget(new QLabel(QStringLiteral("Neu:"), &dialog), 1, 0);
  texts->addWidget(label(dialog, d.newText, "text104"), 1, 1);
  layout->addLayout(texts);
  Choices choices(dialog, layout,
                  {{"&Alten verschieben", NoMoveAllowedDialog::moveOld},
                   {"&Neuen verschieben", NoMoveAllowedDialog::moveNew},
                   {"&Doppelt belegen", NoMoveAllowedDialog::doubleBook},
                   {"&Abbruch", NoMoveAllowedDialog::cancel},
                   {"&\xC3\x9C" "bergehen", NoMoveAllowedDialog::skip}},
                  d.choice, d.skipHidden ? NoMoveAllowedDialog::skip : 0);
  const int answer = runWithButtons(dialog, layout, kOkCancel, true);
  if (answer == kDialogOk) d.choice = choices.checked();
  return answer;
}

int showConfirmMove(DialogData& data, QWidget* parent) {
  auto& d = static_cast<ConfirmMoveDialog&>(data);
  QDialog dialog(parent);
  setUp(dialog, "confirmMoveDialog", "Achtung!");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label(dialog, d.question, "question"));
  // Three outcomes: "Ignorieren" comes back as kIgnore, apart from kDialogCancel, which also
  // stands for a dialog closed without a button.
  return runWithButtons(dialog, layout,
                        {{"&Ja", kDialogOk}, {"&Abbruch", kDialogCancel}, {"&Ignorieren", ConfirmMoveDialog::kIgnore}},
                        true);
}

int showCollision(DialogData& data, QWidget* parent) {
  auto& d = static_cast<CollisionDialog&>(data);
  QDialog dialog(parent);
  setUp(dialog, "collisionDialog", "Terminkollision!");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label(dialog, d.text, "text101"));
  layout->addWidget(new QLabel(QStringLiteral("kollidiert mit"), &dialog));
  layout->addWidget(label(dialog, d.otherText, "text102"));
  layout->addWidget(new QLabel(QString::fromUtf8("\xC3\x9C" "bergehen?"), &dialog));
  // The answer belongs to the question "Übergehen?" above, so kDialogOk is the yes to it. Nothing
  // is written to the record.
  return runWithButtons(dialog, layout, kOkCancel, false);
}

int showOverlap(DialogData& data, QWidget* parent) {
  auto& d = static_cast<OverlapDialog&>(data);
  QDialog dialog(parent);
  setUp(dialog, "overlapDialog", "Termin\xC3\xBC" "berschneidung!");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label(dialog, d.firstText, "text101"));
  auto* first = new QHBoxLayout;
  first->addWidget(label(dialog, d.dateText, "text102"));
  first->addWidget(label(dialog, d.firstStart, "text103"));
  first->addWidget(new QLabel(QStringLiteral("-"), &dialog));
  first->addWidget(label(dialog, d.firstEnd, "text104"));
  first->addStretch();
  layout->addLayout(first);
  layout->addWidget(new QLabel(QString::fromUtf8("\xC3\xBC" "berschneidet sich mit"), &dialog));
  layout->addWidget(label(dialog, d.secondText, "text105"));
  layout->addWidget(label(dialog, d.secondStart, "text106"));
  layout->addWidget(new QLabel(QStringLiteral("Dauer des ersten Termins anpassen?"), &dialog));
  // "Ja" only reports consent to changing the first appointment's length; the record is not
  // touched here.
  return runWithButtons(dialog, layout, {{"&Ja", kDialogOk}, {"&Abbruch", kDialogCancel}}, true);
}

// 108 "Passwort eingeben": one masked field of up to 20 characters and "O&k"; closing it
// another way leaves the field empty, as a wrong password.
int showPassword(DialogData& data, QWidget* parent) {
  auto& d = static_cast<PasswordDialog&>(data);
  QDialog dialog(parent);
  setUp(dialog, "passwordDialog", "Passwort eingeben");
  auto* layout = new QVBoxLayout(&dialog);
  auto* field = new QLineEdit(&dialog);
  field->setObjectName(QStringLiteral("field%1").arg(PasswordDialog::kPasswordField));
  field->setEchoMode(QLineEdit::Password);
  field->setMaxLength(20);
  layout->addWidget(field);
  const int answer = runWithButtons(dialog, layout, {{"O&k", kDialogOk}}, false);
  // Assigned in both cases, so a password already in the record does not survive the call.
  d.password = answer == kDialogOk ? fromQt(field->text()) : std::string();
  return answer;
}

int showPreview(DialogData& data, QWidget* parent) {
  auto& d = static_cast<PreviewDialog&>(data);
  QDialog dialog(parent);
  setUp(dialog, "previewDialog", "Vorschau");
  auto* layout = new QVBoxLayout(&dialog);
  // The dates come one a line, ended by carriage returns.
  std::string text = d.text;
  // QLabel breaks lines at '\n' and not at '\r'. The swap is made one for one in the copy, so
  // "a\rb\r" becomes "a\nb\n" and the record keeps its own line ends.
  for (char& c : text)
    if (c == '\r') c = '\n';
  auto* dates = label(dialog, text, "text101");
  dates->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
  layout->addWidget(dates);
  // The preview asks nothing, so the answer of the button row is dropped and closing the window
  // counts as O&k too.
  runWithButtons(dialog, layout, {{"O&k", kDialogOk}}, true);
  return kDialogOk;
}

// Each id must stay paired with the function that casts to the same record type. A swapped pair
// would still compile, since all the view functions share one signature, but would read the record
// as the wrong type.
const DialogViewRegistration gridMismatch(GridMismatchDialog::kId, showGridMismatch);
const DialogViewRegistration noFreeTime(NoFreeTimeDialog::kId, showNoFreeTime);
const DialogViewRegistration noMoveAllowed(NoMoveAllowedDialog::kId, showNoMoveAllowed);
const DialogViewRegistration confirmMove(ConfirmMoveDialog::kId, showConfirmMove);
const DialogViewRegistration collision(CollisionDialog::kId, showCollision);
const DialogViewRegistration overlap(OverlapDialog::kId, showOverlap);
const DialogViewRegistration password(PasswordDialog::kId, showPassword);
const DialogViewRegistration preview(PreviewDialog::kId, showPreview);

}  // namespace

}  // namespace q4
