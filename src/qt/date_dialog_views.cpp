// The views of the date picker "Datum eingeben:" (the main calendar's month grid with the
// navigation panel) and of the period dialog "Zeitraum angeben".
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "calwin/date_dialogs.h"
#include "qt/calendar_controls.h"
#include "qt/dialog_views.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

// Keys, clicks and navigation buttons act on the picker at once, so the picked day is in the
// struct when the dialog closes and nothing is copied back. "Abbrechen" does not undo those moves;
// the answer alone tells the caller to ignore them.
int showPickDate(DialogData& data, QWidget* parent) {
  auto& picker = static_cast<PickDateDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("pickDateDialog");
  dialog.setWindowTitle(toQt(picker.caption.empty() ? kPickDateTitle : picker.caption));

  auto* grid = new MonthGridWidget(picker.grid, &dialog);
  grid->onKey = [&picker](GridKey key, bool ctrl) { return picker.key(key, ctrl); };
  grid->onClick = [&picker](int x, int y, int cw, int rh, int band) { return picker.click(x, y, cw, rh, band); };
  grid->onDayDoubleClicked = [&dialog] { dialog.accept(); };
  auto* panel = new NavigationPanel(false, &dialog);
  // The press changes the picker and not the widget, so the grid is told to repaint. Giving it the
  // focus again lets the keyboard go on moving through the days after a mouse click on the panel.
  panel->onPressed = [&picker, grid](NavButton id) {
    picker.press(id);
    grid->update();
    grid->setFocus();
  };
  auto* ok = new QPushButton(QStringLiteral("O&k"), &dialog);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

  auto* layout = new QVBoxLayout(&dialog);
  auto* top = new QHBoxLayout;
  top->addWidget(grid, 0, Qt::AlignTop);
  top->addWidget(panel);
  layout->addLayout(top);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  grid->setFocus();
  // Escape and the title bar's close button count as kDialogCancel, since they do not accept the
  // dialog.
  return dialog.exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
}

// Shows the two dates as plain labels and writes nothing back; the date buttons close the dialog
// with their ids and leave the picking to the caller.
int showPickPeriod(DialogData& data, QWidget* parent) {
  auto& period = static_cast<PickPeriodDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("pickPeriodDialog");
  dialog.setWindowTitle(toQt(kPickPeriodTitle));
  int answer = kDialogCancel;
  auto button = [&](const char* text, int id) {
    auto* b = new QPushButton(QString::fromUtf8(text), &dialog);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    // `id` is captured by value because the parameter is gone by the time of the click, while
    // `answer` and `dialog` live until this function returns.
    QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &answer, id] {
      answer = id;
      dialog.done(id);
    });
    return b;
  };
  auto* startText = new QLabel(toQt(period.startText), &dialog);
  startText->setObjectName("text102");
  auto* endText = new QLabel(toQt(period.endText), &dialog);
  endText->setObjectName("text104");
  auto* layout = new QGridLayout(&dialog);
  layout->addWidget(button("&Startdatum", kPeriodStartButton), 0, 0);
  layout->addWidget(startText, 0, 1);
  layout->addWidget(button("&Enddatum", kPeriodEndButton), 1, 0);
  layout->addWidget(endText, 1, 1);
  auto* ok = button("O&k", kDialogOk);
  ok->setDefault(true);
  layout->addWidget(ok, 2, 0);
  layout->addWidget(button("&Abbrechen", kDialogCancel), 2, 1);
  // The return value is not needed: without a button press, `answer` still holds kDialogCancel.
  dialog.exec();
  return answer;
}

const DialogViewRegistration pickDate(kPickDateDialogId, showPickDate);
const DialogViewRegistration pickPeriod(kPickPeriodDialogId, showPickPeriod);

}  // namespace

}  // namespace q4
