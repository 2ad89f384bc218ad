// JQW: the windowed program "Q4 für Windows".
#include <QApplication>

#include "qt/main_frame.h"
#include "qt/qt_ui.h"
#include "shell/main_window_model.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("JQW"));

  q4::QtUi ui;
  q4::MainWindowModel model(ui);
  q4::MainFrame frame(model);
  ui.setParentWidget(&frame);
  frame.show();
  return QApplication::exec();
}
