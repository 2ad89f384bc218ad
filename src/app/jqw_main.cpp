// JQW: the windowed program "Q4 für Windows".
#include <QApplication>

#include "qt/calendar_commands_view.h"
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
  // A fresh frame starts with the default calendar definition.
  q4::loadDefaultCalendar(frame);
  return QApplication::exec();
}
