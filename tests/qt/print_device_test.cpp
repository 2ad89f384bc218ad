// The Qt print device offscreen: a year overview printed into a PDF file gives one A4 page
// with the abort dialog up while it prints, and the frame's printing commands are wired.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/clock.h"
#include "print/year_overview_dialogs.h"
#include "qt/main_frame.h"
#include "qt/qt_print_device.h"
#include "qt/qt_ui.h"
#include "shell/main_window_model.h"
#include "shell/menu_table.h"

namespace q4 {
namespace {

TEST(QtPrintDeviceTest, AYearOverviewBecomesAOnePagePdf) {
  QTemporaryDir dir;
  const QString file = dir.filePath("jahr.pdf");
  FixedClock clock(2461395);  // 20 December 2026
  auto calendar = newDefinition("/D/V_KAL.VR3", 'G', clock);
  calendar->setHolidays({{HolidayRule{1, 0, 0, 'D', 1, {}, 0}, "Neujahr"}});

  QtUi ui;
  bool dialogSeen = false;
  DrawingPrinter printer(ui, [&]() -> std::unique_ptr<PrintDevice> { return QtPrintDevice::pdfFile(file, nullptr); });
  ASSERT_TRUE(printer.hasDeviceContext());
  auto* device = static_cast<QtPrintDevice*>(printer.device());
  EXPECT_EQ(device->horizontalSizeMm(), 210);
  EXPECT_NEAR(device->horizontalResolution(), 2480, 1) << "A4 at 300 dpi";
  EXPECT_LT(printer.currentFont().height, 0);
  EXPECT_FALSE(printer.currentFont().faceName.empty());

  YearOverviewSettings settings;
  settings.year = 2026;
  takeTableFont(printer, settings);
  // The abort dialog is up while the job runs.
  QMetaObject::invokeMethod(qApp, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == "Drucke...")
        dialogSeen = true;
  }, Qt::QueuedConnection);
  ASSERT_TRUE(printYearOverview(printer, *calendar, settings));
  EXPECT_TRUE(dialogSeen);

  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  const auto pages = QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]"));
  EXPECT_EQ(pages, 1);
}

TEST(QtPrintDeviceTest, TheFrameWiresThePrintingCommands) {
  QtUi ui;
  MainWindowModel model(ui);
  MainFrame frame(model);
  for (int id : {cmd::printSetup, cmd::printSettingsSave, cmd::printSettingsLoad}) {
    EXPECT_TRUE(model.isEnabled(id)) << id;
    ASSERT_NE(frame.action(id), nullptr);
    EXPECT_TRUE(frame.action(id)->isEnabled()) << id;
  }
}

}  // namespace
}  // namespace q4
