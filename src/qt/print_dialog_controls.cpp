// The shared controls of the printing dialogs; see print_dialog_controls.h.
#include "qt/print_dialog_controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

#include "platform/ui.h"
#include "qt/help_desk.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

// Builds the small controls of the printing dialogs and runs such a dialog so that it keeps its
// place between showings. The buttons write their id into a `result` variable of the caller, which
// execInPlace reads once the dialog has closed. The picture left behind sits in a map keyed by
// object name, where the next showing under that name finds its position. StyleBoxes turns style
// bits into check boxes and back, relying on the two arrays here having the same order.
constexpr const char* kStyleKinds[3] = {"Fett", "Kursiv", "Unterstrichen"};
constexpr HighlightStyle kStyleBits[3] = {kStyleBold, kStyleItalic, kStyleUnderline};

}  // namespace

QLineEdit* numberField(const std::string& value, int maxLength, QWidget* parent) {
  auto* edit = new QLineEdit(toQt(value), parent);
  // This also cuts the text already there: "12345" with a limit of 4 shows "1234".
  edit->setMaxLength(maxLength);
  edit->setAlignment(Qt::AlignRight);
  edit->setMaximumWidth(60);
  return edit;
}

QRadioButton* radio(const char* text, bool checked, QWidget* parent) {
  auto* button = new QRadioButton(toQt(text), parent);
  button->setChecked(checked);
  return button;
}

QPushButton* resultButton(QDialog& dialog, const char* text, int id, int& result) {
  auto* button = new QPushButton(toQt(text), &dialog);
  if (id == kDialogOk) button->setDefault(true);
  // `result` is held by reference and must outlive the dialog. It is written only on a click, so
  // closing by Escape leaves the value the caller put in.
  QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &result, id] {
    result = id;
    dialog.done(id == kDialogCancel ? QDialog::Rejected : QDialog::Accepted);
  });
  return button;
}

void addButtons(QDialog& dialog, QBoxLayout* layout, std::initializer_list<std::pair<const char*, int>> buttons,
                int& result, bool withHelp) {
  auto* row = new QHBoxLayout;
  for (auto [text, id] : buttons) row->addWidget(resultButton(dialog, text, id, result));
  if (withHelp) row->addWidget(makeDialogHelpButton(&dialog));
  layout->addLayout(row);
}

namespace {

// The pictures closed dialogs leave in their places, by the dialogs' names (a sub-dialog may
// leave one of its own above its parent's); see execInPlace.
std::map<QString, QPointer<QWidget>>& standIns() {
  static std::map<QString, QPointer<QWidget>> pictures;
  return pictures;
}

void leaveStandIn(QDialog& dialog) {
  // There is one picture per object name: a former one still open is deleted first, and deleting
  // null does nothing when there is none.
  QPointer<QWidget>& slot = standIns()[dialog.objectName()];
  delete slot.data();
  // The picture is parented to the dialog's parent, since a child of the dialog would be destroyed
  // with it.
  auto* picture = new QWidget(dialog.parentWidget(), Qt::Dialog);
  picture->setAttribute(Qt::WA_DeleteOnClose);
  picture->setAttribute(Qt::WA_ShowWithoutActivating);
  picture->setWindowTitle(dialog.windowTitle());
  picture->setObjectName(QStringLiteral("standIn"));
  auto* label = new QLabel(picture);
  label->setPixmap(dialog.grab());
  label->resize(dialog.size());
  picture->setEnabled(false);
  picture->setFixedSize(dialog.size());
  picture->move(dialog.pos());
  picture->show();
  slot = picture;
  // Gone once nothing of the dialog's command is open any more.
  auto* timer = new QTimer(picture);
  // Checked every 100 ms. The timer belongs to the picture and ends with it, and the deletion on
  // close clears the QPointer in the map.
  QObject::connect(timer, &QTimer::timeout, picture, [picture] {
    if (!QApplication::activeModalWidget()) picture->close();
  });
  timer->start(100);
}

}  // namespace

int execInPlace(QDialog& dialog, const int& result) {
  auto it = standIns().find(dialog.objectName());
  if (it != standIns().end() && it->second) {
    QPointer<QWidget> picture = it->second;
    dialog.move(picture->pos());
    // Taken away once the dialog itself is on the screen again.
    QTimer::singleShot(0, &dialog, [picture] {
      // By now the picture's own timer may have closed it, which leaves this pointer null.
      if (picture) picture->close();
    });
  }
  const int code = dialog.exec();
  if (code == QDialog::Accepted && result != kDialogCancel) leaveStandIn(dialog);
  return code;
}

StyleBoxes::StyleBoxes(QWidget* parent, QGridLayout* grid, const std::vector<const char*>& labels,
                       const HighlightStyle* styles, int perRow) {
  for (std::size_t g = 0; g < labels.size(); ++g) {
    auto* box = new QGroupBox(toQt(labels[g]), parent);
    auto* boxLayout = new QVBoxLayout(box);
    std::array<QCheckBox*, 3> checks{};
    for (int k = 0; k < 3; ++k) {
      checks[static_cast<std::size_t>(k)] = new QCheckBox(toQt(kStyleKinds[k]), box);
      checks[static_cast<std::size_t>(k)]->setChecked((styles[g] & kStyleBits[k]) != 0);
      boxLayout->addWidget(checks[static_cast<std::size_t>(k)]);
    }
    // With three to a row, box 4 goes to row 1, column 1.
    grid->addWidget(box, static_cast<int>(g) / perRow, static_cast<int>(g) % perRow);
    boxes_.push_back(checks);
  }
}

void StyleBoxes::read(HighlightStyle* styles) const {
  for (std::size_t g = 0; g < boxes_.size(); ++g) {
    // Built up from zero, so style bits other than these three do not survive a round trip.
    // `styles` needs room for one entry per label.
    HighlightStyle style = 0;
    for (int k = 0; k < 3; ++k)
      if (boxes_[g][static_cast<std::size_t>(k)]->isChecked()) style |= kStyleBits[k];
    styles[g] = style;
  }
}

}  // namespace q4
