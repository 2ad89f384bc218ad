/*
 * Checks how a saved desktop turns into bytes and back, and how those bytes fare as a file on a
 * simulated disk. The first group works in memory: one test fixes the byte layout, one runs an
 * image through encodeDesktop and decodeDesktop, one feeds damaged input to the decoder. The
 * second group goes through writeDesktopFile and readDesktopFile, with the fake disk holding the
 * desktop file and the calendar files it names. Messages come up inside those calls, so each
 * scripted answer is queued beforehand.
 */
#include "shell/desktop_file.h"

#include <gtest/gtest.h>

#include "calendar/calendar_definition.h"
#include "fake_file_system.h"
#include "platform/clock.h"
#include "platform/file_path.h"
#include "platform/text_format.h"
#include "path_lists.h"
#include "scripted_ui.h"
#include "storage/io_error.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;
using Bytes = std::vector<std::uint8_t>;

// Writes the low n bytes of v, lowest first: 0x01020304 with n = 4 gives 04 03 02 01. Higher bytes
// are dropped without a check.
void appendLE(Bytes& b, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void appendText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// A frame with one child of every shape: a window with a nested child and own fields, a
// plain object without a window record, and a scroller.
DesktopImage sampleImage() {
  DesktopImage image;
  image.calendars = {{"/K/A.VR3"_path, 2451545}, {"/K/B.VR3"_path, 2460000}};
  image.mainWindow.title = "Q4 f\xfcr Windows";
  image.mainWindow.x = 10;
  image.mainWindow.y = -20;
  image.mainWindow.width = 800;
  image.mainWindow.height = 600;
  ObjectRecord grid{desktop_kind::monthGrid, WindowRecord{}, {1, 2, 3}};
  WindowRecord month;
  month.title = "Kalender";
  month.style |= kStyleMinimized;
  month.children.push_back(grid);
  month.scroller.push_back(ObjectRecord{desktop_kind::appointmentFile, std::nullopt, {9}});
  // month is copied into the new record here, so its child and its scroller entry have to be added
  // before this line.
  image.mainWindow.children.push_back(ObjectRecord{desktop_kind::monthWindow, month, Bytes(100, 7)});
  image.mainWindow.children.push_back(ObjectRecord{desktop_kind::appointmentFile, std::nullopt, {}});
  image.saveDesktop = false;
  image.showState = 2;
  image.printerSettingsName = "/P/DRUCK.PDF"_path;
  return image;
}

// The expected bytes are put together by hand. An error made alike in encoder and decoder would
// pass the round trip below but fails here. Values such as 0x11223344 have four different bytes,
// so a wrong byte order shows.
TEST(DesktopFileTest, FixedPartsAreLaidOutByteByByte) {
  DesktopImage image;
  image.calendars = {{"/K/A.VR3"_path, 0x01020304}};
  image.calendarCapacity = 10;
  image.calendarGrowth = 5;
  image.mainWindow.status = 0x0102;
  image.mainWindow.creationOrder = 3;
  image.mainWindow.title = "T";
  image.mainWindow.style = 0x11223344;
  image.mainWindow.extendedStyle = 0x55;
  image.mainWindow.x = 1;
  image.mainWindow.y = -2;
  image.mainWindow.width = 300;
  image.mainWindow.height = 200;
  image.mainWindow.creationParameter = 0xA0B0C0D0;
  image.mainWindow.menuOrId = 7;
  image.client.fields = {0xC1, 0xC2, 0xC3, 0xC4};
  image.saveDesktop = true;
  image.showState = 1;
  image.printerSettingsName = "P"_path;

  Bytes want;
  appendLE(want, 1, 2);                       // calendar count
  want.push_back(8);                          // name field: length byte, name, padding
  appendText(want, "/K/A.VR3");
  // The padding runs to a fixed size, counted from behind the 2-byte calendar count. That size
  // includes the length byte: this 8-character name uses 9 bytes and zeros fill the rest.
  want.resize(2 + kDesktopNameFieldSize, 0);
  appendLE(want, 1, 2);                       // collection: count, capacity, growth step
  appendLE(want, 10, 2);
  appendLE(want, 5, 2);
  want.push_back(8);
  appendText(want, "/K/A.VR3");
  appendLE(want, 0x01020304, 4);
  // The main window's record.
  appendLE(want, 0x0102, 2);                  // status
  want.push_back(kWindowAutoCreate);          // flags
  appendLE(want, 3, 2);                       // creation order
  appendLE(want, 0, 2);                       // no children
  appendLE(want, 1, 2);                       // title
  appendText(want, "T");
  appendLE(want, 0x11223344, 4);              // style, extended style
  appendLE(want, 0x55, 4);
  appendLE(want, 1, 2);                       // x, y, width, height
  // -2 in 16-bit two's complement: 65536 - 2 = 65534 = 0xFFFE.
  appendLE(want, 0xFFFE, 2);
  appendLE(want, 300, 2);
  appendLE(want, 200, 2);
  appendLE(want, 0xA0B0C0D0, 4);              // creation parameter
  appendLE(want, 7, 2);                       // menu
  appendLE(want, 0, 2);                       // no scroller
  // The client window: kind 122, a default window record, its 4 bytes of creation data.
  appendLE(want, 122, 2);
  want.push_back(1);
  appendLE(want, 0, 2);
  want.push_back(kWindowAutoCreate);
  appendLE(want, 0, 2);
  appendLE(want, 0, 2);
  appendLE(want, 0, 2);
  appendLE(want, kStyleVisible, 4);
  appendLE(want, 0, 4);
  appendLE(want, 0, 8);
  appendLE(want, 0, 4);
  appendLE(want, 0, 2);
  appendLE(want, 0, 2);
  appendLE(want, 4, 4);
  // Written lowest byte first, this comes out as C1 C2 C3 C4, the order of client.fields.
  appendLE(want, 0xC4C3C2C1, 4);
  // The image above never sets this position, so 5 is the default that gets written.
  appendLE(want, 5, 2);                       // window-menu position
  want.push_back(1);                          // save-desktop flag
  appendLE(want, 1, 2);                       // show state
  appendLE(want, 1, 2);                       // printer settings
  appendText(want, "P");

  EXPECT_EQ(encodeDesktop(image), want);
}

TEST(DesktopFileTest, EverythingComesBackAsItWasWritten) {
  DesktopImage image = sampleImage();
  std::optional<DesktopImage> back = decodeDesktop(encodeDesktop(image));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->calendars, image.calendars);
  // sampleImage fills only calendars. These names come from the padded name fields, which the
  // encoder derives from the same entries.
  EXPECT_EQ(testing::natives(back->calendarNames), (std::vector<std::string>{"/K/A.VR3", "/K/B.VR3"}));
  EXPECT_EQ(back->mainWindow, image.mainWindow);
  EXPECT_TRUE(back->mainWindow.children[0].window->minimized());
  EXPECT_EQ(back->client, image.client);
  EXPECT_EQ(back->windowMenuPosition, 5);
  EXPECT_FALSE(back->saveDesktop);
  EXPECT_EQ(back->showState, 2);
  EXPECT_EQ(back->printerSettingsName, "/P/DRUCK.PDF"_path);
}

TEST(DesktopFileTest, AFileCutShortOrDamagedIsRefusedWhole) {
  const Bytes whole = encodeDesktop(sampleImage());
  for (std::size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(decodeDesktop(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)))) << n;
  Bytes longer = whole;
  longer.push_back(0);
  EXPECT_FALSE(decodeDesktop(longer));
  // The first two bytes are the calendar count, and FF FF reads as -1. Both decoders have to
  // refuse it before they use it as a number of entries.
  Bytes negative = whole;
  negative[0] = 0xFF, negative[1] = 0xFF;
  EXPECT_FALSE(decodeDesktop(negative));
  EXPECT_FALSE(decodeDesktopNames(negative));

  // Any single damaged byte is either refused or read as some desktop, never read out of
  // bounds (the sanitizer build watches this).
  for (std::size_t i = 0; i < whole.size(); ++i)
    for (std::uint8_t value : {0x00, 0x7F, 0xFF}) {
      // A fresh copy for each value keeps the damage to one byte. The result is ignored, since a
      // changed data byte may still give a valid desktop.
      Bytes damaged = whole;
      damaged[i] = value;
      (void)decodeDesktop(damaged);
    }

  // Children inside children beyond any real desktop: refused, not followed down the stack.
  DesktopWriter deep;
  deep.i16(0);
  deep.i16(0), deep.i16(0), deep.i16(0);
  // Each round adds 10 bytes (2 + 1 + 2 + 2 + 2 + 1) and opens one more nested record, about 1 MB
  // in all. A decoder that simply recursed would go 100000 levels deep and could exhaust the
  // stack.
  for (int i = 0; i < 100000; ++i) {
    deep.i16(0), deep.u8(0), deep.i16(0);  // status, flags, creation order
    deep.i16(1);                           // one child ...
    deep.i16(desktop_kind::monthWindow), deep.u8(1);  // ... with a window record
  }
  EXPECT_FALSE(decodeDesktop(deep.bytes()));
}

// Members are initialised in the order of declaration, so fs and ui have to stand before ctx,
// which is built from them. Each test gets its own fixture and starts with an empty script.
struct DesktopFilesTest : ::testing::Test {
  FakeFileSystem fs;
  ScriptedUi ui;
  FileContext ctx{fs, ui};
  FixedClock clock{2451545};
  const FilePath path = "/HOME/Q4.DSK"_path;

  void SetUp() override {
    fs.makeDirectory("/K");
    fs.makeDirectory("/HOME");
  }

  // A calendar definition file on the fake disk.
  void putDefinition(const std::string& name) {
    auto definition = newDefinition(FilePath::fromNative(name), 'G', clock);
    // A failing ASSERT_TRUE leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(definition);
    ASSERT_TRUE(saveDefinition(ctx, *definition, false));
  }
  // Puts the encoded bytes on the disk directly, past writeDesktopFile and the checks a save
  // makes.
  void putDesktop(const DesktopImage& image) {
    Bytes b = encodeDesktop(image);
    fs.putFile(path.native(), std::string(b.begin(), b.end()));
  }
};

TEST_F(DesktopFilesTest, AFailedSaveKeepsThePreviousDesktop) {
  // sampleImage names these two calendars. Without them the read at the end would report a missing
  // file and need another scripted answer.
  putDefinition("/K/A.VR3");
  putDefinition("/K/B.VR3");
  DesktopImage first = sampleImage();
  ASSERT_TRUE(writeDesktopFile(ctx, path, first));
  const std::optional<std::string> before = fs.fileContent(path.native());
  ASSERT_TRUE(before);
  EXPECT_EQ(ui.hourglassCount(), 1);

  DesktopImage second = sampleImage();
  second.mainWindow.title = "anders";
  // A save can fail while writing, while flushing or while replacing the old file. The old content
  // survives all three only if the new bytes stay out of the old file until the replacement
  // succeeds.
  for (testing::FsOp op : {testing::FsOp::write, testing::FsOp::flush, testing::FsOp::replace}) {
    fs.clearFaults();
    fs.addFault(testing::failAt(1, op, 101));
    fs.resetCounts();
    ui.answer(MessageAnswer::cancel);
    EXPECT_FALSE(writeDesktopFile(ctx, path, second));
    EXPECT_EQ(fs.fileContent(path.native()), before);
    // Reported once, naming the desktop file; no file is left beside it.
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, path.native());
    EXPECT_EQ(fs.allFiles(), (std::vector<std::string>{path.native(), "/K/A.VR3", "/K/B.VR3"}));
  }
  // With the fault gone the same image saves, so the failures above came from the faults and not
  // from the image.
  fs.clearFaults();
  ASSERT_TRUE(writeDesktopFile(ctx, path, second));
  DesktopRead read = readDesktopFile(ctx, path);
  EXPECT_EQ(read.result, DesktopReadResult::read);
  EXPECT_EQ(read.image.mainWindow.title, "anders");
}

// A name the file cannot hold is refused with its message before anything is written: the
// previous desktop stays, and nothing is cut or turned into '?'.
TEST_F(DesktopFilesTest, ANameTheFileCannotHoldKeepsThePreviousDesktop) {
  putDefinition("/K/A.VR3");
  putDefinition("/K/B.VR3");
  ASSERT_TRUE(writeDesktopFile(ctx, path, sampleImage()));
  const std::optional<std::string> before = fs.fileContent(path.native());
  // The literal is split before the d because d is a hex digit and would otherwise be read as part
  // of the escape \xB3.
  const FilePath lodz = FilePath::fromNative("/K/\xC5\x81\xC3\xB3" "d\xC5\xBA.VR3");
  // 3 + 260 + 4 = 267 characters, more than the 255 that the single length byte before a name can
  // express.
  const FilePath deep = FilePath::fromNative("/K/" + std::string(260, 'k') + ".VR3");
  struct Case {
    FilePath calendar, printer;
    std::string message;
  };
  const Case cases[] = {
      {lodz, "/P/DRUCK.PDF"_path, insertName(kTextNameNotStorable, lodz.heldName())},
      {"/K/A.VR3"_path, lodz, insertName(kTextNameNotStorable, lodz.heldName())},
      {deep, "/P/DRUCK.PDF"_path, insertName(kTextNameTooLongForDesktop, deep.native())},
  };
  for (const Case& c : cases) {
    DesktopImage image = sampleImage();
    // Entry 0 stays a good name, so a bad one has to be found further down the list too. In the
    // second case entry 1 is also good and only the printer settings name is refused.
    image.calendars[1].fileName = c.calendar;
    image.printerSettingsName = c.printer;
    ui.answer(MessageAnswer::ok);
    EXPECT_FALSE(writeDesktopFile(ctx, path, image));
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, c.message);
    EXPECT_EQ(fs.fileContent(path.native()), before);
  }
  EXPECT_TRUE(ui.exhausted());
}

TEST_F(DesktopFilesTest, AMissingCalendarIsNamedAndLeftOutAndTheRestComesBack) {
  putDefinition("/K/A.VR3");
  DesktopImage image = sampleImage();  // names /K/A.VR3 and /K/B.VR3
  putDesktop(image);
  ui.answer(MessageAnswer::ok);
  DesktopRead read = readDesktopFile(ctx, path);
  EXPECT_EQ(read.result, DesktopReadResult::read);
  EXPECT_EQ(ui.messages(), std::vector<std::string>{"Datei /K/B.VR3 nicht gefunden!"});
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  EXPECT_EQ(read.missingCalendars, std::vector<FilePath>{"/K/B.VR3"_path});
  EXPECT_EQ(read.image.calendars, (std::vector<CalendarDesktopItem>{{"/K/A.VR3"_path, 2451545}}));
  EXPECT_EQ(read.image.calendarNames, std::vector<FilePath>{"/K/A.VR3"_path});
  EXPECT_EQ(read.image.mainWindow.children, image.mainWindow.children);
  EXPECT_EQ(read.image.printerSettingsName, image.printerSettingsName);

  CalendarList list;
  // No second message comes up here, because the read already took the missing calendar out of
  // image.calendars. The one that is left serves as both main and secondary calendar.
  EXPECT_EQ(restoreDesktopCalendars(ctx, clock, read.image, list), 1);
  ASSERT_NE(list.mainCalendar(), nullptr);
  EXPECT_EQ(list.mainCalendar()->fileName(), "/K/A.VR3"_path);
  EXPECT_EQ(list.secondaryCalendar(), list.mainCalendar());
  EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(DesktopFilesTest, WhatWasNeverWrittenIsLeftOutOfTheSavedDesktop) {
  putDefinition("/K/A.VR3");
  fs.putFile("/T/PRIVAT.TQ4", "x");
  DesktopImage image;
  image.calendars = {{"/K/NEU0000.VR3"_path, 1}, {"/K/A.VR3"_path, 2}};  // the new calendar was closed unsaved
  auto child = [](std::int16_t kind, const std::string& shown) {
    return ObjectRecord{kind, WindowRecord{}, {static_cast<std::uint8_t>(shown.size())}, FilePath::fromNative(shown)};
  };
  image.mainWindow.children = {child(desktop_kind::monthWindow, "/K/NEU0000.VR3"),
                               child(desktop_kind::monthWindow, "/K/A.VR3"),
                               child(desktop_kind::appointmentWindow, "/T/NEU0000.TQ4"),
                               child(desktop_kind::overviewWindow, "/T/PRIVAT.TQ4"),
                               child(desktop_kind::appointmentFile, "")};
  // Has to run before the save, or the next read would report /K/NEU0000.VR3 as not found. One of
  // the two calendars and two of the five children go, namely those whose NEU0000 files are not on
  // the disk.
  leaveOutUnwritten(ctx, image);
  ASSERT_TRUE(writeDesktopFile(ctx, path, image));

  DesktopRead read = readDesktopFile(ctx, path);
  ASSERT_EQ(read.result, DesktopReadResult::read);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(read.image.calendarNames, std::vector<FilePath>{"/K/A.VR3"_path});
  EXPECT_EQ(read.image.calendars, (std::vector<CalendarDesktopItem>{{"/K/A.VR3"_path, 2}}));
  std::vector<std::int16_t> kinds;
  for (const ObjectRecord& r : read.image.mainWindow.children) kinds.push_back(r.kind);
  EXPECT_EQ(kinds, (std::vector<std::int16_t>{desktop_kind::monthWindow, desktop_kind::overviewWindow,
                                               desktop_kind::appointmentFile}));
}

TEST_F(DesktopFilesTest, ADamagedFileIsReportedAndNotRestored) {
  putDefinition("/K/A.VR3");
  putDefinition("/K/B.VR3");
  Bytes b = encodeDesktop(sampleImage());
  // The cut takes the last 3 characters of the printer settings name. Everything before it is
  // intact, yet the whole file counts as unreadable.
  b.resize(b.size() - 3);
  fs.putFile(path.native(), std::string(b.begin(), b.end()));
  ui.answer(MessageAnswer::cancel);
  EXPECT_EQ(readDesktopFile(ctx, path).result, DesktopReadResult::unreadable);
  EXPECT_EQ(ui.messages(), std::vector<std::string>{path.native()});
  fs.putFile(path.native(), "\x01");
  ui.answer(MessageAnswer::cancel);
  EXPECT_EQ(readDesktopFile(ctx, path).result, DesktopReadResult::unreadable);
}

TEST_F(DesktopFilesTest, CalendarsComeBackWithTheLastAsMainAndALongNameIsNotTakenForMissing) {
  // 3 + 90 + 4 = 97 characters. If the name were cut on its way through the file, it would match
  // nothing on the disk and be reported as missing.
  const std::string longName = "/K/" + std::string(90, 'L') + ".VR3";
  putDefinition("/K/A.VR3");
  putDefinition(longName);
  CalendarList saved;
  // Differs from the fixture clock's 2451545, so the value found after the restore has to come
  // from the file.
  saved.addCalendar(newDefinition("/K/A.VR3"_path, 'G', clock)).setCurrentDayNumber(2451600);
  saved.addCalendar(newDefinition(FilePath::fromNative(longName), 'G', clock));
  DesktopImage image;
  putDesktopCalendars(saved, image);
  ASSERT_TRUE(writeDesktopFile(ctx, path, image));

  DesktopRead read = readDesktopFile(ctx, path);
  ASSERT_EQ(read.result, DesktopReadResult::read);
  CalendarList list;
  EXPECT_EQ(restoreDesktopCalendars(ctx, clock, read.image, list), 2);
  ASSERT_EQ(list.count(), 2);
  // The calendar added last is the main one again and the one before it the secondary, so the
  // order of the entries in the file has to be kept.
  EXPECT_EQ(list.mainCalendar()->fileName().native(), longName);
  EXPECT_EQ(list.secondaryCalendar()->fileName(), "/K/A.VR3"_path);
  EXPECT_EQ(list.findByFileName("/K/A.VR3"_path)->currentDayNumber(), 2451600);
  EXPECT_TRUE(ui.shown().empty());
}

}  // namespace
}  // namespace q4
