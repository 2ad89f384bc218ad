// The calendar dialogs' views, offscreen: each shows its struct, lets the person change it and
// writes the values and the closing button back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "calendar/calendar_definition_file.h"
#include "calendar/calendar_dialogs.h"
#include "calwin/date_dialogs.h"
#include "calwin/definition_dialogs.h"
#include "calwin/holiday_rule_dialogs.h"
#include "calwin/parse_date.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "qt/calendar_controls.h"
#include "qt/qt_text.h"
#include "qt/qt_ui.h"
#include "qt_test_app.h"

namespace q4 {
namespace {

using testing::whenModalShown;

// Looks the widget up by object name, at whatever depth it sits below the parent. A missing one is
// recorded as a failure, but the test runs on and null comes back, so a caller that wants to
// continue has to test the result.
template <class W>
W* child(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// QPushButton::click runs the connected slots before it returns, so code after this call sees
// their effect.
void click(QWidget* dialog, const char* name) {
  if (auto* b = child<QPushButton>(dialog, name)) b->click();
}

QPushButton* buttonWithText(QWidget* dialog, const QString& text) {
  // The comparison takes the raw caption, mnemonic mark included: the button is found as "O&k",
  // not as "Ok". With equal captions the first child found wins.
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

// The dialog's "&Hilfe" button, which F1 presses: there, and with a topic to show.
void expectHelpButton(QWidget* dialog) {
  auto* help = child<QPushButton>(dialog, "button998");
  // The failure is already recorded by child(); leaving here only avoids using a null pointer.
  if (!help) return;
  EXPECT_EQ(help->text(), "&Hilfe");
  EXPECT_TRUE(help->isEnabled()) << dialog->windowTitle().toStdString();
}

// Loads a fresh calendar for each test, so changes made by one test do not reach the next. The
// order of the members matters: windows is built from ui, so ui has to be declared before it.
struct CalendarDialogViewsTest : ::testing::Test {
  QtUi ui;
  PosixFileSystem fs;
  FixedClock clock{2451545};
  CalendarList list;
  CalendarWindowList windows{ui};
  CalendarDefinition* calendar = nullptr;

  void SetUp() override {
    auto loaded = loadDefinition(FileContext{fs, ui}, clock, FilePath::fromNative(std::string(Q4_BIN_DIR) + "/V_Kal.VR3"));
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use calendar
    // without a null check.
    ASSERT_TRUE(loaded);
    // The list takes the definition over and calendar only points at it, so nothing here deletes
    // it.
    calendar = &list.addCalendar(std::move(loaded));
  }
};

TEST_F(CalendarDialogViewsTest, DatePickerMovesWithKeysAndGivesTheDateBack) {
  // The callback has to be registered before pickDate, because that call comes back only when the
  // dialog has been closed, and the callback is what closes it.
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Startdatum eingeben");
    auto* grid = modal->findChild<MonthGridWidget*>();
    // Inside a lambda a failed ASSERT leaves only the lambda, not the test around it.
    ASSERT_NE(grid, nullptr);
    // Down moves one week and Right one day, 7 + 1 = 8 days, which is the offset expected from
    // pickDate below.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_TRUE(modal->findChild<NavigationPanel*>() != nullptr);
    buttonWithText(modal, "O&k")->click();
  });
  EXPECT_EQ(pickDate(list, windows, kStartDateCaption), 2451545 + 8);
  EXPECT_EQ(calendar->currentDayNumber(), 2451545);  // put back afterwards

  whenModalShown([](QWidget* modal) {
    // Moves the date before cancelling, so the checks below show that a cancelled choice is
    // dropped: the answer is 0 and the calendar is back on its old day.
    QTest::keyClick(modal->findChild<MonthGridWidget*>(), Qt::Key_Left);
    buttonWithText(modal, "Abbrechen")->click();
  });
  EXPECT_EQ(pickDate(list, windows, kEndDateCaption), 0);
  EXPECT_EQ(calendar->currentDayNumber(), 2451545);
}

TEST_F(CalendarDialogViewsTest, DateErrorBoxKeepsItsHelpButtonOpen) {
  int shown = 0;
  whenModalShown([&shown](QWidget* modal) {
    ++shown;
    EXPECT_EQ(modal->windowTitle(), "Fehler!");
    buttonWithText(modal, "&Hilfe")->click();
    // Registered only after the click on the help button, for the box that is up after it. The
    // counter is captured by reference and outlives both callbacks, as showDateInvalid returns
    // after them.
    whenModalShown([&shown](QWidget* again) {
      ++shown;
      buttonWithText(again, "O&k")->click();
    });
  });
  showDateInvalid(ui);
  // One for the box before the help button and one for the box after it; had the help button ended
  // the dialog, the second callback would have had nothing to close.
  EXPECT_EQ(shown, 2);
}

TEST_F(CalendarDialogViewsTest, PeriodDialogShowsBothDates) {
  PickPeriodDialog period;
  // The leading blank is part of the text, and the label has to show it unchanged.
  period.startText = " 1. 1. 2000";
  period.endText = "31.12. 2000";
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Zeitraum angeben");
    EXPECT_EQ(child<QLabel>(modal, "text102")->text(), " 1. 1. 2000");
    EXPECT_EQ(child<QLabel>(modal, "text104")->text(), "31.12. 2000");
    click(modal, "button103");
  });
  // The answer of showDialog is the code of the button that closed the dialog, here button103 for
  // the end date.
  EXPECT_EQ(ui.showDialog(period), kPeriodEndButton);
}

TEST_F(CalendarDialogViewsTest, NameListWeekendAndHolidayLists) {
  NameListDialog names(true);
  names.names = calendar->monthNames();
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Monate editieren");
    expectHelpButton(modal);
    auto* list = child<QListWidget>(modal, "list101");
    EXPECT_EQ(list->count(), 12);
    // Rows count from 0, so row 2 is the third month, and the same 2 is expected in names.selected
    // although the dialog closes with the change button and not with OK.
    list->setCurrentRow(2);
    EXPECT_EQ(list->currentItem()->text(), QString::fromUtf8("März"));
    click(modal, "button102");
  });
  EXPECT_EQ(ui.showDialog(names), kChangeButton);
  EXPECT_EQ(names.selected, 2);

  WeekendDialog weekend;
  weekend.weekdayNames = calendar->weekdayNames();
  // Weekdays count from 0 for Monday: 5 shows as "Samstag", 6 is Sunday, and the index 4 set below
  // comes back as Friday.
  weekend.firstDay = 5;
  weekend.firstEnabled = true;
  weekend.secondDay = 6;
  weekend.secondEnabled = true;
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Wochenende festlegen");
    expectHelpButton(modal);
    EXPECT_EQ(child<QComboBox>(modal, "combo101")->currentText(), "Samstag");
    child<QComboBox>(modal, "combo103")->setCurrentIndex(4);
    // The boxes are found by their caption, so each one labelled "Ak&tiv" is cleared.
    for (QCheckBox* box : modal->findChildren<QCheckBox*>())
      if (box->text() == "Ak&tiv") box->setChecked(false);
    click(modal, "button1");
  });
  EXPECT_EQ(ui.showDialog(weekend), kDialogOk);
  EXPECT_FALSE(weekend.firstEnabled);
  EXPECT_EQ(weekend.secondDay, 4);

  HolidayListDialog holidays;
  holidays.holidays = calendar->holidays();
  holidays.selected = 0;
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Feiertage editieren");
    expectHelpButton(modal);
    auto* list = child<QListWidget>(modal, "list101");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->item(0)->text(), "Neujahr");
    // Moves away from the preset row 0, so that the 1 read back can only come from the view.
    list->setCurrentRow(1);
    EXPECT_NE(buttonWithText(modal, "&Neu"), nullptr);
    click(modal, "button105");
  });
  EXPECT_EQ(ui.showDialog(holidays), kRuleButton);
  EXPECT_EQ(holidays.selected, 1);
}

TEST_F(CalendarDialogViewsTest, RuleKindAndRuleDialogs) {
  RuleKindDialog kind;
  kind.western = false;
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), QString::fromUtf8("Abhängigkeit"));
    expectHelpButton(modal);
    EXPECT_EQ(modal->findChildren<QRadioButton*>().size(), 6);
    EXPECT_TRUE(child<QRadioButton>(modal, "radio101")->isChecked());
    // Radio buttons of one group exclude each other, so checking this one clears the preset
    // radio101.
    child<QRadioButton>(modal, "radio106")->setChecked(true);
    click(modal, "button1");
  });
  EXPECT_EQ(ui.showDialog(kind), kDialogOk);
  EXPECT_EQ(kind.choice, RuleChoice::christianDate);

  // 128 is the day of the year: January to April have 31 + 28 + 31 + 30 = 120 days, so day 128 is
  // 8 May, shown as "8.5.". The final 6 is the weekday, Sunday.
  Holiday holiday{{1, 0, 0, 'W', 128, {}, 6}, "Muttertag"};
  HolidayRuleDialog rule = makeRuleDialog(*calendar, holiday, RuleChoice::weekday);
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Feiertag an festem Wochentag ab Datum");
    expectHelpButton(modal);
    EXPECT_EQ(child<QLineEdit>(modal, "edit111")->text(), "Muttertag");
    auto* date = child<QLineEdit>(modal, "edit104");
    EXPECT_EQ(date->text(), "8.5.");
    EXPECT_EQ(date->maxLength(), 7);
    EXPECT_EQ(child<QComboBox>(modal, "combo112")->currentText(), "Sonntag");
    date->setText("1.6.");
    child<QComboBox>(modal, "combo112")->setCurrentIndex(0);
    child<QLineEdit>(modal, "edit101")->setText("1990");
    child<QCheckBox>(modal, "check105")->setChecked(false);
    click(modal, "button1");
  });
  EXPECT_EQ(ui.showDialog(rule), kDialogOk);
  // Date and year come back as the typed text, while the weekday comes back as the index of the
  // combo box.
  EXPECT_EQ(rule.date, "1.6.");
  EXPECT_EQ(rule.weekday, 0);
  EXPECT_EQ(rule.firstYear, "1990");
  EXPECT_FALSE(rule.dayOff);
}

TEST_F(CalendarDialogViewsTest, ChooseCalendarAndType) {
  ChooseCalendarDialog choose;
  choose.fileNames = {FilePath::fromNative("/A.VR3"), FilePath::fromNative("/B.VR3")};
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), QString::fromUtf8("Kalender wählen"));
    expectHelpButton(modal);
    auto* list = modal->findChild<QListWidget*>();
    list->setCurrentRow(1);
    buttonWithText(modal, "O&k")->click();
  });
  EXPECT_EQ(ui.showDialog(choose), kDialogOk);
  EXPECT_EQ(choose.selected, 1);

  CalendarTypeDialog type;
  whenModalShown([](QWidget* modal) {
    const auto radios = modal->findChildren<QRadioButton*>();
    // Has to be fatal, since the lines below index into the list.
    ASSERT_EQ(radios.size(), 7);
    EXPECT_TRUE(radios[0]->isChecked());
    radios[3]->setChecked(true);
    buttonWithText(modal, "O&k")->click();
  });
  EXPECT_EQ(ui.showDialog(type), kDialogOk);
  // The fourth radio button, index 3, stands for the letter 'H'.
  EXPECT_EQ(type.typeLetter(), 'H');
}

}  // namespace
}  // namespace q4
