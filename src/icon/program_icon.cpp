/*
 * Builds one icon from PNG files in the Qt resources, a file for each size, and sets it for the
 * whole application.
 */
#include "icon/program_icon.h"

#include <QGuiApplication>
#include <QString>

namespace q4 {

QIcon programIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/q4-%1.png").arg(size), QSize(size, size));
  return icon;
}

void setProgramIcon() {
  QGuiApplication::setWindowIcon(programIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("q4"));
}

}  // namespace q4
