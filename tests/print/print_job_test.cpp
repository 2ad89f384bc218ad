// The print job against the recording device: beginning and its failures, line and page
// breaks of cursor writing, the abort button and the escape errors, and the font record of
// the drawing printer.
#include "print/print_job.h"

#include <gtest/gtest.h>

#include "fake_print_device.h"
#include "scripted_ui.h"

namespace q4 {
namespace {

using testing::FakePrinter;
using testing::PrintCall;
using testing::ScriptedUi;
using Kind = PrintCall::Kind;

// Runs PrintJob and DrawingPrinter against a FakePrinter that records the device calls and a
// ScriptedUi that answers the messages. A test first sets printer.config, since this is what
// decides page size, failures and aborts, then builds a job from printer.factory() and walks it
// through beginJob, the writing calls and endJob. What the job did is read afterwards from
// printer.calls and from the messages shown. The jobs are locals of the tests, so they are gone
// before the fixture's printer and ui are destroyed.
class PrintJobTest : public ::testing::Test {
 protected:
  FakePrinter printer;
  ScriptedUi ui;
};

TEST_F(PrintJobTest, NoPrinterMeansNoJobAndNoMessage) {
  printer.config.available = false;
  PrintJob job(ui, printer.factory());
  EXPECT_FALSE(job.beginJob("Liste"));
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(PrintJobTest, FailuresOfTheStartAreReportedAndLeaveNothingOpen) {
  printer.config.abortDialogFails = true;
  // Two answers are queued because both failing starts below show a message.
  ui.answer(MessageAnswer::ok).answer(MessageAnswer::ok);
  {
    // The block ends the first job before the configuration changes for the second one.
    PrintJob job(ui, printer.factory());
    EXPECT_FALSE(job.beginJob("Liste"));
    EXPECT_FALSE(job.hasDeviceContext());
  }
  EXPECT_EQ(ui.lastMessage()->text, "Ich kann den Abbruch-Dialog nicht erstellen");
  EXPECT_EQ(ui.lastMessage()->caption, "Drucker-Fehler");

  printer.config.abortDialogFails = false;
  printer.config.startDocumentResult = -1;
  PrintJob job(ui, printer.factory());
  EXPECT_FALSE(job.beginJob("Liste"));
  EXPECT_EQ(ui.lastMessage()->text, "Ich kann den Drucker nicht aktivieren");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  EXPECT_FALSE(job.printing());
  // The count covers both attempts: the first gave up at the dialog and never reached the start of
  // the document, so the one call belongs to the second.
  EXPECT_EQ(printer.count(Kind::startDocument), 1);
}

TEST_F(PrintJobTest, AJobEndsWithItsLastPageAndTheDocument) {
  PrintJob job(ui, printer.factory());
  ASSERT_TRUE(job.beginJob(std::string(120, 'T')));
  EXPECT_EQ(printer.dialogTitle.size(), 100u) << "the title copy holds 100 characters";
  EXPECT_TRUE(job.writeLine("Zeile"));
  job.endJob();
  std::vector<Kind> tail;
  // Pump calls are left out because the test is about the order of the other calls, not how often
  // messages are pumped.
  for (const PrintCall& c : printer.calls)
    if (c.kind != Kind::pump) tail.push_back(c.kind);
  // The test never calls newPage itself, so the page before endDocument comes from endJob: without
  // it the last line would not be on a finished page.
  EXPECT_EQ(tail, (std::vector<Kind>{Kind::openDialog, Kind::startDocument, Kind::textOut,
                                     Kind::newPage, Kind::endDocument, Kind::closeDialog}));
  EXPECT_FALSE(job.hasDeviceContext());
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(PrintJobTest, WritingBreaksLinesBeforeTheLastColumnAndPagesBelowTheLastRow) {
  printer.config.horizontalResolution = 10;  // last column 9
  printer.config.verticalResolution = 5;     // last row 4
  printer.config.lineHeight = 2;
  PrintJob job(ui, printer.factory());
  ASSERT_TRUE(job.beginJob("T"));
  job.writeText("abcd");
  job.writeText("efgh");   // ends at 8: same line
  job.writeText("ij");     // would end at 10: next line
  job.newLine();           // y 4: still on the page
  job.newLine();           // y 6 > 4: new page, cursor home
  job.writeText("k");
  const auto texts = printer.texts();
  ASSERT_EQ(texts.size(), 4u);
  // "abcd" ends at 4, so a character is one unit wide here and "efgh" covers 4 to 8, still before
  // the last column 9.
  EXPECT_EQ(std::make_pair(texts[1]->x1, texts[1]->y1), std::make_pair(4, 0));
  EXPECT_EQ(std::make_pair(texts[2]->x1, texts[2]->y1), std::make_pair(0, 2));
  // Pages count from 0, so page 1 is the second one.
  EXPECT_EQ(std::make_tuple(texts[3]->x1, texts[3]->y1, texts[3]->page), std::make_tuple(0, 0, 1));
  job.endJob();
}

TEST_F(PrintJobTest, TheAbortButtonStopsAtTheNextEscapeAndTheDocumentIsThrownAway) {
  // The abort comes with the first pump. beginJob still succeeds and the flag is still clear after
  // it, so that pump belongs to newPage.
  printer.config.abortAtPump = 1;
  ui.answer(MessageAnswer::ok);
  PrintJob job(ui, printer.factory());
  ASSERT_TRUE(job.beginJob("T"));
  EXPECT_FALSE(printAbortRequested());
  EXPECT_FALSE(job.newPage());
  EXPECT_TRUE(printAbortRequested());
  EXPECT_EQ(ui.lastMessage()->text, "Die Anwendung hat den Druckvorgang abgebrochen");
  EXPECT_EQ(ui.lastMessage()->caption, "Abbruch durch Anwendung");
  EXPECT_EQ(printer.count(Kind::newPage), 0) << "the escape is not sent once the job stopped";
  EXPECT_FALSE(job.writeText("danach"));
  job.endJob();
  EXPECT_EQ(printer.count(Kind::abortDocument), 1);
  EXPECT_EQ(printer.count(Kind::endDocument), 0);
  // The refused writeText and the endJob after the stop add no message, which matters because only
  // one answer was scripted.
  EXPECT_EQ(ui.messages().size(), 1u) << "one stop, one message";

  // The flag is read through a free function and outlives the job that set it, so a new job has to
  // reset it or it would stop at once.
  PrintJob next(ui, printer.factory());
  EXPECT_FALSE(printAbortRequested()) << "a new job clears the flag";
}

TEST_F(PrintJobTest, EscapeErrorsShowTheirTexts) {
  struct Case {
    int result;
    const char* text;
    const char* caption;
  };
  const Case cases[] = {
      {-1, "Unbekannter Drucker-Fehler", "Gesamtfehler"},
      {-2, "Die Anwendung hat den Druckvorgang abgebrochen", "Abbruch durch Anwendung"},
      {-3, "Spooling durch Anwender abgebrochen", "Abbruch durch Anwender"},
      {-4, "Nicht genug freier Disketten-Speicherplatz f\xFCr den Spooler",
       "Nicht gen\xFCgend Disketten-Speicher"},
      {-5, "Nciht gen\xFCgend Speicher f\xFCr Spooling", "Nicht gen\xFCgend Speicherplatz"},
      {-6, nullptr, nullptr},
  };
  // Printer and ui are fresh in each pass, so counts and messages of one error cannot leak into
  // the next.
  for (const Case& c : cases) {
    FakePrinter p;
    // The first flush is the explicit one below, as beginJob still succeeds with this setting.
    p.config.failFlushAt = 1;
    p.config.escapeError = c.result;
    ScriptedUi u;
    // -6 has no text: the code is still returned to the caller, but no message appears and so no
    // answer is queued.
    if (c.text) u.answer(MessageAnswer::ok);
    PrintJob job(u, p.factory());
    ASSERT_TRUE(job.beginJob("T"));
    EXPECT_EQ(job.flushOutput(), c.result);
    if (c.text) {
      ASSERT_EQ(u.messages().size(), 1u) << c.result;
      EXPECT_EQ(u.lastMessage()->text, c.text);
      EXPECT_EQ(u.lastMessage()->caption, c.caption);
    } else {
      EXPECT_TRUE(u.messages().empty()) << c.result;
    }
    job.endJob();
    EXPECT_EQ(p.count(Kind::endDocument), 0) << "a failed job is not finished " << c.result;
  }
}

TEST_F(PrintJobTest, TheDrawingPrinterKeepsItsFontRecordAcrossPages) {
  DrawingPrinter job(ui, printer.factory());
  ASSERT_TRUE(job.hasDeviceContext());
  EXPECT_EQ(job.currentFont().faceName, "Fake") << "the device's font for an all-zero record";

  LogicalFont big;
  big.height = -30;
  big.faceName = "Gross";
  job.selectFont(big);
  job.selectFont(LogicalFont{});  // no height: the current font stays
  EXPECT_EQ(job.currentFont(), big);

  ASSERT_TRUE(job.beginJob("T"));
  // The page change lies between selecting the font and writing on purpose: the text on the new
  // page must still carry the selected font.
  ASSERT_TRUE(job.newPage());
  ASSERT_TRUE(job.writeAt(3, 4, "x"));
  EXPECT_EQ(printer.texts().back()->font, big);
  // writeAt sends nothing after its text, neither a flush nor a pump.
  EXPECT_EQ(printer.calls.back().kind, Kind::textOut);
  job.endJob();

  // The font dialog is pre-set from a set record and writes its choice back.
  LogicalFont chosen;
  chosen.height = -12;
  chosen.faceName = "Neu";
  printer.config.fontChoice = chosen;
  DrawingPrinter second(ui, printer.factory());
  // The record goes both ways: it enters as the set font big and leaves as the dialog's choice.
  LogicalFont record = big;
  ASSERT_TRUE(second.chooseFont(record));
  // The choice is also selected on the device at once, not merely stored in the record.
  EXPECT_EQ(printer.calls.back().kind, Kind::selectFont);
  EXPECT_EQ(record, chosen);
  EXPECT_EQ(second.currentFont(), chosen);
}

}  // namespace
}  // namespace q4
