// The views of the definition dialogs: the name lists "Wochentage editieren" and "Monate
// editieren", "Wochenende festlegen", "Feiertage editieren", the rule kind dialog and the six
// rule dialogs. The list dialogs close with their own buttons; the model answers them and
// shows the dialog again with the selection kept.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calwin/definition_dialogs.h"
#include "calwin/holiday_rule_dialogs.h"
#include "qt/dialog_views.h"
#include "qt/help_desk.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

// A dialog whose buttons close it with their ids.
struct ButtonDialog {
  // Held by value, so the widgets made for it live as long as this struct, and the views can read
  // them after run(). QDialog cannot be copied, so neither can the struct, which keeps the `this`
  // captured by the buttons valid.
  QDialog dialog;
  // Stays like this when no button is pressed, so Escape and the title bar's close button answer
  // as "Abbruch" does.
  int answer = kDialogCancel;
  explicit ButtonDialog(QWidget* parent, const std::string& title, const char* name) : dialog(parent) {
    dialog.setWindowTitle(toQt(title));
    dialog.setObjectName(name);
  }
  QPushButton* button(const char* text, int id) {
    auto* b = new QPushButton(toQt(text), &dialog);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    // Push buttons in a QDialog are auto-default from the start and take over the Enter key when
    // focused. Switching that off keeps Enter on the one button that okCancel makes the default.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, &dialog, [this, id] { close(id); });
    return b;
  }
  // Also called by the lists for a double click. The answer is stored before done() ends the event
  // loop in run().
  void close(int id) {
    answer = id;
    dialog.done(id);
  }
  // Returns a layout without a parent; the caller has to add it to one of its own, which then
  // takes ownership. The buttons already belong to the dialog.
  QHBoxLayout* okCancel() {
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* ok = button("O&k", kDialogOk);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(button("&Abbruch", kDialogCancel));
    // F1 presses it; the dialog's topic comes from its id.
    row->addWidget(makeDialogHelpButton(&dialog));
    return row;
  }
  // Blocks until the dialog is closed. The result of exec() is left aside because `answer` already
  // holds the button's id.
  int run() {
    dialog.exec();
    return answer;
  }
};

// Fills the list in the order of `names`, so a row number is also an index into the vector. A
// selection outside it, such as -1, is not applied.
QListWidget* nameList(QDialog& dialog, const std::vector<std::string>& names, int selected) {
  auto* list = new QListWidget(&dialog);
  list->setObjectName("list101");
  for (const std::string& name : names) list->addItem(toQt(name));
  if (selected >= 0 && selected < list->count()) list->setCurrentRow(selected);
  list->setMinimumWidth(240);
  return list;
}

// Does not edit the names itself: "Ändern" or a double click closes it with kChangeButton, and the
// caller finds the chosen name through names.selected.
int showNameList(DialogData& data, QWidget* parent) {
  auto& names = static_cast<NameListDialog&>(data);
  ButtonDialog d(parent, names.title(), "nameListDialog");
  QListWidget* list = nameList(d.dialog, names.names, names.selected);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &d.dialog, [&d] { d.close(kChangeButton); });
  auto* layout = new QHBoxLayout(&d.dialog);
  layout->addWidget(list);
  auto* side = new QVBoxLayout;
  side->addWidget(d.button("\xC4n&dern", kChangeButton));
  side->addStretch();
  QHBoxLayout* buttons = d.okCancel();
  side->addLayout(buttons);
  layout->addLayout(side);
  const int answer = d.run();
  // Copied for every answer, "Abbruch" included, and -1 if the list has no current row, so the
  // caller must check it before using it as an index.
  names.selected = list->currentRow();
  return answer;
}

// Each combo box holds the weekday names in vector order, which makes its index the stored day.
// All four values are written back even on "Abbruch", so the caller has to look at the answer
// before using them.
int showWeekend(DialogData& data, QWidget* parent) {
  auto& weekend = static_cast<WeekendDialog&>(data);
  ButtonDialog d(parent, "Wochenende festlegen", "weekendDialog");
  auto combo = [&](int index, const char* name) {
    auto* c = new QComboBox(&d.dialog);
    c->setObjectName(name);
    for (const std::string& n : weekend.weekdayNames) c->addItem(toQt(n));
    c->setCurrentIndex(index);
    return c;
  };
  QComboBox* first = combo(weekend.firstDay, "combo101");
  QComboBox* second = combo(weekend.secondDay, "combo103");
  auto* firstOn = new QCheckBox(QStringLiteral("Ak&tiv"), &d.dialog);
  firstOn->setChecked(weekend.firstEnabled);
  auto* secondOn = new QCheckBox(QStringLiteral("Akt&iv"), &d.dialog);
  secondOn->setChecked(weekend.secondEnabled);
  auto* grid = new QGridLayout(&d.dialog);
  auto* firstLabel = new QLabel(QStringLiteral("\"Sa&mstag\":"), &d.dialog);
  firstLabel->setBuddy(first);
  auto* secondLabel = new QLabel(QStringLiteral("\"So&nntag\":"), &d.dialog);
  secondLabel->setBuddy(second);
  grid->addWidget(firstLabel, 0, 0);
  grid->addWidget(first, 0, 1);
  grid->addWidget(firstOn, 0, 2);
  grid->addWidget(secondLabel, 1, 0);
  grid->addWidget(second, 1, 1);
  grid->addWidget(secondOn, 1, 2);
  // The row of buttons spans all three columns, so its width does not stretch the combo box column
  // alone.
  grid->addLayout(d.okCancel(), 2, 0, 1, 3);
  const int answer = d.run();
  weekend.firstDay = first->currentIndex();
  weekend.secondDay = second->currentIndex();
  weekend.firstEnabled = firstOn->isChecked();
  weekend.secondEnabled = secondOn->isChecked();
  return answer;
}

int showHolidays(DialogData& data, QWidget* parent) {
  auto& holidays = static_cast<HolidayListDialog&>(data);
  ButtonDialog d(parent, "Feiertage editieren", "holidaysDialog");
  // One name for each holiday, in the same order, so that the row selected below is the index into
  // holidays.holidays.
  std::vector<std::string> names;
  for (const Holiday& h : holidays.holidays) names.push_back(h.name);
  QListWidget* list = nameList(d.dialog, names, holidays.selected);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &d.dialog, [&d] { d.close(kChangeButton); });
  auto* layout = new QHBoxLayout(&d.dialog);
  layout->addWidget(list);
  auto* side = new QVBoxLayout;
  side->addWidget(d.button("\xC4n&dern", kChangeButton));
  side->addWidget(d.button("&Neu", kNewButton));
  side->addWidget(d.button("&Entfernen", kRemoveButton));
  side->addWidget(d.button("&Lage", kRuleButton));
  side->addStretch();
  side->addLayout(d.okCancel());
  layout->addLayout(side);
  const int answer = d.run();
  // This is all the view changes. Adding, removing and editing are left to the caller, which gets
  // the button's id and this row.
  holidays.selected = list->currentRow();
  return answer;
}

int showRuleKind(DialogData& data, QWidget* parent) {
  auto& kind = static_cast<RuleKindDialog&>(data);
  ButtonDialog d(parent, kind.title(), "ruleKindDialog");
  auto* layout = new QVBoxLayout(&d.dialog);
  auto* group = new QButtonGroup(&d.dialog);
  for (const auto& [choice, text] : kind.choices()) {
    auto* radio = new QRadioButton(toQt(text), &d.dialog);
    // The id carries the value of the choice and not its place in the list, so choices() may leave
    // kinds out or reorder them. A choice with value 2 gets kRuleKindFirstButton + 2, and the
    // subtraction after the dialog yields 2 again.
    const int id = kRuleKindFirstButton + static_cast<int>(choice);
    radio->setObjectName(QStringLiteral("radio%1").arg(id));
    radio->setChecked(choice == kind.choice);
    group->addButton(radio, id);
    layout->addWidget(radio);
  }
  layout->addLayout(d.okCancel());
  const int answer = d.run();
  // checkedId() is -1 when no radio button is on; the test then leaves the former choice alone
  // instead of casting a negative number to the enum.
  if (group->checkedId() >= kRuleKindFirstButton)
    kind.choice = static_cast<RuleChoice>(group->checkedId() - kRuleKindFirstButton);
  return answer;
}

// One view for six dialog ids: the rule object decides which field appears between the years and
// "Aktiv". The entries are copied back as text for every answer, so checking and converting them
// is left to the caller.
int showRule(DialogData& data, QWidget* parent) {
  auto& rule = static_cast<HolidayRuleDialog&>(data);
  ButtonDialog d(parent, rule.caption, "ruleDialog");
  auto* form = new QFormLayout;
  auto edit = [&](const std::string& text, int maxLength, const char* name) {
    auto* e = new QLineEdit(toQt(text), &d.dialog);
    e->setMaxLength(maxLength);
    e->setObjectName(name);
    return e;
  };
  auto* name = edit(rule.name, 255, "edit111");
  name->setReadOnly(true);
  // Together with read-only this makes the name a mere heading: it is passed over by the Tab key
  // and is not copied back.
  name->setFocusPolicy(Qt::NoFocus);
  form->addRow(name);
  QLineEdit* first = edit(rule.firstYear, 6, "edit101");
  QLineEdit* last = edit(rule.lastYear, 6, "edit102");
  form->addRow(QStringLiteral("&1. Jahr:"), first);
  form->addRow(QStringLiteral("&Letztes Jahr:"), last);
  // Null means that this rule has no such field. The code after the dialog tests both pointers
  // before it reads from them.
  QLineEdit* own = nullptr;
  QComboBox* weekday = nullptr;
  const QString label = toQt(rule.fieldLabel());
  if (rule.hasDistance()) own = edit(rule.distance, 5, "edit104");
  if (rule.hasDate()) own = edit(rule.date, 7, "edit104");
  // The day field of a leap day rule is offered for the Hebrew calendar alone; otherwise `own`
  // stays null here and rule.leapDay is not touched.
  if (rule.choice == RuleChoice::leapDay && rule.hebrew) own = edit(rule.leapDay, 2, "edit112");
  if (own) form->addRow(label, own);
  if (rule.choice == RuleChoice::weekday) {
    weekday = new QComboBox(&d.dialog);
    weekday->setObjectName("combo112");
    for (const std::string& n : rule.weekdayNames) weekday->addItem(toQt(n));
    weekday->setCurrentIndex(rule.weekday);
    form->addRow(QStringLiteral("&Wochentag:"), weekday);
  }
  auto* active = new QCheckBox(QStringLiteral("Akti&v"), &d.dialog);
  active->setObjectName("check105");
  active->setChecked(rule.dayOff);
  form->addRow(active);
  auto* layout = new QVBoxLayout(&d.dialog);
  layout->addLayout(form);
  layout->addLayout(d.okCancel());
  const int answer = d.run();
  rule.firstYear = fromQt(first->text());
  rule.lastYear = fromQt(last->text());
  rule.dayOff = active->isChecked();
  // Repeats the conditions under which the field was made, so its text goes back to the member it
  // came from. A new kind of field needs a line in both places.
  if (own) {
    const std::string text = fromQt(own->text());
    if (rule.hasDistance()) rule.distance = text;
    if (rule.hasDate()) rule.date = text;
    if (rule.choice == RuleChoice::leapDay) rule.leapDay = text;
  }
  if (weekday) rule.weekday = weekday->currentIndex();
  return answer;
}

// Weekday and month names share one view; the title and the names come from the struct, so the
// function need not know which id it serves.
const DialogViewRegistration weekdays(kWeekdayNamesDialogId, showNameList);
const DialogViewRegistration months(kMonthNamesDialogId, showNameList);
const DialogViewRegistration weekend(kWeekendDialogId, showWeekend);
const DialogViewRegistration holidayList(kHolidaysDialogId, showHolidays);
const DialogViewRegistration ruleKind(kRuleKindDialogId, showRuleKind);
// Six consecutive ids, from kRuleDialogIdBase to kRuleDialogIdBase + 5, all lead to showRule.
// Another rule dialog needs its own entry here.
const DialogViewRegistration rules[] = {
    {kRuleDialogIdBase + 0, showRule}, {kRuleDialogIdBase + 1, showRule},
    {kRuleDialogIdBase + 2, showRule}, {kRuleDialogIdBase + 3, showRule},
    {kRuleDialogIdBase + 4, showRule}, {kRuleDialogIdBase + 5, showRule}};

}  // namespace

}  // namespace q4
