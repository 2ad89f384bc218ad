/*
 * Checks that the program icon offers its eight sizes with real pixels, and that setting it
 * application-wide reaches a window made afterwards and names the desktop file.
 */
#include "icon/program_icon.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

namespace q4 {
namespace {

TEST(ProgramIcon, EverySizeIsBuiltInAndEveryWindowCarriesIt) {
  const QIcon icon = programIcon();
  QList<QSize> sizes;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) sizes << QSize(size, size);
  EXPECT_EQ(icon.availableSizes(), sizes);
  // Drawn, not empty: the middle of the sheet is opaque.
  const QImage image = icon.pixmap(QSize(64, 64)).toImage();
  ASSERT_EQ(image.size(), QSize(64, 64));
  EXPECT_EQ(qAlpha(image.pixel(32, 32)), 255);

  const QIcon before = QGuiApplication::windowIcon();
  setProgramIcon();
  QWidget window;
  EXPECT_EQ(window.windowIcon().availableSizes(), sizes);
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("q4"));
  // The QApplication is shared by the whole test run, so the earlier window icon goes back.
  QGuiApplication::setWindowIcon(before);
}

}  // namespace
}  // namespace q4
