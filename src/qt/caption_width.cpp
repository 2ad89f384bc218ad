// Windows wide enough for their captions; see caption_width.h.
#include "qt/caption_width.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace q4 {

namespace {

// Icon, the three title bar buttons and the window manager's padding.
constexpr int kTitleBarRoom = 140;

class CaptionFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // As a filter on the application it sees the events of all its widgets, and acts only when a
  // dialog window is shown. The minimum width also keeps later resizing from cutting the caption.
  // Message boxes are left to fitCaption().
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->isWindow() && !qobject_cast<QMessageBox*>(dialog)) {
        const int need = captionWidth(dialog->windowTitle());
        if (dialog->minimumWidth() < need) dialog->setMinimumWidth(need);
        if (dialog->width() < need) dialog->resize(need, dialog->height());
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

// Measures in bold and adds the title bar room: a caption 200 pixels wide needs 340.
int captionWidth(const QString& caption) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarRoom;
}

// Further calls do nothing; a call before the application exists installs nothing, and a later one
// still can.
void installCaptionFitting() {
  static CaptionFitter* fitter = nullptr;
  if (fitter || !qApp) return;
  fitter = new CaptionFitter(qApp);
  qApp->installEventFilter(fitter);
}

// A message box takes its size from its layout, so an empty row of zero height across all columns
// forces the width. The title must be set before.
void fitCaption(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(captionWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace q4
