// The Qt print device offscreen: a year overview printed into a PDF file gives one A4 page
// with the abort dialog up while it prints, its "&Abbruch" stops the job, and the frame's printing
// commands are wired (a loaded settings file names itself in the menu).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/clock.h"
#include "print/year_overview_dialogs.h"
#include "qt/main_frame.h"
#include "qt/print_desk.h"
#include "qt/qt_print_device.h"
#include "qt/qt_ui.h"
#include "shell/main_window_model.h"
#include "print/printer_settings.h"
#include "scripted_ui.h"
#include "shell/menu_table.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

TEST(QtPrintDeviceTest, AYearOverviewBecomesAOnePagePdf) {
  QTemporaryDir dir;
  const QString file = dir.filePath("jahr.pdf");
  FixedClock clock(2461395);  // 20 December 2026
  auto calendar = newDefinition("/D/V_KAL.VR3"_path, 'G', clock);
  calendar->setHolidays({{HolidayRule{1, 0, 0, 'D', 1, {}, 0}, "Neujahr"}});

  QtUi ui;
  bool dialogSeen = false;
  // The lambda captures the file name by reference, so the name has to outlive the printer. The
  // null second argument means that this job has no owner window.
  DrawingPrinter printer(ui, [&]() -> std::unique_ptr<PrintDevice> { return QtPrintDevice::pdfFile(file, nullptr); });
  ASSERT_TRUE(printer.hasDeviceContext());
  // The downcast holds because the factory above creates nothing but a QtPrintDevice.
  auto* device = static_cast<QtPrintDevice*>(printer.device());
  EXPECT_EQ(device->horizontalSizeMm(), 210);
  // 210 mm / 25.4 * 300 dots gives 2480.3, so one dot of tolerance covers the rounding.
  EXPECT_NEAR(device->horizontalResolution(), 2480, 1) << "A4 at 300 dpi";
  // A negative height measures the characters rather than the cell, so the default font is
  // expected to be given by character height.
  EXPECT_LT(printer.currentFont().height, 0);
  EXPECT_FALSE(printer.currentFont().faceName.empty());

  YearOverviewSettings settings;
  settings.year = 2026;
  takeTableFont(printer, settings);
  // The abort dialog is up while the job runs.
  QMetaObject::invokeMethod(qApp, [&] {
    // Being queued, this does not run here but when events are next processed. The test processes
    // none itself before the print call, so dialogSeen can become true only if the job handles
    // events while its dialog is visible.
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
  // Counts the page objects in the raw file. The character class after "/Page" leaves out
  // "/Pages", the node of the page tree, which would otherwise add to the count. Latin-1 maps
  // every byte to one character, so binary streams cannot upset the conversion.
  const auto pages = QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]"));
  EXPECT_EQ(pages, 1);
}

// A font record's negative height is the characters' height, a positive one the whole cell's.
TEST(QtPrintDeviceTest, APositiveFontHeightIsTheCellHeight) {
  QTemporaryDir dir;
  std::unique_ptr<PrintDevice> device = QtPrintDevice::pdfFile(dir.filePath("h.pdf"), nullptr);
  ASSERT_TRUE(device);
  LogicalFont font;
  font.faceName = "DejaVu Sans Mono";
  font.weight = 400;
  font.height = 60;
  device->selectFont(font);
  // The metrics report the cell, so a positive 60 comes back nearly unchanged; the tolerance of 2
  // leaves room for rounding.
  EXPECT_NEAR(device->metrics().height, 60, 2);
  font.height = -60;
  // The changed height takes effect only when the font is selected again. Now 60 is the height of
  // the characters alone, and the cell around them must be clearly taller, above 64.
  device->selectFont(font);
  EXPECT_GT(device->metrics().height, 64);
}

TEST(QtPrintDeviceTest, AThirteenMonthYearWithFourMonthsARowStillFitsOnePage) {
  QTemporaryDir dir;
  // Q4_KEEP_PRINT gives a complete file name under which the PDF is kept; without it the file goes
  // into the temporary directory and disappears with it.
  const QString file = qEnvironmentVariable("Q4_KEEP_PRINT", dir.filePath("hebr.pdf"));
  FixedClock clock(2461395);
  auto calendar = newDefinition("/D/HEBR.VR3"_path, 'H', clock);
  testing::ScriptedUi ui;
  DrawingPrinter printer(ui, [&]() -> std::unique_ptr<PrintDevice> { return QtPrintDevice::pdfFile(file, nullptr); });
  YearOverviewSettings settings;
  settings.year = 5784;  // a leap year of 13 months
  // Zero selects four months a row, so 13 months need four rows (4 + 4 + 4 + 1), the last with a
  // single month.
  settings.threePerRow = 0;
  takeTableFont(printer, settings);
  ASSERT_TRUE(printYearOverview(printer, *calendar, settings));
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(pdf.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
}

TEST(QtPrintDeviceTest, TheFrameWiresThePrintingCommands) {
  QtUi ui;
  MainWindowModel model(ui);
  MainFrame frame(model);
  // Both sides are checked for each command: the model must allow it and the frame's action must
  // show it as enabled.
  for (int id : {cmd::printSetup, cmd::printSettingsSave, cmd::printSettingsLoad}) {
    EXPECT_TRUE(model.isEnabled(id)) << id;
    ASSERT_NE(frame.action(id), nullptr);
    EXPECT_TRUE(frame.action(id)->isEnabled()) << id;
  }

  // Loading a settings file names it in the menu item.
  QTemporaryDir dir;
  // Despite its ending this is a printer settings file, written below from default settings, and
  // not a printed document.
  const std::string name = dir.filePath("A4.PDF").toStdString();
  PrinterSettingsCommands* commands = printerSettingsCommandsOf(frame);
  ASSERT_NE(commands, nullptr);
  QFile file(QString::fromStdString(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const std::vector<std::uint8_t> bytes = encodePrinterSettingsFile(PrinterSettings{});
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  // Closing flushes the bytes to the disk; loadByName opens the file by its name and would
  // otherwise risk reading it incomplete.
  file.close();
  ASSERT_TRUE(commands->loadByName(FilePath::fromNative(name)));
  EXPECT_TRUE(frame.action(cmd::printSettingsLoad)->text().endsWith(")"));
  // The item's text ends with the name in brackets, and the slash right after the opening one
  // shows that it begins as an absolute path.
  EXPECT_TRUE(frame.action(cmd::printSettingsLoad)->text().contains("(/"));
}

TEST(QtPrintDeviceTest, TheAbortButtonStopsTheJob) {
  QTemporaryDir dir;
  FixedClock clock(2461395);
  auto calendar = newDefinition("/D/V_KAL.VR3"_path, 'G', clock);
  testing::ScriptedUi ui;
  // One answer is scripted for the message box that reports the abort.
  ui.answer(MessageAnswer::ok);
  QWidget owner;
  owner.show();
  DrawingPrinter printer(ui, [&]() -> std::unique_ptr<PrintDevice> {
    return QtPrintDevice::pdfFile(dir.filePath("ab.pdf"), &owner);
  });
  YearOverviewSettings settings;
  settings.year = 2026;
  bool ownerDisabled = false;
  QMetaObject::invokeMethod(qApp, [&] {
    // Recorded before the click, since the owner is enabled again once the job is over.
    ownerDisabled = !owner.isEnabled();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      // The cast gives null for top-level widgets that are no dialogs, such as the owner itself,
      // and these are passed over.
      if (!d || !d->isVisible()) continue;
      for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == "&Abbruch" && b->isEnabled()) b->click();
    }
  }, Qt::QueuedConnection);
  EXPECT_FALSE(printYearOverview(printer, *calendar, settings));
  EXPECT_TRUE(ownerDisabled) << "no second print command while one runs";
  // The owner must be usable again after an aborted job too, not only after a finished one.
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"Die Anwendung hat den Druckvorgang abgebrochen"});
}

}  // namespace
}  // namespace q4
