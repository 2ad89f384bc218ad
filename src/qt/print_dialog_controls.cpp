// The shared controls of the printing dialogs; see print_dialog_controls.h.
#include "qt/print_dialog_controls.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui.h"
#include "qt/help_desk.h"
#include "qt/qt_text.h"

namespace q4 {

namespace {

constexpr const char* kStyleKinds[3] = {"Fett", "Kursiv", "Unterstrichen"};
constexpr HighlightStyle kStyleBits[3] = {kStyleBold, kStyleItalic, kStyleUnderline};

}  // namespace

QLineEdit* numberField(const std::string& value, int maxLength, QWidget* parent) {
  auto* edit = new QLineEdit(toQt(value), parent);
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

void addButtons(QDialog& dialog, QBoxLayout* layout, std::initializer_list<std::pair<const char*, int>> buttons,
                int& result) {
  auto* row = new QHBoxLayout;
  for (auto [text, id] : buttons) {
    auto* button = new QPushButton(toQt(text), &dialog);
    if (id == kDialogOk) button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &result, id = id] {
      result = id;
      dialog.done(id == kDialogCancel ? QDialog::Rejected : QDialog::Accepted);
    });
    row->addWidget(button);
  }
  row->addWidget(makeDialogHelpButton(&dialog));
  layout->addLayout(row);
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
    grid->addWidget(box, static_cast<int>(g) / perRow, static_cast<int>(g) % perRow);
    boxes_.push_back(checks);
  }
}

void StyleBoxes::read(HighlightStyle* styles) const {
  for (std::size_t g = 0; g < boxes_.size(); ++g) {
    HighlightStyle style = 0;
    for (int k = 0; k < 3; ++k)
      if (boxes_[g][static_cast<std::size_t>(k)]->isChecked()) style |= kStyleBits[k];
    styles[g] = style;
  }
}

}  // namespace q4
