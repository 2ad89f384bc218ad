// The view of the about box: caption, the program icon, one centred line and "O&k".
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "qt/dialog_views.h"
#include "qt/qt_text.h"
#include "shell/main_window_model.h"

namespace q4 {

namespace {

// Shows the about box as a modal dialog built from the model's caption and text, and registers
// that function under the model's dialog id. Nothing is written back to the model.
int showAbout(DialogData& data, QWidget* parent) {
  // The cast relies on the registration below, which ties this function to AboutDialog's id.
  auto& about = static_cast<AboutDialog&>(data);
  QDialog dialog(parent);
  dialog.setObjectName("aboutDialog");
  dialog.setWindowTitle(toQt(about.caption));

  QIcon icon = QApplication::windowIcon();
  // Without an application icon the style's desktop icon stands in, so the label is not left
  // blank.
  if (icon.isNull()) icon = dialog.style()->standardIcon(QStyle::SP_DesktopIcon);
  auto* iconLabel = new QLabel(&dialog);
  iconLabel->setPixmap(icon.pixmap(32, 32));
  iconLabel->setAlignment(Qt::AlignCenter);
  auto* text = new QLabel(toQt(about.text), &dialog);
  text->setObjectName("aboutText");
  text->setAlignment(Qt::AlignCenter);
  auto* ok = new QPushButton(QStringLiteral("O&k"), &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(iconLabel);
  layout->addWidget(text);
  auto* row = new QHBoxLayout;
  // Equal stretches on both sides keep the button centred at its natural width.
  row->addStretch();
  row->addWidget(ok);
  row->addStretch();
  layout->addLayout(row);
  dialog.setMinimumWidth(280);

  dialog.exec();
  // Closing with Escape or the window frame gives the same answer as the button, since there is
  // nothing to cancel.
  return kDialogOk;
}

// The constructor does the registering during static initialisation; nothing else in the file
// refers to this object.
const DialogViewRegistration registration(AboutDialog::kId, showAbout);

}  // namespace

}  // namespace q4
