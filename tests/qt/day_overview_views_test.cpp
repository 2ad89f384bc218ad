// The day overview in the frame, offscreen: command 135 follows the calendar commands and opens
// dialog 127 on the run's settings; the dialog views write what was changed back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "calendar/calendar_definition.h"
#include "platform/clock.h"
#include "print/day_overview_dialogs.h"
#include "print/printer_settings.h"
#include "qt/calendar_commands_view.h"
#include "qt/main_frame.h"
#include "qt/print_desk.h"
#include "qt/qt_ui.h"
#include "qt_test_app.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::whenModalShown;

// Matches the whole caption, mnemonic ampersand included, so "O&k" is found where "Ok" would not
// be. The first match is clicked and ends the search; without a match a failure is recorded and
// nothing is clicked.
void clickButton(QWidget* dialog, const QString& text) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text) return b->click();
  ADD_FAILURE() << "no button " << text.toStdString();
}

TEST(DayOverviewViews, TheCommandOpensTheDialogOnTheRunsSettings) {
  QtUi ui;
  MainWindowModel model(ui);
  MainFrame frame(model);
  CalendarDesk* desk = calendarDeskOf(frame);
  ASSERT_NE(desk, nullptr);
  // A fixed day keeps the new definition independent of the machine's date.
  FixedClock clock{2461396};
  desk->calendars().addCalendar(newDefinition("/D/V_KAL.VR3"_path, 'G', clock));
  EXPECT_TRUE(model.isEnabled(cmd::printDayOverview));
  EXPECT_TRUE(frame.action(cmd::printDayOverview)->isEnabled());
  PrinterSettings* settings = printerSettingsOf(frame);
  ASSERT_NE(settings, nullptr);

  // "O&k" after changing the writing lines and the page feed stores both.
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), QString::fromUtf8("Tagesübersicht"));
    // The edit is found by the value it shows, so this relies on no other edit starting at "3";
    // each one that did would be set to 7 as well.
    for (QLineEdit* edit : modal->findChildren<QLineEdit*>())
      if (edit->text() == "3") edit->setText("7");  // the writing lines per day
    for (QRadioButton* b : modal->findChildren<QRadioButton*>())
      if (b->text() == QString::fromUtf8("Täglich")) b->setChecked(true);
    clickButton(modal, "O&k");
  });
  // The handler has to be set up before this call: the dialog is modal, and the settings are read
  // as soon as dispatch comes back from it.
  model.dispatch(cmd::printDayOverview);
  EXPECT_EQ(settings->day.writingLines, 7);
  EXPECT_EQ(settings->day.pageFeed, 1);
}

// Three handlers are nested, each set up just before the click that brings its dialog: the
// overview, the header dialog, the overview again. The flag and the rectangles live outside them,
// so the checks after dispatch also fail if the header's handler never ran.
TEST(DayOverviewViews, OneHelpButtonDatesBesideTheirButtonsAndThePlaceKeptDuringASubDialog) {
  QtUi ui;
  MainWindowModel model(ui);
  MainFrame frame(model);
  ui.setParentWidget(&frame);
  frame.show();
  FixedClock clock{2461396};
  calendarDeskOf(frame)->calendars().addCalendar(newDefinition("/D/V_KAL.VR3"_path, 'G', clock));

  QRect first;
  bool pictureBehindHeader = false;
  QRect again;
  whenModalShown([&](QWidget* overview) {
    int help = 0;
    // Each comparison adds 0 or 1, so a second help button would give 2.
    for (QPushButton* b : overview->findChildren<QPushButton*>()) help += b->text() == "&Hilfe";
    EXPECT_EQ(help, 1);
    QPushButton* startButton = nullptr;
    for (QPushButton* b : overview->findChildren<QPushButton*>())
      if (b->text().startsWith("S&tartdatum")) startButton = b;
    auto* start = overview->findChild<QLabel*>("startDate");
    ASSERT_TRUE(startButton && start);
    EXPECT_FALSE(start->text().isEmpty());
    // On the button's line, right of it.
    EXPECT_LT(std::abs(start->geometry().center().y() - startButton->geometry().center().y()), 4);
    // QRect::right() is left + width - 1: a button at 10 with width 80 ends at 89, so a label
    // starting at 89 or later passes.
    EXPECT_GE(start->geometry().left(), startButton->geometry().right());
    first = overview->geometry();
    whenModalShown([&](QWidget* header) {
      EXPECT_EQ(header->objectName(), "headerDialog");
      // While the header dialog is open, a visible top-level widget named "standIn" must sit at
      // the corner where the overview was.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "standIn" && w->isVisible() && w->geometry().topLeft() == first.topLeft())
          pictureBehindHeader = true;
      // Set up before the header dialog is cancelled, because that click is what brings the
      // overview back.
      whenModalShown([&](QWidget* shownAgain) {
        again = shownAgain->geometry();
        clickButton(shownAgain, "Abbrechen");
      });
      clickButton(header, "Abbrechen");
    });
    clickButton(overview, "Ko&pf  >>");
  });
  model.dispatch(cmd::printDayOverview);
  EXPECT_TRUE(pictureBehindHeader);
  EXPECT_EQ(again.topLeft(), first.topLeft());
  for (int i = 0; i < 30; ++i) QApplication::processEvents();
  QApplication::processEvents();
  bool left = false;
  for (QWidget* w : QApplication::topLevelWidgets()) left = left || (w->objectName() == "standIn" && w->isVisible());
  EXPECT_FALSE(left);
}

TEST(DayOverviewViews, TheStyleDialogWritesItsChecksBack) {
  QtUi ui;
  InfoStylesDialog styles;
  styles.styles[7] = kStyleBold;
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->findChildren<QCheckBox*>().size(), 30);
    // A title that no group has gives an empty list, which the size checks below catch before an
    // index is used.
    auto boxesOf = [modal](const char* title) {
      for (QGroupBox* group : modal->findChildren<QGroupBox*>())
        if (group->title() == title) return group->findChildren<QCheckBox*>();
      return QList<QCheckBox*>{};
    };
    const QList<QCheckBox*> month = boxesOf("&Monat");
    const QList<QCheckBox*> date = boxesOf("&Datum");
    ASSERT_EQ(month.size(), 3);
    ASSERT_EQ(date.size(), 3);
    month[0]->setChecked(true);   // bold
    date[0]->setChecked(false);   // bold no more
    date[1]->setChecked(true);    // italic
    clickButton(modal, "O&k");
  });
  EXPECT_EQ(ui.showDialog(styles), kDialogOk);
  EXPECT_EQ(styles.styles[0], kStyleBold);
  // Compared for equality: entry 7 went in as bold, so bold must be gone and not just italic
  // added.
  EXPECT_EQ(styles.styles[7], kStyleItalic);
}

}  // namespace
}  // namespace q4
