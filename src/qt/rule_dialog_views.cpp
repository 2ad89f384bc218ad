// The views of the "&Wiedervorlage" dialogs (133 to 141). Every one shows the count with
// "unbegrenzt", the handling of days off and its own edits and choices; "O&k", the date button
// of the yearly dialog (109) and "K&eine Wiedervorlage" (3) write the values back, so that the
// model can check them and show the dialog again with the person's input.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "qt/dialog_views.h"
#include "qt/help_desk.h"
#include "qt/qt_text.h"
#include "recurrence/rule_dialogs.h"

namespace q4 {

namespace {

// One rule dialog under construction: the common part at the top, the kind's own fields in
// `form`, and the read-backs that run when the dialog closes with anything but "&Abbruch".
class RuleDialogView {
 public:
  // The show functions below build one view on the stack, add the kind's fields in display order
  // and call exec() last. Until then form_ has no parent; exec() hangs it into the dialog's
  // layout, which then owns it.
  RuleDialogView(RuleDialogData& data, QWidget* parent, const char* title, const char* name)
      : data_(data), dialog_(parent) {
    dialog_.setObjectName(name);
    dialog_.setWindowTitle(toQt(std::string("Wiedervorlage: ") + title));
    form_ = new QFormLayout;
  }

  // The read-back keeps a reference to `value`, so the model's field must outlive exec(). The text
  // is taken as typed, without a validator: checking numbers is left to the model.
  QLineEdit* edit(const char* label, const char* name, std::string& value, int maxLength) {
    auto* e = new QLineEdit(toQt(value), &dialog_);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    // Given a text and a widget, addRow makes the label itself and ties it to the widget, so the
    // '&' letter in `label` leads to the field.
    form_->addRow(toQt(label), e);
    readBacks_.push_back([e, &value] { value = fromQt(e->text()); });
    return e;
  }

  void choice(const char* label, const char* name, NameChoice& value) {
    auto* box = new QComboBox(&dialog_);
    box->setObjectName(name);
    for (const std::string& n : value.names) box->addItem(toQt(n));
    // The items must be in the box before this, since the index counts them. With no item
    // selected, currentIndex() is -1, and the read-back stores that.
    box->setCurrentIndex(value.selected);
    form_->addRow(toQt(label), box);
    readBacks_.push_back([box, &value] { value.selected = box->currentIndex(); });
  }

  // Two radio buttons that choose between a kind and its working-day twin.
  void twinRadios(const char* plain, const char* working, bool& value) {
    // Radio buttons with the same parent exclude each other. This pair belongs to the dialog
    // itself, so a second pair in the same dialog would join its group.
    auto* a = new QRadioButton(toQt(plain), &dialog_);
    auto* b = new QRadioButton(toQt(working), &dialog_);
    a->setObjectName("plain");
    b->setObjectName("working");
    (value ? b : a)->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch();
    form_->addRow(row);
    // One of the two is checked from the start and they exclude each other, so reading the
    // working-day button alone is enough.
    readBacks_.push_back([b, &value] { value = b->isChecked(); });
  }

  // A push button that closes the dialog with its id, after a label showing `text`.
  void closingButton(const char* label, int id, const std::string& text) {
    auto* button = new QPushButton(toQt(label), &dialog_);
    // The id also names the widgets: 109 gives "button109" and, with id + 1, "label110" for the
    // text beside it.
    button->setObjectName(QStringLiteral("button%1").arg(id));
    // Buttons in a QDialog are auto-default unless told otherwise; with the focus here, Enter
    // would press this one instead of "O&k".
    button->setAutoDefault(false);
    auto* shown = new QLabel(toQt(text), &dialog_);
    shown->setObjectName(QStringLiteral("label%1").arg(id + 1));
    QObject::connect(button, &QPushButton::clicked, &dialog_, [this, id] { closeWith(id); });
    form_->addRow(button, shown);
  }

  // Adds the common widgets around the finished form_, runs the dialog and returns the id it was
  // closed with. Model fields change only after an accepted close.
  int exec() {
    auto* top = new QFormLayout;
    auto* countRow = new QHBoxLayout;
    auto* count = new QLineEdit(toQt(data_.count), &dialog_);
    count->setObjectName("count");
    count->setMaxLength(4);
    auto* unlimited = new QCheckBox(QStringLiteral("unbegrenzt"), &dialog_);
    unlimited->setObjectName("unlimited");
    unlimited->setChecked(data_.unlimited);
    // Set by hand because the connection below reports later changes only, not the state the box
    // starts with.
    count->setEnabled(!data_.unlimited);
    QObject::connect(unlimited, &QCheckBox::toggled, count, [count](bool on) { count->setEnabled(!on); });
    countRow->addWidget(count);
    countRow->addWidget(unlimited);
    auto* countLabel = new QLabel(QStringLiteral("An&zahl:"), &dialog_);
    // The field of this row is a layout, for which QFormLayout ties no label, so the '&' letter
    // needs the buddy set here.
    countLabel->setBuddy(count);
    top->addRow(countLabel, countRow);

    // The group box is the parent of its radio buttons, which keeps them apart from the pair of
    // twinRadios(); under one parent, choosing "Werktag" would clear the choice made here.
    auto* handling = new QGroupBox(toQt("An freien Tagen:"), &dialog_);
    auto* handlingLayout = new QHBoxLayout(handling);
    struct Radio {
      const char* text;
      const char* name;
      int value;
    };
    const Radio radios[] = {{"Anzeigen", "show", 0}, {"Werktag davor", "before", -1}, {"Werktag danach", "after", 1}};
    std::vector<std::pair<QRadioButton*, int>> handlingButtons;
    for (const Radio& r : radios) {
      auto* b = new QRadioButton(toQt(r.text), handling);
      b->setObjectName(r.name);
      // A stored value other than 0, -1 or 1 checks no button; the loop after exec() then leaves
      // it as it was, unless the person picks one.
      b->setChecked(data_.holidayHandling == r.value);
      handlingLayout->addWidget(b);
      handlingButtons.emplace_back(b, r.value);
    }

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("O&k"), &dialog_);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Abbruch"), &dialog_);
    cancel->setObjectName("cancel");
    cancel->setAutoDefault(false);
    auto* noRule = new QPushButton(QStringLiteral("K&eine Wiedervorlage"), &dialog_);
    noRule->setObjectName(QStringLiteral("button%1").arg(kDialogNoRule));
    noRule->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, &dialog_, [this] { closeWith(kDialogOk); });
    // Goes past closeWith(), as do Escape and the title bar, so exec() returns kDialogCancel and
    // no read-back runs.
    QObject::connect(cancel, &QPushButton::clicked, &dialog_, &QDialog::reject);
    QObject::connect(noRule, &QPushButton::clicked, &dialog_, [this] { closeWith(kDialogNoRule); });
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(noRule);
    buttons->addWidget(makeDialogHelpButton(&dialog_));

    // Becomes the dialog's layout and takes over the nested ones; the order of the calls below is
    // the order from top to bottom.
    auto* layout = new QVBoxLayout(&dialog_);
    layout->addLayout(top);
    layout->addLayout(form_);
    layout->addWidget(handling);
    layout->addLayout(buttons);

    if (dialog_.exec() != QDialog::Accepted) return kDialogCancel;
    // The count is stored even when "unbegrenzt" is ticked: the disabled field keeps its text.
    data_.count = fromQt(count->text());
    data_.unlimited = unlimited->isChecked();
    for (auto& [button, value] : handlingButtons)
      if (button->isChecked()) data_.holidayHandling = value;
    for (auto& readBack : readBacks_) readBack();
    return answer_;
  }

 private:
  // QDialog reports just "accepted" for every button that comes through here; answer_ keeps which
  // one it was.
  void closeWith(int id) {
    answer_ = id;
    dialog_.accept();
  }

  RuleDialogData& data_;
  QDialog dialog_;
  QFormLayout* form_;
  // The functions hold plain pointers to widgets of dialog_ and references into the caller's
  // model, so they may run only while both exist.
  std::vector<std::function<void()>> readBacks_;
  int answer_ = kDialogCancel;
};

// The cast is unchecked. It holds because the registration at the end of the file pairs this
// function with the id of DailyRuleDialog; the other show functions rely on the same pairing.
int showDaily(DialogData& data, QWidget* parent) {
  auto& d = static_cast<DailyRuleDialog&>(data);
  RuleDialogView view(d, parent, "T\xE4glich", "dailyRuleDialog");
  view.edit("A&bstand:", "interval", d.interval, 3);
  view.twinRadios("&Tage", "&Werktage", d.workingDays);
  return view.exec();
}

int showMonthlyDate(DialogData& data, QWidget* parent) {
  auto& d = static_cast<MonthlyDateRuleDialog&>(data);
  RuleDialogView view(d, parent, "Monatlich-Datum", "monthlyDateRuleDialog");
  view.edit("A&bstand (Monate):", "interval", d.interval, 3);
  view.edit("Datu&m:", "day", d.day, 3);
  view.twinRadios("&Tag", "&Werktag", d.workingDay);
  return view.exec();
}

int showMonthlyWeek(DialogData& data, QWidget* parent) {
  auto& d = static_cast<MonthlyWeekRuleDialog&>(data);
  RuleDialogView view(d, parent, "Monatlich-Woche", "monthlyWeekRuleDialog");
  view.edit("A&bstand (Monate):", "interval", d.interval, 3);
  view.edit("Nr. der &Woche:", "week", d.week, 2);
  view.choice("Wochen&tag:", "weekday", d.weekday);
  return view.exec();
}

int showMonthlyWeekday(DialogData& data, QWidget* parent) {
  auto& d = static_cast<MonthlyWeekdayRuleDialog&>(data);
  RuleDialogView view(d, parent, "Monatlich-Wochentag", "monthlyWeekdayRuleDialog");
  view.edit("A&bstand (Monate):", "interval", d.interval, 3);
  view.edit("&Nummer:", "number", d.number, 2);
  view.choice("Wochen&tag:", "weekday", d.weekday);
  return view.exec();
}

int showYearly(DialogData& data, QWidget* parent) {
  auto& d = static_cast<YearlyRuleDialog&>(data);
  RuleDialogView view(d, parent, "J\xE4hrlich", "yearlyRuleDialog");
  view.edit("A&bstand (Jahre):", "interval", d.interval, 3);
  // The date is only shown here, not edited. The button ends the dialog with kDialogChangeDate,
  // after the interval has been read back like any other field.
  view.closingButton("&Datum \xE4ndern", kDialogChangeDate, d.dateLabel);
  return view.exec();
}

int showWeekly(DialogData& data, QWidget* parent) {
  auto& d = static_cast<WeeklyRuleDialog&>(data);
  // The literal is split because 'c' is a hexadecimal digit: unsplit, the escape would run on as
  // \xF6c. In "T\xE4glich" the 'g' ends it by itself.
  RuleDialogView view(d, parent, "W\xF6" "chentlich", "weeklyRuleDialog");
  view.edit("A&bstand (Wochen):", "interval", d.interval, 3);
  view.choice("Wochen&tag:", "weekday", d.weekday);
  return view.exec();
}

int showDateWeekday(DialogData& data, QWidget* parent) {
  auto& d = static_cast<DateWeekdayRuleDialog&>(data);
  RuleDialogView view(d, parent, "Datum+Wochentag", "dateWeekdayRuleDialog");
  view.edit("Da&tum:", "day", d.day, 2);
  view.choice("&Wochentag:", "weekday", d.weekday);
  return view.exec();
}

int showHoliday(DialogData& data, QWidget* parent) {
  auto& d = static_cast<HolidayShiftRuleDialog&>(data);
  RuleDialogView view(d, parent, "Feiertag", "holidayRuleDialog");
  view.choice("&Feiertag:", "holiday", d.holiday);
  // The limit counts characters, so a sign takes one of the three: "-14" fits, "-100" does not.
  view.edit("A&bstand (Tage):", "shift", d.shift, 3);
  return view.exec();
}

// These objects register the views during static initialization; QtUi::showDialog() later finds
// them by id. A default-made model serves only to ask for its id, so id and function on each line
// must belong to the same dialog type.
const DialogViewRegistration dailyView(DailyRuleDialog{}.dialogId(), showDaily);
const DialogViewRegistration monthlyDateView(MonthlyDateRuleDialog{}.dialogId(), showMonthlyDate);
const DialogViewRegistration monthlyWeekView(MonthlyWeekRuleDialog{}.dialogId(), showMonthlyWeek);
const DialogViewRegistration monthlyWeekdayView(MonthlyWeekdayRuleDialog{}.dialogId(), showMonthlyWeekday);
const DialogViewRegistration yearlyView(YearlyRuleDialog{}.dialogId(), showYearly);
const DialogViewRegistration weeklyView(WeeklyRuleDialog{}.dialogId(), showWeekly);
const DialogViewRegistration dateWeekdayView(DateWeekdayRuleDialog{}.dialogId(), showDateWeekday);
const DialogViewRegistration holidayView(HolidayShiftRuleDialog{}.dialogId(), showHoliday);

}  // namespace

}  // namespace q4
