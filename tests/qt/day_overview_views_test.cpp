// The day overview in the frame, offscreen: command 135 follows the calendar commands and opens
// dialog 127 on the run's settings; the dialog views write what was changed back.
#include <gtest/gtest.h>

#include <QAction>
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

namespace q4 {
namespace {

using testing::whenModalShown;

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
  FixedClock clock{2461396};
  desk->calendars().addCalendar(newDefinition("/D/V_KAL.VR3", 'G', clock));
  EXPECT_TRUE(model.isEnabled(cmd::printDayOverview));
  EXPECT_TRUE(frame.action(cmd::printDayOverview)->isEnabled());
  PrinterSettings* settings = printerSettingsOf(frame);
  ASSERT_NE(settings, nullptr);

  // "O&k" after changing the writing lines and the page feed stores both.
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), QString::fromUtf8("Tagesübersicht"));
    for (QLineEdit* edit : modal->findChildren<QLineEdit*>())
      if (edit->text() == "3") edit->setText("7");  // the writing lines per day
    for (QRadioButton* b : modal->findChildren<QRadioButton*>())
      if (b->text() == QString::fromUtf8("Täglich")) b->setChecked(true);
    clickButton(modal, "O&k");
  });
  model.dispatch(cmd::printDayOverview);
  EXPECT_EQ(settings->day.writingLines, 7);
  EXPECT_EQ(settings->day.pageFeed, 1);
}

TEST(DayOverviewViews, TheStyleDialogWritesItsChecksBack) {
  QtUi ui;
  InfoStylesDialog styles;
  styles.styles[7] = kStyleBold;
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->findChildren<QCheckBox*>().size(), 30);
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
  EXPECT_EQ(styles.styles[7], kStyleItalic);
}

}  // namespace
}  // namespace q4
