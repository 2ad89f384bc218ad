// The views of the appointment dialog and the rule dialogs, offscreen: what they show, what they
// write back and which button they answer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "appwin/appointment_editing.h"
#include "qt/dialog_views.h"
#include "qt/qt_text.h"
#include "qt_test_app.h"
#include "recurrence/rule_dialogs.h"

namespace q4 {
namespace {

using testing::whenModalShown;

template <class W>
W* child(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

int show(DialogData& data) {
  const DialogView* view = findDialogView(data.dialogId());
  EXPECT_NE(view, nullptr) << data.dialogId();
  return view ? (*view)(data, nullptr) : -1;
}

QPushButton* helpButton(QWidget* dialog) {
  return dialog->findChild<QPushButton*>(QStringLiteral("button998"));
}

TEST(EditingDialogViewsTest, AppointmentDialogShowsDurationInMinutesOrTheMoveFlag) {
  AppointmentDialog d;
  d.duration = "30";
  whenModalShown([](QWidget* modal) {
    EXPECT_TRUE(child<QLineEdit>(modal, "duration")->isVisibleTo(modal));
    bool minutes = false;
    for (QLabel* l : modal->findChildren<QLabel*>())
      if (l->text() == "Minuten") minutes = l->isVisibleTo(modal);
    EXPECT_TRUE(minutes);
    QPushButton* ok = child<QPushButton>(modal, "ok");
    EXPECT_EQ(ok->text(), "o&k");
    ASSERT_NE(helpButton(modal), nullptr);
    EXPECT_TRUE(helpButton(modal)->isEnabled());
    child<QLineEdit>(modal, "duration")->setText("45");
    ok->click();
  });
  EXPECT_EQ(show(d), kDialogOk);
  EXPECT_EQ(d.duration, "45");

  // With a time grid: no duration, no "Minuten", but the move flag; a button answers its id.
  d.showDuration = false;
  d.showMoveAllowed = true;
  whenModalShown([](QWidget* modal) {
    EXPECT_FALSE(child<QLineEdit>(modal, "duration")->isVisibleTo(modal));
    for (QLabel* l : modal->findChildren<QLabel*>()) EXPECT_FALSE(l->text() == "Minuten" && l->isVisibleTo(modal));
    for (QCheckBox* c : modal->findChildren<QCheckBox*>())
      if (c->text() == "Verschieben &erlaubt") c->setChecked(true);
    child<QPushButton>(modal, "button115")->click();
  });
  EXPECT_EQ(show(d), AppointmentDialog::kMacroButton);
  EXPECT_TRUE(d.moveAllowed);
}

TEST(EditingDialogViewsTest, RuleDialogsShowTheirValuesAndWriteTheInputBack) {
  // Every dialog of the menu has a view with the common buttons and its help.
  DailyRuleDialog daily;
  MonthlyDateRuleDialog monthlyDate;
  MonthlyWeekRuleDialog monthlyWeek;
  MonthlyWeekdayRuleDialog monthlyWeekday;
  YearlyRuleDialog yearly;
  WeeklyRuleDialog weekly;
  DateWeekdayRuleDialog dateWeekday;
  HolidayShiftRuleDialog holiday;
  for (RuleDialogData* d : std::initializer_list<RuleDialogData*>{&daily, &monthlyDate, &monthlyWeek, &monthlyWeekday,
                                                                  &yearly, &weekly, &dateWeekday, &holiday}) {
    whenModalShown([](QWidget* modal) {
      ASSERT_NE(helpButton(modal), nullptr);
      EXPECT_TRUE(helpButton(modal)->isEnabled());
      EXPECT_EQ(child<QPushButton>(modal, "button3")->text(), "K&eine Wiedervorlage");
      child<QPushButton>(modal, "cancel")->click();
    });
    EXPECT_EQ(show(*d), kDialogCancel) << d->dialogId();
  }

  // The daily dialog: count, "unbegrenzt", handling, interval and the working-day radio.
  daily.count = "-1";
  daily.unlimited = true;
  daily.holidayHandling = 1;
  daily.interval = "3";
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(child<QLineEdit>(modal, "interval")->text(), "3");
    EXPECT_TRUE(child<QRadioButton>(modal, "after")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(modal, "plain")->isChecked());
    QCheckBox* unlimited = child<QCheckBox>(modal, "unlimited");
    EXPECT_EQ(unlimited->text(), "unbegrenzt");
    EXPECT_TRUE(unlimited->isChecked());
    QLineEdit* count = child<QLineEdit>(modal, "count");
    EXPECT_FALSE(count->isEnabled());
    bool countLabelled = false;  // by a label that gives its mnemonic to the edit
    for (QLabel* l : modal->findChildren<QLabel*>()) countLabelled |= l->buddy() == count;
    EXPECT_TRUE(countLabelled);
    unlimited->setChecked(false);
    child<QLineEdit>(modal, "count")->setText("5");
    child<QLineEdit>(modal, "interval")->setText("abc");
    child<QRadioButton>(modal, "before")->setChecked(true);
    child<QRadioButton>(modal, "working")->setChecked(true);
    child<QPushButton>(modal, "ok")->click();
  });
  EXPECT_EQ(show(daily), kDialogOk);
  EXPECT_EQ(daily.count, "5");
  EXPECT_FALSE(daily.unlimited);
  EXPECT_EQ(daily.holidayHandling, -1);
  EXPECT_EQ(daily.interval, "abc");  // kept as typed, for the check to refuse
  EXPECT_EQ(daily.ruleKind(), 2);

  // The yearly dialog: label 110 and button 109, which answers its id with the input kept.
  yearly.dateLabel = "24.12.";
  whenModalShown([](QWidget* modal) {
    EXPECT_EQ(child<QLabel>(modal, "label110")->text(), "24.12.");
    EXPECT_EQ(fromQt(child<QPushButton>(modal, "button109")->text()), "&Datum \xE4ndern");
    child<QLineEdit>(modal, "interval")->setText("2");
    child<QPushButton>(modal, "button109")->click();
  });
  EXPECT_EQ(show(yearly), kDialogChangeDate);
  EXPECT_EQ(yearly.interval, "2");

  // A combo box lists the names and gives the chosen position back; "K&eine Wiedervorlage" answers 3.
  weekly.weekday = {{"Montag", "Dienstag", "Mittwoch"}, 0};
  whenModalShown([](QWidget* modal) {
    QComboBox* box = child<QComboBox>(modal, "weekday");
    EXPECT_EQ(box->count(), 3);
    box->setCurrentIndex(2);
    child<QPushButton>(modal, "button3")->click();
  });
  EXPECT_EQ(show(weekly), kDialogNoRule);
  EXPECT_EQ(weekly.weekday.selected, 2);
}

}  // namespace
}  // namespace q4
