// The printer set-up dialog; see print_dialog_setup.h.
#include "qt/print_dialog_setup.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "qt/qt_text.h"

namespace q4 {

// Builds a modal dialog from `setup`, runs it, and copies the widgets' values back only when it
// was accepted, so a cancelled or closed dialog leaves `setup` as it was. The combo boxes keep the
// stored value as item data beside the text they show, and the write-back reads that data. The
// widgets belong to the local dialog and go with it, so they are read before the function returns.
bool showPrinterSetupDialog(PrinterSetup& setup, const QStringList& printers, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("printerSetupDialog"));
  dialog.setWindowTitle(toQt(kPrinterSetupCaption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  // The printer: the default one (empty name), the system's queues, a PDF file.
  auto* printer = new QComboBox(&dialog);
  printer->setObjectName(QStringLiteral("printer"));
  printer->addItem(toQt(kDefaultPrinterText), QString());
  for (const QString& name : printers) printer->addItem(name, name);
  printer->addItem(toQt(kPdfPrinterName), toQt(kPdfPrinterName));
  // findData gives -1 for a stored name that is no longer offered. The box then stays on its first
  // entry, and accepting replaces the old name with the default printer's empty one.
  const int current = printer->findData(toQt(setup.printer));
  if (current >= 0) printer->setCurrentIndex(current);
  form->addRow(QStringLiteral("&Drucker:"), printer);

  auto* paper = new QComboBox(&dialog);
  paper->setObjectName(QStringLiteral("paper"));
  for (const PaperChoice& choice : kPaperChoices) {
    paper->addItem(QString::fromLatin1(choice.name), static_cast<int>(choice.size));
    // The entry just added is the last one, hence count() - 1. A paper that matches no choice
    // leaves the first entry selected.
    if (choice.size == setup.paper) paper->setCurrentIndex(paper->count() - 1);
  }
  form->addRow(QStringLiteral("&Papierformat:"), paper);

  // Both buttons have the dialog as parent, so Qt makes them exclusive without a QButtonGroup.
  auto* portrait = new QRadioButton(QStringLiteral("&Hochformat"), &dialog);
  auto* landscape = new QRadioButton(QStringLiteral("&Querformat"), &dialog);
  portrait->setObjectName(QStringLiteral("portrait"));
  landscape->setObjectName(QStringLiteral("landscape"));
  (setup.orientation == PaperOrientation::landscape ? landscape : portrait)->setChecked(true);
  auto* orientation = new QVBoxLayout;
  orientation->addWidget(portrait);
  orientation->addWidget(landscape);
  form->addRow(QStringLiteral("Ausrichtung:"), orientation);

  auto* copies = new QSpinBox(&dialog);
  copies->setObjectName(QStringLiteral("copies"));
  copies->setRange(1, 99);
  // A stored 0 shows as 1, and a stored 150 is cut to 99 by the range, so accepting then writes
  // 99.
  copies->setValue(std::max<int>(1, setup.copies));
  form->addRow(QStringLiteral("&Exemplare:"), copies);

  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* accept = buttons->addButton(toQt(kPrinterSetupAccept), QDialogButtonBox::AcceptRole);
  accept->setDefault(true);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);

  if (dialog.exec() != QDialog::Accepted) return false;
  setup.printer = fromQt(printer->currentData().toString());
  setup.paper = static_cast<PaperSize>(paper->currentData().toInt());
  setup.orientation = landscape->isChecked() ? PaperOrientation::landscape : PaperOrientation::portrait;
  setup.copies = static_cast<std::uint8_t>(copies->value());
  return true;
}

}  // namespace q4
