// The view of the exit dialog 118 "Q4 beenden": the program icon beside the text, check box
// 101 "Anordnung der Fenster speichern", and "O&k" and "&Abbruch".
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "qt/dialog_views.h"
#include "qt/qt_text.h"
#include "shell/closing.h"

namespace q4 {

namespace {

// Works on the caller's ExitDialog in place: the check box starts from saveDesktop, and its new
// state goes back only after "O&k". "&Abbruch", Esc and the window's close button leave the value
// as it was and answer kDialogCancel. The cast holds because this view is registered under
// ExitDialog::kId.
int showExitDialog(DialogData& data, QWidget* parent) {
  auto& exit = static_cast<ExitDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("exitDialog");
  dialog.setWindowTitle(toQt(exit.caption));

  QIcon icon = QApplication::windowIcon();
  // windowIcon() is null when the application has set no icon; the style's desktop icon then keeps
  // the label from being empty.
  if (icon.isNull()) icon = dialog.style()->standardIcon(QStyle::SP_DesktopIcon);
  auto* iconLabel = new QLabel(&dialog);
  iconLabel->setPixmap(icon.pixmap(32, 32));
  auto* text = new QLabel(toQt(exit.text), &dialog);
  auto* box = new QCheckBox(toQt(exit.checkBoxText), &dialog);
  box->setObjectName("saveDesktopBox");
  box->setChecked(exit.saveDesktop);
  auto* ok = new QPushButton(QStringLiteral("O&k"), &dialog);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Abbruch"), &dialog);
  cancel->setObjectName("cancelButton");
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

  auto* layout = new QVBoxLayout(&dialog);
  auto* top = new QHBoxLayout;
  top->addWidget(iconLabel);
  // Stretch 1 gives the spare width to the text, so the icon keeps its place beside it.
  top->addWidget(text, 1);
  layout->addLayout(top);
  layout->addWidget(box);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);

  if (dialog.exec() != QDialog::Accepted) return kDialogCancel;
  exit.saveDesktop = box->isChecked();
  return kDialogOk;
}

const DialogViewRegistration registration(ExitDialog::kId, showExitDialog);

}  // namespace

}  // namespace q4
