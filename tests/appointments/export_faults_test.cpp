// Exports that cannot write everything (a full disk, a failing flush or close): the export
// fails after the report, no count message follows, an existing target stays as it was and
// nothing is left beside it.
#include <gtest/gtest.h>

#include "import_export_fixture.h"

namespace q4::testing {
namespace {

using namespace path_literals;

Fault onExport(Fault f) {
  f.pathContains = "AUS";
  return f;
}

class ExportFaultTest : public ExchangeTest {
 protected:
  ExportFaultTest() {
    std::vector<ListEntry> entries;
    for (int i = 0; i < 40; ++i) entries.push_back(entryAt(kMarch15 + i, 9, 30, "Termin mit etwas Text " + std::to_string(i)));
    add(entries);
    // What the window's file still holds in its buffers goes to disk before it fills up.
    closeFiles(*target);
  }
};

TEST_F(ExportFaultTest, AFailedWriteFlushOrCloseFailsTheExportAndKeepsTheTarget) {
  struct Case {
    const char* what;
    ExportFormat format;
    std::string target;
    std::optional<Fault> fault;
    std::optional<std::uint64_t> freeSpace;
    const char* caption;
  } cases[] = {
      {"ASCII, disk full", ExportFormat::ascii, "/D/AUS.TXT", std::nullopt, 200, "Fehler beim Schreiben"},
      {"iCalendar, disk full", ExportFormat::icalendar, "/D/AUS.ICS", std::nullopt, 2000, "Fehler beim Schreiben"},
      {"dBase, disk full", ExportFormat::dbase, "/D/AUS.DBF", std::nullopt, 1000, "Fehler beim Schreiben"},
      {"appointment file, disk full", ExportFormat::appointmentFile, "/D/AUS.TQ4", std::nullopt, 1000,
       "Fehler beim Schreiben"},
      {"ASCII, flush", ExportFormat::ascii, "/D/AUS.TXT", onExport(failAt(1, FsOp::flush, 101)), std::nullopt,
       "Fehler beim Schreiben"},
      {"iCalendar, close", ExportFormat::icalendar, "/D/AUS.ICS", onExport(failAt(1, FsOp::close, 162)),
       std::nullopt, "Hardwarefehler"},
      {"dBase, replace", ExportFormat::dbase, "/D/AUS.DBF", onExport(failAt(1, FsOp::replace, 5)), std::nullopt,
       "Dateizugriff verweigert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs.putFile(c.target, "alt");
    const std::vector<std::string> before = fs.allFiles();
    if (c.fault) fs.addFault(*c.fault);
    fs.setFreeSpace(c.freeSpace);
    ui.clear();
    ui.answer(MessageAnswer::cancel);
    EXPECT_FALSE(exportToFile(*window, FilePath::fromNative(c.target), c.format).ran);
    fs.clearFaults();
    fs.setFreeSpace(std::nullopt);
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, c.target);
    EXPECT_EQ(ui.lastMessage()->caption, std::string(c.caption) + " - Wiederholen?");
    EXPECT_TRUE(ui.exhausted());
    EXPECT_EQ(fs.fileContent(c.target), "alt");
    EXPECT_EQ(fs.allFiles(), before);
    fs.remove(c.target);
  }
}

// "No" to the report does not make a file with a piece missing pass for an export.
TEST_F(ExportFaultTest, GoingOnAfterAFailedWriteIsNoExportEither) {
  fs.putFile("/D/AUS.TXT", "alt");
  fs.setFreeSpace(200);
  ui.answer(MessageAnswer::no);
  EXPECT_FALSE(exportToFile(*window, "/D/AUS.TXT"_path, ExportFormat::ascii).ran);
  EXPECT_EQ(fs.fileContent("/D/AUS.TXT"), "alt");
}

// A full disk that is cleared up while the report is shown: Yes, and the export is complete.
TEST_F(ExportFaultTest, ARetriedWriteCompletesTheExport) {
  fs.addFault(onExport(failAt(1, FsOp::write, 101)));
  ui.answer(MessageAnswer::yes);
  ExportResult e = exportToFile(*window, "/D/AUS.TXT"_path, ExportFormat::ascii);
  EXPECT_TRUE(e.ran);
  EXPECT_EQ(e.count, 40);
  std::string text = *fs.fileContent("/D/AUS.TXT");
  EXPECT_EQ(text.rfind("20240315,\"09:30\",\"Termin mit etwas Text 0\"\r\n", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 40);
  EXPECT_FALSE(fs.fileContent("/D/AUS.TXT.$$$"));
}

TEST_F(ExportFaultTest, TheExportCommandShowsNoCountAfterAFailure) {
  fs.setFreeSpace(200);
  ui.answerFile("/d/aus.txt").answer(MessageAnswer::cancel);
  exportAppointments(*window);
  EXPECT_EQ(ui.lastMessage()->caption, "Fehler beim Schreiben - Wiederholen?");
  EXPECT_TRUE(ui.exhausted());
  EXPECT_FALSE(fs.fileContent("/d/aus.txt"));
}

}  // namespace
}  // namespace q4::testing
