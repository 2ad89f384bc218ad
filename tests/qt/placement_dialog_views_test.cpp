// The views of the placement questions, the password prompt and the preview: each shows its
// texts, hands back the choice made and answers the button pressed, so that a collision or a
// protected file in the windowed program is a question and not a silent cancel.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "appointments/password.h"
#include "appointments/placement_dialogs.h"
#include "qt/dialog_views.h"
#include "qt_test_app.h"
#include "recurrence/planning.h"

namespace q4 {
namespace {

using testing::whenModalShown;

// A missing widget is reported under its object name, but as a non-fatal failure: gtest's ASSERT
// macros need a void function, and this one returns a value. The pointer therefore goes back to
// the caller even when it is null.
template <class W>
W* child(QWidget* parent, const QString& name) {
  W* w = parent->findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}

// Finds the view by the data's own dialog id and runs it without a parent. The view is modal and
// returns only once it is closed, so each test hands its whenModalShown callback over before
// calling this.
int show(DialogData& data) {
  const DialogView* view = findDialogView(data.dialogId());
  EXPECT_NE(view, nullptr) << data.dialogId();
  return view ? (*view)(data, nullptr) : -1;
}

TEST(PlacementDialogViews, ChoiceDialogsHandBackTheCheckedChoiceAndHideSkipWithNoSkip) {
  GridMismatchDialog grid;
  grid.text = "Zahnarzt";
  // Model text holds one byte per character, here E4 for "ä", while the label is checked against
  // the Unicode text. The escape ends at "t" because that is no hex digit; a following letter from
  // a to f would need a split literal.
  grid.timeText = "10:07 (zu sp\xE4t)!";
  grid.earlierText = "10:00";
  grid.skipHidden = true;
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Zeit nicht im Raster!");
    EXPECT_EQ(child<QLabel>(modal, "text102")->text(), QString::fromUtf8("10:07 (zu spät)!"));
    EXPECT_TRUE(child<QRadioButton>(modal, "choice201")->isChecked());
    // isVisibleTo asks whether the button itself was hidden inside the dialog, whatever the state
    // of the dialog on the screen.
    EXPECT_FALSE(child<QRadioButton>(modal, "choice203")->isVisibleTo(modal));
    child<QRadioButton>(modal, "choice204")->setChecked(true);
    // The views name each button "button" plus the answer it gives, so the name is built from the
    // constant that show() is then expected to return.
    child<QPushButton>(modal, QStringLiteral("button%1").arg(kDialogOk))->click();
  });
  EXPECT_EQ(show(grid), kDialogOk);
  EXPECT_EQ(grid.choice, GridMismatchDialog::earlier);

  NoMoveAllowedDialog noMove;
  noMove.oldText = "Alt-Termin";
  noMove.newText = "Neu-Termin";
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(child<QLabel>(modal, "text103")->text(), "Alt-Termin");
    EXPECT_TRUE(child<QRadioButton>(modal, "choice205")->isVisibleTo(modal));
    // Another choice is checked before the cancel on purpose: the data must still hold moveOld
    // afterwards, which shows that the view writes the choice back only for an accepted dialog.
    child<QRadioButton>(modal, "choice203")->setChecked(true);
    child<QPushButton>(modal, QStringLiteral("button%1").arg(kDialogCancel))->click();
  });
  EXPECT_EQ(show(noMove), kDialogCancel);
  EXPECT_EQ(noMove.choice, NoMoveAllowedDialog::moveOld);  // a cancel changes nothing

  NoFreeTimeDialog full;
  whenModalShown([](QWidget* modal) {
    child<QRadioButton>(modal, "choice202")->setChecked(true);
    child<QPushButton>(modal, QStringLiteral("button%1").arg(kDialogOk))->click();
  });
  EXPECT_EQ(show(full), kDialogOk);
  EXPECT_EQ(full.choice, NoFreeTimeDialog::changeDay);
}

// These dialogs carry no choice to hand back, so the return value is the whole answer. Ignoring
// has a code of its own, and closing the window must count as a cancel.
TEST(PlacementDialogViews, QuestionsAnswerTheirButtons) {
  ConfirmMoveDialog confirm;
  confirm.question = "Soll Termin X verlegt werden?";
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(child<QLabel>(modal, "question")->text(), "Soll Termin X verlegt werden?");
    child<QPushButton>(modal, QStringLiteral("button%1").arg(ConfirmMoveDialog::kIgnore))->click();
  });
  EXPECT_EQ(show(confirm), ConfirmMoveDialog::kIgnore);

  CollisionDialog collision;
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Terminkollision!");
    child<QPushButton>(modal, QStringLiteral("button%1").arg(kDialogOk))->click();
  });
  EXPECT_EQ(show(collision), kDialogOk);

  OverlapDialog overlap;
  overlap.firstEnd = "11:30";
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), QString::fromUtf8("Terminüberschneidung!"));
    EXPECT_EQ(child<QLabel>(modal, "text104")->text(), "11:30");
    modal->close();  // closed another way: as cancelled
  });
  EXPECT_EQ(show(overlap), kDialogCancel);
}

TEST(PlacementDialogViews, PasswordIsMaskedAndEmptyWhenClosedOtherwise) {
  PasswordDialog d;
  whenModalShown([](QWidget* modal) {
    auto* field = child<QLineEdit>(modal, "field101");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->maxLength(), 20);
    // The name goes in as Unicode and comes out as four bytes, with F6 for "ö"; in UTF-8 it would
    // be five.
    field->setText(QString::fromUtf8("Jörg"));
    child<QPushButton>(modal, QStringLiteral("button%1").arg(kDialogOk))->click();
  });
  EXPECT_EQ(show(d), kDialogOk);
  EXPECT_EQ(d.password, "J\xF6rg");
  // The same data object is used again and still holds the first password. The empty string
  // expected below thus proves two things: the old value is cleared, and the typed "geheim" is not
  // handed over.
  whenModalShown([](QWidget* modal) {
    child<QLineEdit>(modal, "field101")->setText("geheim");
    modal->close();
  });
  EXPECT_NE(show(d), kDialogOk);
  EXPECT_EQ(d.password, "");
}

TEST(PlacementDialogViews, PreviewShowsOneDateALine) {
  PreviewDialog d;
  // The model ends each date with a bare CR, which the view has to turn into LF for the label, the
  // last one included.
  d.text = "Mo.,  3. 1. 2000\rDi.,  4. 1. 2000\r";
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(child<QLabel>(modal, "text101")->text(), "Mo.,  3. 1. 2000\nDi.,  4. 1. 2000\n");
    child<QPushButton>(modal, QStringLiteral("button%1").arg(kDialogOk))->click();
  });
  EXPECT_EQ(show(d), kDialogOk);
}

}  // namespace
}  // namespace q4
