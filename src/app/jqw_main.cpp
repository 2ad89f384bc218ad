// JQW: the windowed program "Q4 für Windows".
#include <QApplication>

#include "qt/appointment_window_view.h"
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
  // Single-file mode: an appointment file named on the command line opens in a window.
  for (const QString& argument : QApplication::arguments().mid(1))
    if (argument.endsWith(QStringLiteral(".TQ4"), Qt::CaseInsensitive))
      q4::openAppointmentFileWindow(frame, argument.toStdString());
  return QApplication::exec();
}
