// Printed PDFs read back through poppler (pdftotext -bbox): every word of a list, a day
// overview and a year overview lies inside its margins on A4 and Letter in both orientations,
// the year fills the page, the set-up chosen in "Installation..." is used by the next jobs, and
// a job leaves the menu titles of the appointment windows as they were.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "appwin/appointment_list.h"
#include "calendar/calendar_list.h"
#include "platform/clock.h"
#include "print/day_overview.h"
#include "print/list_printing.h"
#include "print/year_overview.h"
#include "print/year_overview_dialogs.h"
#include "qt/main_frame.h"
#include "qt/print_desk.h"
#include "qt/qt_print_device.h"
#include "qt/qt_ui.h"
#include "scripted_ui.h"
#include "shell/main_window_model.h"
#include "pdf_pages.h"
#include "shell/menu_table.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::Box;
using testing::expectInsideMargins;
using testing::havePoppler;
using testing::kPointsPerMm;
using testing::Page;
using testing::readPages;
using testing::Word;
using testing::wordsBox;

struct Paper {
  const char* name;
  PaperSize size;
  PaperOrientation orientation;
  double width, height;  // points
};
constexpr Paper kPapers[] = {
    {"A4 hoch", PaperSize::a4, PaperOrientation::portrait, 595.3, 841.9},
    {"A4 quer", PaperSize::a4, PaperOrientation::landscape, 841.9, 595.3},
    {"Letter hoch", PaperSize::letter, PaperOrientation::portrait, 612, 792},
    {"Letter quer", PaperSize::letter, PaperOrientation::landscape, 792, 612},
};

class PrintedPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!havePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto def = newDefinition("/D/V_KAL.VR3"_path, 'G', clock);
    def->setHolidays({{HolidayRule{1, 0, 0, 'D', 1, {}, 0}, "Neujahr"},
                      {HolidayRule{1, 0, 0, 'D', 359, {}, 0}, "1. Weihnachtstag mit einem sehr langen Namen, der "
                                                                "bis an den rechten Rand der Seite reicht und weiter"}});
    calendars.addCalendar(std::move(def));
  }
  // Q4_KEEP_PRINT_DIR keeps the PDFs for a look at them.
  QString path(const QString& name) const {
    const QString kept = qEnvironmentVariable("Q4_KEEP_PRINT_DIR");
    return kept.isEmpty() ? dir.filePath(name) : kept + "/" + name;
  }
  PrintDeviceFactory pdf(const QString& name, PrinterSetup& setup) {
    const QString file = path(name);
    return [file, &setup]() -> std::unique_ptr<PrintDevice> {
      auto device = QtPrintDevice::pdfFile(file, nullptr);
      device->setShowAbortDialog(false);
      device->useSetup(&setup);
      return device;
    };
  }
  void addAppointment(AppointmentList& list, DayNumber day, std::string text) {
    auto entry = std::make_unique<ListEntry>();
    entry->record.key.day = day;
    entry->record.key.hour = 9;
    entry->record.key.minute = 30;
    entry->record.text = std::move(text);
    list.insert(std::move(entry));
  }

  FixedClock clock{2461395};  // 20 December 2026
  CalendarList calendars;
  testing::ScriptedUi ui;
  QTemporaryDir dir;
};

TEST_F(PrintedPagesTest, ListsDaysAndYearsKeepTheirMarginsOnEveryPaper) {
  for (const Paper& paper : kPapers) {
    SCOPED_TRACE(paper.name);
    const QString prefix = QString::fromLatin1(paper.name).replace(' ', '-') + "-";
    PrinterSetup setup{kPdfPrinterName, paper.size, paper.orientation, 1};

    // The list: its own margins of 20 / 15 / 15 / 15 mm on a page without unprintable area.
    AppointmentList list{nullptr};
    for (int i = 0; i < 70; ++i)
      addAppointment(list, 2461395 + i, "Besprechung " + std::to_string(i) + std::string(150, 'x'));
    std::vector<std::size_t> all(list.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    PrintJob job(ui, pdf(prefix + "liste.pdf", setup));
    ASSERT_TRUE(printListLines(job, list, all, std::nullopt, calendars, clock));
    const std::vector<Page> listPages = readPages(path(prefix + "liste.pdf"));
    ASSERT_GE(listPages.size(), 2u) << "the long lines need more than a page";
    EXPECT_NEAR(listPages[0].width, paper.width, 1);
    EXPECT_NEAR(listPages[0].height, paper.height, 1);
    expectInsideMargins(listPages, {20, 15, 15, 15});
    EXPECT_NEAR(wordsBox(listPages[1]).left, 20 * kPointsPerMm, 1.5) << "page 2 starts at the margin too";

    // The day overview with its margins of 5 mm.
    DayOverviewSettings day;
    day.startDate = 2461395;
    day.endDate = 2461395 + 20;
    DrawingPrinter dayPrinter(ui, pdf(prefix + "tage.pdf", setup));
    ASSERT_TRUE(printDayOverview(dayPrinter, calendars, day, {}));
    const std::vector<Page> dayPages = readPages(path(prefix + "tage.pdf"));
    ASSERT_FALSE(dayPages.empty());
    expectInsideMargins(dayPages, {5, 5, 5, 5});

    // The year overview: inside its margins, filling the printable width or height.
    YearOverviewSettings year;
    year.year = 2026;
    DrawingPrinter yearPrinter(ui, pdf(prefix + "jahr.pdf", setup));
    takeTableFont(yearPrinter, year);
    ASSERT_TRUE(printYearOverview(yearPrinter, *calendars.mainCalendar(), year));
    const std::vector<Page> yearPages = readPages(path(prefix + "jahr.pdf"));
    ASSERT_EQ(yearPages.size(), 1u);
    expectInsideMargins(yearPages, {5, 5, 5, 5});
    const Box box = wordsBox(yearPages[0]);
    const double printableWidth = paper.width - 10 * kPointsPerMm;
    const double printableHeight = paper.height - 10 * kPointsPerMm;
    EXPECT_TRUE(box.right - box.left > 0.85 * printableWidth || box.bottom - box.top > 0.85 * printableHeight)
        << "words span " << box.right - box.left << " x " << box.bottom - box.top;
    // The title is in proportion to the table: much taller than a day's number.
    double titleHeight = 0, dayHeight = 0;
    for (const Word& w : yearPages[0].words) {
      if (w.text == "2026") titleHeight = w.yMax - w.yMin;
      if (w.text == "31") dayHeight = w.yMax - w.yMin;
    }
    EXPECT_GT(titleHeight, 2 * dayHeight);
  }
}

// "Installation..." in German: its choice is kept for the run and used by the next two jobs.
TEST_F(PrintedPagesTest, TheSetUpChosenInInstallationIsUsedByLaterJobs) {
  QtUi qtUi;
  MainWindowModel model(qtUi);
  MainFrame frame(model);
  PrinterSettings* settings = printerSettingsOf(frame);
  ASSERT_NE(settings, nullptr);
  QStringList buttons;
  QString caption;
  QMetaObject::invokeMethod(qApp, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (!d || !d->isVisible() || d->objectName() != "printerSetupDialog") continue;
      caption = d->windowTitle();
      auto* printer = d->findChild<QComboBox*>("printer");
      printer->setCurrentIndex(printer->findText("PDF-Datei"));
      auto* paper = d->findChild<QComboBox*>("paper");
      paper->setCurrentIndex(paper->findText("Letter"));
      d->findChild<QRadioButton*>("landscape")->setChecked(true);
      d->findChild<QSpinBox*>("copies")->setValue(2);
      QPushButton* accept = nullptr;
      for (QPushButton* b : d->findChildren<QPushButton*>()) {
        buttons << b->text();
        if (b->text() == QString::fromUtf8("\u00dc&bernehmen")) accept = b;
      }
      if (accept) accept->click();
    }
  }, Qt::QueuedConnection);
  model.dispatch(cmd::printSetup);
  EXPECT_EQ(caption, "Drucker einrichten");
  EXPECT_EQ(buttons, (QStringList{QString::fromUtf8("\u00dc&bernehmen"), "Abbrechen"}));
  EXPECT_EQ(settings->setup, (PrinterSetup{kPdfPrinterName, PaperSize::letter, PaperOrientation::landscape, 2}));

  // Two jobs through the frame's factory: both on Letter landscape, the file named ".pdf".
  int asked = 0;
  const PrintDeviceFactory factory = qtPrintDeviceFactory(nullptr, &settings->setup, [&] {
    return dir.filePath(QStringLiteral("job%1").arg(++asked));
  });
  for (int job = 1; job <= 2; ++job) {
    YearOverviewSettings year;
    year.year = 2026 + job;
    DrawingPrinter printer(ui, factory);
    takeTableFont(printer, year);
    ASSERT_TRUE(printYearOverview(printer, *calendars.mainCalendar(), year));
    const std::vector<Page> pages = readPages(dir.filePath(QStringLiteral("job%1.pdf").arg(job)));
    ASSERT_EQ(pages.size(), 1u) << job;
    EXPECT_NEAR(pages[0].width, 792, 1) << job;
    EXPECT_NEAR(pages[0].height, 612, 1) << job;
  }
}

// The abort dialog disables the frame while it prints; enabling it again must not enable the
// menu titles that need an appointment window.
TEST_F(PrintedPagesTest, AJobLeavesTheMenuTitlesAsTheyWere) {
  QtUi qtUi;
  MainWindowModel model(qtUi);
  MainFrame frame(model);
  frame.show();
  ASSERT_FALSE(frame.popup(kAppointmentsPopup)->menuAction()->isEnabled());
  PrinterSetup setup{kPdfPrinterName, PaperSize::a4, PaperOrientation::portrait, 1};
  const QString file = dir.filePath("menu.pdf");
  DrawingPrinter printer(ui, [&]() -> std::unique_ptr<PrintDevice> {
    auto device = QtPrintDevice::pdfFile(file, &frame);
    device->useSetup(&setup);
    return device;
  });
  YearOverviewSettings year;
  year.year = 2026;
  ASSERT_TRUE(printYearOverview(printer, *calendars.mainCalendar(), year));
  EXPECT_TRUE(frame.isEnabled());
  EXPECT_FALSE(frame.popup(kAppointmentsPopup)->menuAction()->isEnabled());
  EXPECT_FALSE(frame.popup(kRecurrencePopup)->menuAction()->isEnabled());
}

}  // namespace
}  // namespace q4
