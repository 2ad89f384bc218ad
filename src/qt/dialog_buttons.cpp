/*
 * Builds a dialog's closing row. The buttons belong to the dialog, but the row comes back without
 * a parent, so the caller must add it to a layout.
 */
#include "qt/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "qt/help_desk.h"

namespace q4 {

QHBoxLayout* okCancelHelpRow(QDialog& dialog, const char* okText) {
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromLatin1(okText), &dialog);
  auto* cancel = new QPushButton(QStringLiteral("&Abbruch"), &dialog);
  ok->setObjectName("ok");
  ok->setDefault(true);
  cancel->setObjectName("cancel");
  // Without auto default, Enter still means ok while this button has the focus.
  cancel->setAutoDefault(false);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(makeDialogHelpButton(&dialog));
  return row;
}

}  // namespace q4
