// Controls the printing dialogs share: right-aligned number fields, radio buttons, the row of
// push buttons that close a dialog with their ids (and the "&Hilfe" button), and the groups of
// "Fett", "Kursiv", "Unterstrichen" check boxes that edit highlight styles.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "print/print_device.h"

class QBoxLayout;

namespace q4 {

QLineEdit* numberField(const std::string& value, int maxLength, QWidget* parent);
QRadioButton* radio(const char* text, bool checked, QWidget* parent);

// A row of push buttons; each closes the dialog with its id in `result`.
void addButtons(QDialog& dialog, QBoxLayout* layout, std::initializer_list<std::pair<const char*, int>> buttons,
                int& result);

// One group box per style, titled with its label, laid out in rows of `perRow`.
class StyleBoxes {
 public:
  StyleBoxes(QWidget* parent, QGridLayout* grid, const std::vector<const char*>& labels,
             const HighlightStyle* styles, int perRow);
  // The styles as the boxes stand, in label order.
  void read(HighlightStyle* styles) const;

 private:
  std::vector<std::array<QCheckBox*, 3>> boxes_;
};

}  // namespace q4
