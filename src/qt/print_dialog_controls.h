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
class QPushButton;

namespace q4 {

QLineEdit* numberField(const std::string& value, int maxLength, QWidget* parent);
QRadioButton* radio(const char* text, bool checked, QWidget* parent);

// A push button that closes the dialog with its id in `result` ("Abbrechen" rejecting it).
QPushButton* resultButton(QDialog& dialog, const char* text, int id, int& result);
// A row of such buttons, with the dialog's "&Hilfe" at its end unless another row has it.
void addButtons(QDialog& dialog, QBoxLayout* layout, std::initializer_list<std::pair<const char*, int>> buttons,
                int& result, bool withHelp = true);

// Runs a dialog of a command that shows it again after each of its sub-dialogs or messages (the
// model's loop: show, answer, sub-dialog or message, show again). A dialog closed by a button
// other than "Abbrechen" leaves a still picture of itself in its place meanwhile, so that it does
// not seem to vanish behind the sub-dialog; the next showing comes up where it was and takes the
// picture away, which also goes by itself once no dialog is open any more.
int execInPlace(QDialog& dialog, const int& result);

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
