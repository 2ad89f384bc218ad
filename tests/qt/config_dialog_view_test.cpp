// The configuration dialog's view, offscreen: it shows the record, switches the lists itself
// and writes the field values and the closing button back; the frame enables command 169.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "qt/main_frame.h"
#include "qt/qt_ui.h"
#include "path_lists.h"
#include "shell/config_dialog.h"

using namespace q4::path_literals;
#include "shell/main_window_model.h"
#include "shell/menu_table.h"
#include "qt_test_app.h"

namespace q4 {
namespace {

using testing::whenModalShown;

// Walks through the lists inside the open dialog, then checks the result in two steps: what the
// view wrote into the dialog struct, and what acceptConfigDialog makes of it in the configuration.
TEST(ConfigDialogView, ShowsTheRecordSwitchesListsAndTakesTheFieldsOnOk) {
  QtUi ui;
  Configuration config;
  config.configFileName = "/HOME/ANNA/PRIVAT.CFG"_path;
  config.printerDefinition = "/HOME/ANNA/LASER.PDF"_path;
  config.shownCalendars = testing::pathsOf({"/K/EINS.VR3", "/K/ZWEI.VR3"});
  config.wholeFiles = testing::pathsOf({"/D/A.TQ4"});
  config.askPast = true;
  // The dialog stays tied to config: acceptConfigDialog gets only the dialog, yet changes config.
  // So config has to outlive it.
  ConfigDialog dialog(config);
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "(/HOME/ANNA/PRIVAT.CFG)");
    EXPECT_EQ(modal->findChild<QLabel*>("printerLabel")->text(), "/HOME/ANNA/LASER.PDF");
    auto* list = modal->findChild<QListWidget*>("files");
    auto* remove = modal->findChild<QPushButton*>("remove");
    ASSERT_TRUE(list && remove);
    EXPECT_EQ(list->count(), 0);
    // isHidden asks about the button's own state; isVisible would also depend on its parents being
    // shown.
    EXPECT_TRUE(remove->isHidden());
    modal->findChild<QRadioButton*>("radio103")->click();
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(remove->isHidden());
    // From list to list, through an empty one: the first entry is selected each time.
    list->setCurrentRow(1);
    // Row 1 was selected in the list of two, but this list has a single entry, so a selection
    // carried over would point past its end.
    modal->findChild<QRadioButton*>("radio102")->click();
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    modal->findChild<QRadioButton*>("radio101")->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(remove->isHidden());
    modal->findChild<QRadioButton*>("radio103")->click();
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(remove->isHidden());
    EXPECT_TRUE(modal->findChild<QCheckBox*>("askPast")->isChecked());
    auto* advance = modal->findChild<QLineEdit*>("advance");
    // Empties the field first, so that the typed digits are the whole text.
    advance->clear();
    // Key presses go through the field's length limit like a person's typing: "1" and "2" are
    // taken, "3" is dropped, and "12" comes back.
    QTest::keyClicks(advance, "123");  // the field takes two characters
    modal->findChild<QCheckBox*>("autoTransfer")->click();
    auto* login = modal->findChild<QCheckBox*>("startAtLogin");
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->isChecked());
    login->click();
    modal->findChild<QPushButton*>("ok")->click();
  });
  EXPECT_EQ(ui.showDialog(dialog), kDialogOk);
  EXPECT_EQ(dialog.advanceText, "12");
  EXPECT_EQ(dialog.shownList, kConfigShownRadio);
  // The last list chosen was that of radio103, with its first entry selected, so these two values
  // describe the view as it was on closing.
  EXPECT_EQ(dialog.selected, 0);
  EXPECT_TRUE(dialog.autoTransfer);
  EXPECT_TRUE(dialog.askPast);
  EXPECT_TRUE(dialog.startAtLogin);
  // Turns the text "12" into the number 12 in the configuration.
  EXPECT_TRUE(acceptConfigDialog(ui, dialog));
  EXPECT_EQ(config.advanceDays, 12);
}

// The frame is not used by name, but it has to exist: the command is asked of the model after the
// frame was built on it.
TEST(ConfigDialogView, FrameEnablesTheCommand) {
  QtUi ui;
  MainWindowModel model{ui};
  MainFrame frame{model};
  EXPECT_TRUE(model.isEnabled(cmd::editConfiguration));
}

// The limit of two characters applies to typing; a stored 365 has three digits and must not be cut
// to "36" on display.
TEST(ConfigDialogView, ALongerStoredAdvanceIsShownWhole) {
  QtUi ui;
  Configuration config;
  config.advanceDays = 365;
  ConfigDialog dialog(config);
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->findChild<QLineEdit*>("advance")->text(), "365");
    modal->findChild<QPushButton*>("cancel")->click();
  });
  EXPECT_EQ(ui.showDialog(dialog), kDialogCancel);
}

}  // namespace
}  // namespace q4
