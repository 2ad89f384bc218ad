// The byte layouts of the overview settings, the printer-settings file of both generations and
// the save and load commands with their messages and menu text.
#include "print/printer_settings.h"

#include <gtest/gtest.h>

#include "platform/text_format.h"

#include <cstring>

#include "platform/bytes.h"
#include "platform/file_path.h"

#include "fake_file_system.h"
#include "scripted_ui.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;

// Pins down how printer settings are stored and handled, from single bytes up to the menu
// commands. The first tests encode the year and day blocks and compare offsets, then decode them
// and compare whole structures. The file tests put a header before the two blocks and save and
// load through a FakeFileSystem, which can inject faults, and a ScriptedUi, which answers messages
// and file dialogs in the order they were queued. The last tests drive PrinterSettingsCommands,
// which works on the fixture's settings and remembers the last file name. The function here turns
// encoded bytes into a string so that they can be compared with file contents.
std::string bytesAsString(const std::vector<std::uint8_t>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(YearOverviewSettingsTest, DefaultsLieAtTheirOffsets) {
  std::uint8_t b[kYearOverviewSettingsSize];
  // The filler differs from the expected values, so a byte the encoder fails to write shows up as
  // 0xEE instead of passing as a zero.
  std::memset(b, 0xEE, sizeof b);
  encodeYearOverviewSettings(YearOverviewSettings{}, b);
  // Two-byte numbers lie low byte first: the 5 at offset 13 is followed by its high byte 0 at 14.
  const std::vector<std::pair<int, int>> expected = {
      {0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 0}, {6, 1}, {7, 0}, {8, 0}, {9, 0}, {10, 0},
      {11, 0}, {12, 0}, {13, 5}, {14, 0}, {15, 5}, {16, 0}, {17, 5}, {18, 0}, {19, 5}, {20, 0},
      {21, 2}, {22, 0}, {23, 0}, {24, 2}, {25, 1}, {26, 5}, {27, 1}, {28, 0}, {29, 0}};
  for (auto [offset, value] : expected) EXPECT_EQ(b[offset], value) << "offset " << offset;
  // Two font records of 50 bytes fill the rest, at 30 and at 80, so the block ends at 130.
  for (std::size_t i = 30; i < kYearOverviewSettingsSize; ++i) EXPECT_EQ(b[i], 0) << "font byte " << i;
}

TEST(YearOverviewSettingsTest, EveryFieldRoundTripsAndFontsKeepTheirBytes) {
  YearOverviewSettings s;
  s.frame = 0;
  s.weekNumbers = 0;
  s.threePerRow = 0;
  s.holidayMode = HolidayMode::onlyActive;
  s.oneColumnList = 1;
  s.blankLines = 3;
  // The margins, and likewise the seven styles below, get different values so that two swapped
  // fields cannot cancel out in the round trip.
  s.marginLeft = 11;
  s.marginRight = 12;
  s.marginTop = 13;
  s.marginBottom = 99;
  s.holidayStyle = 7;
  s.holidayListStyle = 1;
  s.firstWeekendStyle = 2;
  s.secondWeekendStyle = 4;
  s.weekNumberStyle = 3;
  s.monthNameStyle = 6;
  s.weekdayStyle = 5;
  // Negative numbers here and in the font height check that the sign survives the two bytes.
  s.year = -44;
  s.tableFont.height = -42;
  s.tableFont.weight = 700;
  s.tableFont.italic = 1;
  s.tableFont.pitchAndFamily = 0x31;
  s.tableFont.faceName = "Courier New";
  s.titleFont.height = 120;
  s.titleFont.faceName = std::string(40, 'X');  // longer than the record holds

  std::uint8_t b[kYearOverviewSettingsSize];
  encodeYearOverviewSettings(s, b);
  EXPECT_EQ(b[8], 1);
  EXPECT_EQ(getI16(b + 9), 1);
  EXPECT_EQ(getI16(b + 28), -44);
  EXPECT_EQ(getI16(b + 30), -42);  // the font's height opens the record
  EXPECT_EQ(getI16(b + 38), 700);
  EXPECT_EQ(b[40], 1);
  EXPECT_EQ(b[47], 0x31);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 48)), "Courier New");
  // The face name starts 18 bytes into the font record and has 32 bytes. 80 + 18 + 31 = 129 is
  // thus the last byte of the block, and of the 40 letters 31 fit before the zero.
  EXPECT_EQ(b[80 + 18 + 31], 0) << "the face name keeps its terminating zero";

  YearOverviewSettings back = decodeYearOverviewSettings(b);
  EXPECT_EQ(back.titleFont.faceName, std::string(31, 'X'));
  // The cut name is the one expected loss, so it is put into the original before the whole
  // structures are compared.
  s.titleFont.faceName = std::string(31, 'X');
  EXPECT_EQ(back, s);
}

TEST(DayOverviewSettingsTest, DefaultsLieAtTheirOffsets) {
  std::uint8_t b[kDayOverviewSettingsSize];
  std::memset(b, 0xEE, sizeof b);
  encodeDayOverviewSettings(DayOverviewSettings{}, b);
  // The table is a selection, not a full map: inside longer fields only some bytes are checked.
  // The four fonts start 50 bytes apart at 153, 203, 253 and 303, which leaves 353 as the last
  // byte of the block.
  const std::vector<std::pair<int, int>> expected = {
      {0, 0}, {4, 0}, {8, 5}, {10, 5}, {12, 5}, {14, 5}, {16, 3}, {17, 0}, {18, 2}, {19, 1},
      {20, 0x0B}, {21, 1}, {22, 1}, {23, 0}, {24, 1}, {25, 0}, {26, 0}, {27, 0}, {28, 1},
      {29, 1}, {30, 1}, {31, 1}, {32, 0}, {33, 3}, {35, 3}, {36, 2}, {38, 2}, {39, 1},
      {40, 0}, {120, 0}, {121, 1}, {122, 1}, {123, 5},
      // main calendar's info: weekday and day of the year, weekday bold, date bold
      {125, 0x12}, {126, 0}, {127, 1}, {133, 1}, {134, 0}, {135, 0}, {136, 2}, {137, 1}, {138, 0},
      // the other calendars: month and year, letter, day of the year; date bold and italic
      {139, 0x15}, {141, 1}, {147, 3}, {150, 2}, {151, 1},
      {153, 0}, {203, 0}, {253, 0}, {303, 0}, {353, 1}};
  for (auto [offset, value] : expected) EXPECT_EQ(b[offset], value) << "offset " << offset;
}

TEST(DayOverviewSettingsTest, EveryFieldRoundTrips) {
  DayOverviewSettings s;
  // The dates need four bytes: this value is far beyond 16 bits, and the negative end date checks
  // the sign.
  s.startDate = 2451545;
  s.endDate = -7;
  s.marginLeft = 1;
  s.marginRight = 2;
  s.marginTop = 3;
  s.marginBottom = 4;
  s.pageFeed = 1;
  s.calendars = 2;
  s.headerWhen = 1;
  s.headerAtPageStart = 0;
  s.headerPieces = 0x3F;
  s.headerStyles = {1, 2, 3, 4, 5, 6};
  s.headerMonthAsDigits = 1;
  s.leapYearAlways = 0;
  s.headerRule = 4;
  s.headerBlankLines = 99;
  s.writingLines = 98;
  s.writingLineRule = 0;
  s.ruleDistance = 97;
  s.dayRule = 4;
  s.insertAppointments = 0;
  s.appointmentFile = "/HOME/Q4/PRIVAT.TQ4"_path;
  s.justified = 0;
  s.hyphenation = 0;
  s.leftIndent = 42;
  s.mainInfo.items = 0x7F;
  s.mainInfo.itemStyles = {7, 6, 5, 4, 3, 2, 1};
  s.mainInfo.weekNumber = 2;
  s.otherInfo.holidays = HolidayMode::none;
  s.otherInfo.monthAsDigits = 1;
  s.baseFont.height = 10;
  s.mainDateFont.height = 20;
  s.otherDateFont.height = 30;
  s.headerFont.height = 40;
  s.headerFont.faceName = "Times";
  s.insertNotes = 0;

  std::uint8_t b[kDayOverviewSettingsSize];
  encodeDayOverviewSettings(s, b);
  EXPECT_EQ(getI32(b + 0), 2451545);
  // The appointment file's name is stored with its length in front: 19 at offset 40, the
  // characters from 41 on. The comparison below therefore passes the length instead of relying on
  // a terminating zero.
  EXPECT_EQ(b[40], 19);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 41), 19), "/HOME/Q4/PRIVAT.TQ4");
  // The first and last of the four fonts are checked at their offsets, the two between them by the
  // round trip.
  EXPECT_EQ(getI16(b + 153), 10);
  EXPECT_EQ(getI16(b + 303), 40);
  EXPECT_EQ(decodeDayOverviewSettings(b), s);
}

// Fixture for saving and loading. The directory /P must exist before a file can be put there, and
// ctx is built from fs and ui, so it has to be declared after them.
class PrinterSettingsFileTest : public ::testing::Test {
 protected:
  PrinterSettingsFileTest() { fs.makeDirectory("/P"); }
  FakeFileSystem fs;
  ScriptedUi ui;
  FileContext ctx{fs, ui};
  PrinterSettings settings;
};

TEST_F(PrinterSettingsFileTest, TheCurrentGenerationHasItsHeaderAndRoundTrips) {
  settings.year.year = 2026;
  settings.year.marginLeft = 20;
  settings.day.appointmentFile = "A.TQ4"_path;
  const std::vector<std::uint8_t> bytes = encodePrinterSettingsFile(settings);
  // 32 bytes of header, 130 of the year block and 354 of the day block make 516. Without a printer
  // name nothing follows them.
  ASSERT_EQ(bytes.size(), 516u);
  EXPECT_EQ(bytesAsString(bytes).substr(0, 32), std::string("Drucker-Einstellungen f\xFCr Q4 V2\x1A"));
  // The year block starts right after the header, and the year lies at its offset 28.
  EXPECT_EQ(getI16(bytes.data() + 32 + 28), 2026);

  ASSERT_TRUE(savePrinterSettings(ctx, "/P/A4.PDF"_path, settings));
  EXPECT_EQ(fs.fileContent("/P/A4.PDF"), bytesAsString(bytes));
  PrinterSettings loaded;
  EXPECT_EQ(loadPrinterSettings(ctx, "/P/A4.PDF"_path, loaded), SettingsLoad::loaded);
  EXPECT_EQ(loaded.year, settings.year);
  EXPECT_EQ(loaded.day, settings.day);
}

TEST_F(PrinterSettingsFileTest, TheOlderGenerationLoadsWithNotesSwitchedOn) {
  PrinterSettings written;
  written.year.year = 1995;
  // This 0 is the last byte of the day block and is not copied into the old file below, so the 1
  // found after loading cannot come from the file.
  written.day.insertNotes = 0;
  written.day.leftIndent = 17;
  std::vector<std::uint8_t> current = encodePrinterSettingsFile(written);
  // The older file has a header of 29 bytes, without " V2", and a day block one byte shorter: 29 +
  // 130 + 353 = 512.
  std::string old = std::string("Drucker-Einstellungen f\xFCr Q4\x1A") +
                    bytesAsString(current).substr(32, 130 + 353);
  ASSERT_EQ(old.size(), 512u);
  fs.putFile("/P/ALT.PDF", old);

  EXPECT_EQ(loadPrinterSettings(ctx, "/P/ALT.PDF"_path, settings), SettingsLoad::loaded);
  EXPECT_EQ(settings.year.year, 1995);
  EXPECT_EQ(settings.day.leftIndent, 17);
  EXPECT_EQ(settings.day.insertNotes, 1);
}

TEST_F(PrinterSettingsFileTest, AFileOfAnotherKindIsRefusedWithItsNameAndChangesNothing) {
  // One content is longer than a settings file but has the wrong header, the other is too short to
  // hold a header at all.
  for (const std::string& content : {std::string(600, 'x'), std::string("kurz")}) {
    fs.putFile("/P/FREMD.PDF", content);
    // A marker value: if loading touched the settings before the header was accepted, 1234 would
    // be lost.
    settings.year.year = 1234;
    ui.answer(MessageAnswer::ok);
    EXPECT_EQ(loadPrinterSettings(ctx, "/P/FREMD.PDF"_path, settings), SettingsLoad::invalid);
    EXPECT_EQ(settings.year.year, 1234);
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, "/P/FREMD.PDF");
    EXPECT_EQ(ui.lastMessage()->caption, "Ung\xFCltige Druckereinstellung!");
    EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
    EXPECT_EQ(ui.shown().front().kind, testing::Shown::Kind::beep);
    // Clearing makes front() and lastMessage() in the next pass refer to that pass alone.
    ui.clear();
  }
}

TEST_F(PrinterSettingsFileTest, GivingUpOnTheDayBlockKeepsTheYearBlockRead) {
  PrinterSettings written;
  written.year.year = 2001;
  written.day.leftIndent = 33;
  fs.putFile("/P/A.PDF", bytesAsString(encodePrinterSettingsFile(written)));
  // The header and the year block take the first two reads, so the third one fails in the day
  // block.
  fs.addFault(testing::failAt(3, testing::FsOp::read, 162));
  ui.answer(MessageAnswer::cancel);

  EXPECT_EQ(loadPrinterSettings(ctx, "/P/A.PDF"_path, settings), SettingsLoad::ioFailed);
  // Blocks are handed over as they are read: the year from the file stays although the load
  // failed, while the day block keeps its default indent of 5. A caller cannot take ioFailed to
  // mean that nothing changed.
  EXPECT_EQ(settings.year.year, 2001);
  EXPECT_EQ(settings.day.leftIndent, 5);
  EXPECT_EQ(fs.openHandles(), 0);
}

TEST_F(PrinterSettingsFileTest, AFailedWriteIsRetriedOnYes) {
  fs.addFault(testing::failAt(1, testing::FsOp::write, 101));
  ui.answer(MessageAnswer::yes);
  ASSERT_TRUE(savePrinterSettings(ctx, "/P/B.PDF"_path, settings));
  // The size shows that the retry does not leave part of the first attempt in the file as well.
  EXPECT_EQ(fs.fileContent("/P/B.PDF")->size(), 516u);
  EXPECT_TRUE(ui.exhausted());
}

// A full disk, a failing flush and a failing close, each given up: the file that was there stays.
TEST_F(PrinterSettingsFileTest, AFailedSaveKeepsTheOldFile) {
  // Free space of 100 is less than the 516 bytes to be written. The other two cases let the
  // writing succeed and fail only afterwards, when it would be easy to have replaced the old file
  // already.
  const struct {
    const char* what;
    std::optional<std::uint64_t> freeSpace;
    std::optional<testing::Fault> fault;
  } cases[] = {{"disk full", 100, std::nullopt},
               {"flush", std::nullopt, testing::failAt(1, testing::FsOp::flush, 101)},
               {"close", std::nullopt, testing::failAt(1, testing::FsOp::close, 162)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Old content, faults and free space are set anew in each pass, because the file system is
    // shared by the cases.
    fs.putFile("/P/B.PDF", "bisher");
    fs.clearFaults();
    fs.setFreeSpace(c.freeSpace);
    if (c.fault) fs.addFault(*c.fault);
    ui.answer(MessageAnswer::cancel);
    EXPECT_FALSE(savePrinterSettings(ctx, "/P/B.PDF"_path, settings));
    EXPECT_EQ(fs.fileContent("/P/B.PDF"), "bisher");
    // No partly written or temporary file may remain beside the old one.
    EXPECT_EQ(fs.allFiles(), std::vector<std::string>{"/P/B.PDF"});
    EXPECT_TRUE(ui.exhausted());
  }
}

// The set-up lies in bytes the overviews leave unused and the printer's name after the blocks;
// a file without them (zeros there and 516 bytes, as older files are) leaves the run's set-up
// as it is.
TEST_F(PrinterSettingsFileTest, ThePrinterSetupTravelsInTheUnusedBytes) {
  settings.setup = {"Buero-Laser", PaperSize::letter, PaperOrientation::landscape, 3};
  std::vector<std::uint8_t> bytes = encodePrinterSettingsFile(settings);
  // The printer's name follows the blocks as a length byte and its 11 characters, giving 528
  // bytes.
  ASSERT_EQ(bytes.size(), 516u + 1 + 11);
  // Paper size and orientation use bytes 2 and 3 of the year block. The setup's last number uses
  // byte 120 of the day block, directly behind the 79 characters of the file name field.
  EXPECT_EQ(bytes[32 + 2], 2);
  EXPECT_EQ(bytes[32 + 3], 2);
  EXPECT_EQ(bytes[32 + 130 + 120], 3);
  EXPECT_EQ(bytes[516], 11);
  fs.putFile("/P/MIT.PDF", bytesAsString(bytes));
  // Cutting the name off and zeroing the three bytes gives the second file the form of one without
  // a set-up.
  bytes.resize(516);
  bytes[32 + 2] = bytes[32 + 3] = bytes[32 + 130 + 120] = 0;
  fs.putFile("/P/OHNE.PDF", bytesAsString(bytes));

  PrinterSettings loaded;
  // A different name beforehand proves that the one in the file replaces it.
  loaded.setup.printer = "buero";
  ASSERT_EQ(loadPrinterSettings(ctx, "/P/MIT.PDF"_path, loaded), SettingsLoad::loaded);
  EXPECT_EQ(loaded.setup, settings.setup);
  loaded.setup = {"buero", PaperSize::a5, PaperOrientation::portrait, 2};
  ASSERT_EQ(loadPrinterSettings(ctx, "/P/OHNE.PDF"_path, loaded), SettingsLoad::loaded);
  EXPECT_EQ(loaded.setup, (PrinterSetup{"buero", PaperSize::a5, PaperOrientation::portrait, 2}));
  // Only the set-up is skipped for such a file; its blocks are still loaded.
  EXPECT_EQ(loaded.year, settings.year);
}

// Saved names get ".PDF" when they have no extension; the dialogs offer only files that carry
// a settings header under exactly that extension, never a printed document.
TEST_F(PrinterSettingsFileTest, SettingsFilesAreNamedAndRecognisedAsSuch) {
  PrinterSettingsCommands commands(fs, ui, settings);
  ui.answerFile("/P/A4");
  commands.save();
  EXPECT_TRUE(fs.fileContent("/P/A4.PDF").has_value());
  EXPECT_EQ(commands.printerSettingsName(), "/P/A4.PDF"_path);
  ui.answerFile("/P/BRIEF.VOR");
  commands.save();
  EXPECT_TRUE(fs.fileContent("/P/BRIEF.VOR").has_value()) << "an extension of its own is kept";

  const std::string current = *fs.fileContent("/P/A4.PDF");
  // The header alone decides: 29 bytes of older header and 483 zeros have the right form although
  // the blocks are empty.
  fs.putFile("/P/ALT.PDF", std::string("Drucker-Einstellungen f\xFCr Q4\x1A") + std::string(483, '\0'));
  // The same document is stored under both spellings: JAHR.PDF can only be refused for its
  // content, while kopie.pdf below has valid content and can only be refused for its lower-case
  // extension.
  fs.putFile("/P/jahr.pdf", "%PDF-1.4\n" + std::string(600, 'x'));
  fs.putFile("/P/JAHR.PDF", "%PDF-1.4\n" + std::string(600, 'x'));
  fs.putFile("/P/kopie.pdf", current);
  fs.putFile("/P/KURZ.PDF", "Drucker");
  const std::pair<const char*, bool> cases[] = {
      {"/P/A4.PDF", true},    {"/P/ALT.PDF", true},    {"/P/jahr.pdf", false}, {"/P/JAHR.PDF", false},
      {"/P/kopie.pdf", false}, {"/P/KURZ.PDF", false}, {"/P/FEHLT.PDF", false}};
  // A missing file simply counts as not offered, and one shorter than the header is refused the
  // same way.
  for (const auto& [name, offered] : cases) EXPECT_EQ(isPrinterSettingsFile(fs, FilePath::fromNative(name)), offered) << name;
  EXPECT_EQ(fs.openHandles(), 0);
}

TEST(PrinterSettingsMenuTest, TheMenuTextCarriesOnlyTheLastName) {
  EXPECT_EQ(printerSettingsMenuText("Einstellungen l&aden...", "/P/A4.PDF"_path),
            "Einstellungen l&aden... (/P/A4.PDF)");
  // A name already in brackets is replaced, otherwise each load would make the menu text longer.
  EXPECT_EQ(printerSettingsMenuText("Einstellungen l&aden... (/P/A4.PDF)", "/P/A5.PDF"_path),
            "Einstellungen l&aden... (/P/A5.PDF)");
}

TEST_F(PrinterSettingsFileTest, CommandsSaveAskBeforeOverwritingAndLoadRenamesTheMenuItem) {
  PrinterSettingsCommands commands(fs, ui, settings);
  std::string menu = "Einstellungen l&aden...";
  // The commands know the menu only through these two callbacks, so a local string can stand for
  // it.
  commands.menuText = [&] { return menu; };
  commands.setMenuText = [&](const std::string& text) { menu = text; };

  settings.year.year = 1999;
  ui.answerFile("/P/EINS.PDF");
  commands.save();
  EXPECT_EQ(commands.printerSettingsName(), "/P/EINS.PDF"_path);
  // Both names are new here, so saving asks no question and no message answer is queued.
  ui.answerFile("/P/ZWEI.PDF");
  settings.year.year = 2000;
  commands.save();

  // Overwriting needs a Yes: No leaves the file as it was.
  settings.year.year = 1;
  ui.answerFile("/P/EINS.PDF").answer(MessageAnswer::no);
  commands.save();
  // The literal is split after \xFC because the following b would otherwise be read as another hex
  // digit.
  EXPECT_EQ(ui.lastMessage()->text, "Datei /P/EINS.PDF \xFC" "berschreiben?");
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::stop);

  ui.answerFile("/P/EINS.PDF");
  commands.load();
  // 1999 also proves that the refused overwrite wrote nothing, as the settings held 1 at that
  // moment.
  EXPECT_EQ(settings.year.year, 1999);
  ui.answerFile("/P/ZWEI.PDF");
  commands.load();
  EXPECT_EQ(settings.year.year, 2000);
  EXPECT_EQ(menu, "Einstellungen l&aden... (/P/ZWEI.PDF)");

  // No file name means that the dialog was cancelled; the remembered name has to stay.
  ui.answerFile(std::nullopt);
  commands.load();
  EXPECT_EQ(commands.printerSettingsName(), "/P/ZWEI.PDF"_path);
  EXPECT_TRUE(ui.exhausted());
}

// The file keeps the appointment file's name in a Windows-1252 field of 79 characters: a name
// too long for it or with characters it cannot hold is refused with a message rather than
// written cut or with '?', so nothing of the file is written.
TEST_F(PrinterSettingsFileTest, SavingRefusesAnAppointmentFileNameItsFieldCannotHold) {
  // The first path has 3 + 80 + 11 = 94 characters and breaks the limit of 79. The second is
  // short, so only its letters outside Windows-1252 can cause the refusal.
  const std::pair<FilePath, const char*> cases[] = {
      {FilePath::fromNative("/P/" + std::string(80, 't') + "/PRIVAT.TQ4"), kTextNameTooLong},
      {FilePath::fromNative("/tmp/\xC5\x81\xC3\xB3" "d\xC5\xBA/P.TQ4"), kTextNameNotStorable},
  };
  for (const auto& [name, message] : cases) {
    ScriptedUi asked;
    PrinterSettingsCommands commands(fs, asked, settings);
    settings.day.appointmentFile = name;
    asked.answer(MessageAnswer::ok);
    commands.save();  // refused before a name is asked for
    EXPECT_EQ(asked.lastMessage()->text, insertName(message, name.heldName()));
    // One item shown means the message alone: the file dialog was never opened.
    EXPECT_EQ(asked.shown().size(), 1u);
    EXPECT_TRUE(commands.printerSettingsName().empty());
    EXPECT_TRUE(asked.exhausted());
  }
}

}  // namespace
}  // namespace q4
