// Calendar definition files: byte layout, load and save with the OEM/ANSI conversion of names,
// the rejections before loading, new definitions and their file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "calendar/calendar_definition_file.h"
#include "calendar/calendar_list.h"
#include "fake_file_system.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/posix_file_system.h"
#include "scripted_ui.h"
#include "temp_directory.h"

using namespace q4::path_literals;

namespace q4 {
namespace {

using testing::FakeFileSystem;
using testing::ScriptedUi;

// A small definition file with umlauts in the names (OEM code page in the file).
std::string sampleFile(char type = 'G', std::string_view signature = kVr3Signature,
                       int holidays = 2) {
  // Builds the file through the production encoder. The byte tests below therefore check literal
  // bytes at offsets, as a round trip alone would not notice an error shared by encoder and
  // decoder.
  DefinitionImage image;
  image.header = makeDefinitionHeader(type, 7, 12);
  // Byte 0 of the field holds the length, so the text starts one byte later. std::copy does not
  // check the size: a signature passed in must not be longer than the standard one.
  std::copy(signature.begin(), signature.end(), image.header.signature.begin() + 1);
  image.weekdayNames = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
  image.monthNames = {"Januar", ansiToOem("M\xE4rz"), "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
  if (holidays > 0) {
    // Good Friday is two days before Easter, which fits the -2. A negative value also tests the
    // sign in the file, where it appears as FE FF, low byte first.
    HolidayRule r;
    r.kind = 'O';
    r.value = -2;
    r.dayOff = 1;
    // Nonzero reserved bytes show that loading and saving carry them along; zeros would hide a
    // loss.
    r.reserved = {7, 9};
    image.holidays.push_back({r, "Karfreitag"});
  }
  if (holidays > 1) {
    HolidayRule r;
    r.kind = 'A';
    r.value = -11;
    r.firstYear = 1995;
    image.holidays.push_back({r, ansiToOem("Bu\xDF- und Bettag")});
  }
  const auto bytes = encodeDefinitionFile(image);
  return std::string(bytes.begin(), bytes.end());
}

// Members are initialised in the order of their declaration, so ctx must come after fs and ui,
// from which it is built.
struct DefinitionFileTest : ::testing::Test {
  FakeFileSystem fs;
  ScriptedUi ui;
  FileContext ctx{fs, ui};
  FixedClock clock{2451545};
};

TEST_F(DefinitionFileTest, HeaderBytesAtTheirOffsets) {
  const std::string file = sampleFile();
  // Guards the indexing below: a file that is too short ends the test here and is not read past
  // its end.
  ASSERT_GE(file.size(), kVr3HeaderSize);
  // The signature is stored with its length in front: 65 at offset 0, then 65 characters at
  // offsets 1 to 65, the last of them 0x1A.
  EXPECT_EQ(static_cast<unsigned char>(file[0]), 65);
  EXPECT_EQ(file[65], '\x1A');
  EXPECT_EQ(file.substr(1, 65), std::string(kVr3Signature));
  EXPECT_EQ(file[66], 'G');
  EXPECT_EQ(file[67], 7);
  EXPECT_EQ(file[68], 12);
  EXPECT_EQ(file[69], 2);
  EXPECT_EQ(file[70], 0);
  EXPECT_EQ(std::string(file.begin() + 71, file.begin() + 75), std::string("\x05\x01\x06\x01", 4));
  // Names follow the header directly, each with a length byte and no padding.
  EXPECT_EQ(file.substr(75, 7), "\x06Montag");
  // The rules come last, 11 bytes each.
  EXPECT_EQ(file.substr(file.size() - 22, 11),
            std::string("\x01\x00\x00\x00\x00O\xFE\xFF\x07\x09\x00", 11));
}

TEST_F(DefinitionFileTest, RoundTripIsByteIdenticalAndNamesAreAnsiInMemory) {
  const std::string original = sampleFile();
  fs.putFile("/K/TEST.VR3", original);
  auto d = loadDefinition(ctx, clock, "/K/TEST.VR3"_path);
  ASSERT_TRUE(d);
  // The file holds this name in the OEM code page; in memory it has the ANSI byte E4. Saving has
  // to convert it back, or the comparison of the whole file below would fail.
  EXPECT_EQ(d->monthNames()[1], "M\xE4rz");
  EXPECT_EQ(d->holidays()[1].name, "Bu\xDF- und Bettag");
  EXPECT_EQ(d->holidays()[0].rule.reserved[1], 9);
  EXPECT_FALSE(d->isModified());
  EXPECT_TRUE(d->isLoaded());
  EXPECT_EQ(d->currentDayNumber(), 2451545);
  EXPECT_EQ(d->fileName(), "/K/TEST.VR3"_path);

  // Nothing is changed in the data, so the new file and the backup must both equal the original
  // byte for byte.
  d->setModified(true);
  EXPECT_TRUE(saveDefinition(ctx, *d, false));
  EXPECT_FALSE(d->isModified());
  EXPECT_EQ(fs.fileContent("/K/TEST.VR3"), original);
  EXPECT_EQ(fs.fileContent("/K/TEST.BAK"), original);  // the old file kept as backup
}

TEST_F(DefinitionFileTest, NoHolidaysLoadsAndSaves) {
  const std::string original = sampleFile('J', kVr3Signature, 0);
  // Each name costs its length plus one byte: the weekdays 53 + 7 = 60, the months 23 + 12 = 35.
  EXPECT_EQ(original.size(), kVr3HeaderSize + 60 + 35);  // header and the names only
  fs.putFile("/EMPTY.VR3", original);
  auto d = loadDefinition(ctx, clock, "/EMPTY.VR3"_path);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->typeLetter(), 'J');
  EXPECT_TRUE(d->holidays().empty());
  EXPECT_TRUE(saveDefinition(ctx, *d, false));
  EXPECT_EQ(fs.fileContent("/EMPTY.VR3"), original);
}

// A rejected file must yield a null pointer, show its own message and leave the list unchanged.
// The ui answers from a script, so an answer has to be queued before the call that opens the
// dialog.
TEST_F(DefinitionFileTest, RejectionsShowTheirMessageAndLoadNothing) {
  std::string badSignature(kVr3Signature);
  // One changed character is enough to make the signature invalid.
  badSignature[30] = 'x';
  fs.putFile("/X.VR3", sampleFile('X'));
  fs.putFile("/SIG.VR3", sampleFile('G', badSignature));
  std::string truncated = sampleFile();
  // Cuts into the last 11-byte rule while header and names stay whole, so the fault shows up late
  // in loading.
  truncated.resize(truncated.size() - 3);
  fs.putFile("/CUT.VR3", truncated);
  fs.putFile("/A.VR3", sampleFile());

  CalendarList list;
  // This first load gets no list, so no check for a loaded file is made; the later loads pass the
  // list and find "/A.VR3" in it.
  list.addCalendar(loadDefinition(ctx, clock, "/A.VR3"_path));
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"/X.VR3", "Ung\xFCltige Kalender-Definitionsdatei (/X.VR3)!"},
      {"/SIG.VR3", "Ung\xFCltige Kalender-Definitionsdatei (/SIG.VR3)!"},
      {"", "Datei  nicht gefunden!"},
      {"/A.VR3", "Kalendarium /A.VR3 ist bereits geladen!"},
  };
  for (const Case& c : cases) {
    ui.answer(MessageAnswer::ok);
    // The empty name stands in the message as it is, which explains the two blanks in "Datei
    // nicht gefunden!".
    EXPECT_FALSE(loadDefinition(ctx, clock, FilePath::fromNative(c.name), &list)) << c.name;
    ASSERT_NE(ui.lastMessage(), nullptr);
    EXPECT_EQ(ui.lastMessage()->text, c.message);
    EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  }
  // A file that ends inside its rules is a short read, reported by the I/O dialog (Cancel).
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(loadDefinition(ctx, clock, "/CUT.VR3"_path, &list));
  // A missing file: error 2 through the I/O dialog.
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(loadDefinition(ctx, clock, "/NONE.VR3"_path, &list));
  EXPECT_EQ(ui.lastMessage()->text, "/NONE.VR3");
  EXPECT_EQ(list.count(), 1);
  // Confirms that the queued answers were used up, so none of the expected dialogs was left out.
  EXPECT_TRUE(ui.exhausted());
}

// Three outcomes of the question are told apart. Cancel returns false and keeps the modified flag;
// No returns true and clears it, so the caller may go on; Yes with a failed write returns false
// and keeps the flag, so the changes are not forgotten.
TEST_F(DefinitionFileTest, SaveWithQuestionAndAFailedWrite) {
  fs.putFile("/A.VR3", sampleFile());
  auto d = loadDefinition(ctx, clock, "/A.VR3"_path);
  ASSERT_TRUE(d);
  d->setModified(true);
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(saveDefinition(ctx, *d, true));
  EXPECT_EQ(ui.lastMessage()->text, "\xC4nderungen in Datei /A.VR3 speichern?");
  EXPECT_EQ(ui.lastMessage()->caption, "Achtung!");
  EXPECT_EQ(ui.lastMessage()->buttons, MessageButtons::yesNoCancel);
  EXPECT_TRUE(d->isModified());
  ui.answer(MessageAnswer::no);
  EXPECT_TRUE(saveDefinition(ctx, *d, true));
  EXPECT_FALSE(d->isModified());

  d->setModified(true);
  // Makes the first write to a matching path fail. The pattern is a part of the path, so it also
  // matches a name such as "/A.VR3.$$$".
  testing::Fault full;
  full.op = testing::FsOp::write;
  full.atCall = 1;
  full.code = 101;
  full.pathContains = "A.VR3";
  fs.addFault(full);
  // Two dialogs are expected: Yes answers the question about saving, Cancel the report of the
  // write error.
  ui.answer(MessageAnswer::yes).answer(MessageAnswer::cancel);
  EXPECT_FALSE(saveDefinition(ctx, *d, true));
  EXPECT_TRUE(d->isModified());
  // The old file is untouched, not yet made the backup, and nothing is left beside it.
  EXPECT_EQ(fs.fileContent("/A.VR3"), sampleFile());
  EXPECT_FALSE(fs.fileContent("/A.BAK"));
  EXPECT_FALSE(fs.fileContent("/A.VR3.$$$"));
}

// For 'F' the defaults follow the ten-day week: ten names, with the weekend on the last two days,
// 8 and 9 counted from 0. The clock's day lies outside the republican years, so the current date
// is 1.1.1. A new definition counts as modified because it has not been saved yet.
TEST_F(DefinitionFileTest, NewDefinitionDefaultsAndNames) {
  auto f = newDefinition("/N.VR3"_path, 'F', clock);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->weekdayNames().size(), 10u);
  EXPECT_EQ(f->weekdayNames()[9], "10");
  EXPECT_EQ(f->monthNames().size(), 12u);
  EXPECT_EQ(f->firstWeekendDay(), 8);
  EXPECT_EQ(f->secondWeekendDay(), 9);
  EXPECT_EQ(f->maxWeeksPerMonth(), 4);
  EXPECT_EQ(f->currentDate(), (CalendarDate{1, 1, 1}));
  ASSERT_EQ(f->holidays().size(), 1u);
  EXPECT_EQ(f->holidays()[0], (Holiday{HolidayRule{}, "unbenutzt"}));
  EXPECT_TRUE(f->isModified());
  EXPECT_EQ(newDefinition("/H.VR3"_path, 'H', clock)->monthNames().size(), 13u);
  EXPECT_FALSE(newDefinition("/Q.VR3"_path, 'Q', clock));

  // NEU0000, NEU0001, ... in the current directory, skipping loaded names and files.
  CalendarList list;
  EXPECT_EQ(nextNewDefinitionName(ctx, list), "/NEU0000.VR3"_path);
  // This name exists in the list but not on the disk, and the next one on the disk but not in the
  // list. Both have to be skipped, the second although it is written in lower case.
  list.addCalendar(newDefinition("/NEU0000.VR3"_path, 'G', clock));
  fs.putFile("/neu0001.vr3", "x");
  EXPECT_EQ(nextNewDefinitionName(ctx, list), "/NEU0002.VR3"_path);
  // Past 9999 the count goes on without padding.
  for (int n = 2; n <= 9999; ++n) fs.putFile("/NEU" + std::string(n < 10 ? "000" : n < 100 ? "00" : n < 1000 ? "0" : "") + std::to_string(n) + ".VR3", "x");
  EXPECT_EQ(nextNewDefinitionName(ctx, list), "/NEU10000.VR3"_path);
}

// A name is the system's: one beyond Windows-1252 is saved and read back under it.
TEST_F(DefinitionFileTest, ADefinitionComesBackUnderTheNameItWasSavedAs) {
  // The literal is split before "d" because d is a hexadecimal digit and would be taken into the
  // escape \xB3.
  const FilePath lodz = FilePath::fromNative("/K/\xC5\x81\xC3\xB3" "d\xC5\xBA.VR3");
  fs.makeDirectory(lodz.directory());
  auto saved = newDefinition(lodz, 'J', clock);
  ASSERT_TRUE(saveDefinition(ctx, *saved, false));
  EXPECT_TRUE(fs.fileContent(lodz.heldName()));
  EXPECT_EQ(prepareDefinitionFileName(ctx, FilePath::fromNative("/K/\xC5\x81\xC3\xB3" "d\xC5\xBA")), lodz);
  auto loaded = loadDefinition(ctx, clock, lodz);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->fileName(), lodz);
  EXPECT_EQ(loaded->typeLetter(), 'J');
  // No dialog may appear: a name outside the code page is an ordinary name here, not an error.
  EXPECT_TRUE(ui.shown().empty());
}

// On the real disk two spellings that differ in letter case are two files: the one given is
// the one loaded, the other is not taken for it.
struct DefinitionOnDiskTest : testing::TempDirectoryTest {};

// The two files carry different types, so the type letter tells which of them was really opened.
// The test needs a file system that distinguishes letter case.
TEST_F(DefinitionOnDiskTest, OfTwoSpellingsTheOneGivenIsLoaded) {
  PosixFileSystem fs;
  ScriptedUi ui;
  const FileContext ctx{fs, ui};
  FixedClock clock{2451545};
  for (const auto& [dirName, type] : {std::pair{"Daten", 'G'}, std::pair{"DATEN", 'H'}}) {
    std::filesystem::create_directory(dir / dirName);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded. Binary mode keeps the bytes unchanged.
    std::ofstream(dir / dirName / "P.VR3", std::ios::binary) << sampleFile(type);
  }
  CalendarList list;
  for (const auto& [dirName, type] : {std::pair{"Daten", 'G'}, std::pair{"DATEN", 'H'}}) {
    const FilePath given = FilePath::fromNative((dir / dirName / "P").string());
    const FilePath prepared = prepareDefinitionFileName(ctx, given);
    EXPECT_EQ(prepared.native(), (dir / dirName / "P.VR3").string());
    // The list already holds the first calendar on the second pass. A comparison that ignored
    // letter case would reject this file as loaded.
    auto d = loadDefinition(ctx, clock, prepared, &list);
    ASSERT_TRUE(d) << dirName;
    EXPECT_EQ(d->typeLetter(), type) << dirName;
    list.addCalendar(std::move(d));  // both load: the first does not count as the second
  }
  EXPECT_TRUE(ui.shown().empty());
}

// A name in lower case gets ".vr3", one with a capital ".VR3". An extension that is already there
// stays, even if it is a different one.
TEST_F(DefinitionFileTest, PreparingANameAddsTheExtensionInItsLetterCase) {
  EXPECT_EQ(prepareDefinitionFileName(ctx, "/k/privat"_path), "/k/privat.vr3"_path);
  EXPECT_EQ(prepareDefinitionFileName(ctx, "/k/Privat"_path), "/k/Privat.VR3"_path);
  EXPECT_EQ(prepareDefinitionFileName(ctx, "/k/privat.vr2"_path), "/k/privat.vr2"_path);
}

}  // namespace
}  // namespace q4
