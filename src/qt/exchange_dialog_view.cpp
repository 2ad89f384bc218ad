// The view of dialog 106 "Gewünschtes Dateiformat eingeben": the export asks for the format
// when the chosen name has none of the known extensions. Without this view the export of such
// a name would end as cancelled.
#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "appointments/exchange.h"
#include "qt/dialog_buttons.h"
#include "qt/dialog_views.h"
#include "qt/help_desk.h"

namespace q4 {

namespace {

int showExportFormat(DialogData& data, QWidget* parent) {
  auto& format = static_cast<ExportFormatDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("exportFormatDialog");
  dialog.setWindowTitle(QString::fromUtf8("Gew\xC3\xBCnschtes Dateiformat eingeben"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* group = new QButtonGroup(&dialog);
  const struct {
    int id;
    const char* text;
  } choices[] = {{ExportFormatDialog::appointmentFile, "&WarnZelm/Q4 (.TQ4)"},
                 {ExportFormatDialog::dbase, "&dBase             (.DBF)"},
                 {ExportFormatDialog::ascii, "A&SCII               (.TXT)"}};
  for (const auto& c : choices) {
    auto* radio = new QRadioButton(QString::fromLatin1(c.text), &dialog);
    radio->setObjectName(QStringLiteral("radio%1").arg(c.id));
    radio->setChecked(c.id == format.choice);
    group->addButton(radio, c.id);
    layout->addWidget(radio);
  }
  if (group->checkedId() < 0) group->button(ExportFormatDialog::appointmentFile)->setChecked(true);
  layout->addLayout(okCancelHelpRow(dialog));
  if (dialog.exec() != QDialog::Accepted) return kDialogCancel;
  format.choice = group->checkedId();
  return kDialogOk;
}

const DialogViewRegistration registration(ExportFormatDialog::kId, showExportFormat);

}  // namespace

}  // namespace q4
