// The export's format dialog, offscreen: it offers the three formats with the appointment file
// preselected and gives the person's choice back; cancelling keeps the choice as it was.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "appointments/exchange.h"
#include "qt/qt_ui.h"
#include "qt_test_app.h"

namespace q4 {
namespace {

using testing::whenModalShown;

// Compares the whole caption with its ampersand and returns the first match.
QPushButton* buttonWithText(QWidget* dialog, const QString& text) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

TEST(ExportFormatDialogView, OffersTheThreeFormatsAndGivesTheChoiceBack) {
  QtUi ui;
  ExportFormatDialog format;
  // Filled inside the handler and compared after the dialog has closed, so order and wording of
  // all three captions are checked at once.
  QStringList labels;
  whenModalShown([&](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), QString::fromUtf8("Gewünschtes Dateiformat eingeben"));
    for (QRadioButton* r : modal->findChildren<QRadioButton*>()) labels << r->text();
    auto* tq4 = modal->findChild<QRadioButton*>("radio101");
    auto* dbf = modal->findChild<QRadioButton*>("radio102");
    ASSERT_TRUE(tq4 && dbf);
    // A fresh dialog object starts on the appointment file format; ticking another radio button
    // releases this one.
    EXPECT_TRUE(tq4->isChecked());
    dbf->setChecked(true);
    buttonWithText(modal, "O&k")->click();
  });
  EXPECT_EQ(ui.showDialog(format), kDialogOk);
  EXPECT_EQ(format.choice, ExportFormatDialog::dbase);
  EXPECT_EQ(labels, (QStringList{"&WarnZelm/Q4 (.TQ4)", "&dBase             (.DBF)", "A&SCII               (.TXT)"}));

  // The same object is used again and still holds dBase from the first round. The third format is
  // ticked before cancelling, so a view that wrote back on every button would change the choice
  // and fail the last check.
  whenModalShown([](QWidget* modal) {
    modal->findChild<QRadioButton*>("radio103")->setChecked(true);
    buttonWithText(modal, "&Abbruch")->click();
  });
  EXPECT_EQ(ui.showDialog(format), kDialogCancel);
  EXPECT_EQ(format.choice, ExportFormatDialog::dbase);
}

}  // namespace
}  // namespace q4
