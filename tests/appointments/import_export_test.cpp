// Import and export: format detection, the ASCII and dBase formats (byte layouts, round trips,
// damaged input with its messages), the predecessor format with its resubmission codes,
// another appointment file with password and notes, and the command flows.
#include <gtest/gtest.h>

#include "appointments/ascii_format.h"
#include "appointments/dbase_format.h"
#include "appointments/predecessor_format.h"
#include "import_export_fixture.h"
#include "platform/bytes.h"

namespace q4 {
namespace {

using namespace path_literals;

using testing::entryAt;
using testing::ExchangeTest;
using testing::kMarch15;

// Builds one record of kPredecessorRecordSize bytes: the first byte holds the text length, the
// text starts at offset 1, and the rest stays zero. "WARNZELM V 3.4" thus gives a first byte of
// 14. The text must fit behind the length byte, because replace() would otherwise lengthen the
// string and shift the records after it.
std::string predecessorRecord(const std::string& chars) {
  std::string r(kPredecessorRecordSize, '\0');
  r[0] = static_cast<char>(chars.size());
  r.replace(1, chars.size(), chars);
  return r;
}

// A date record has the text length 9: a zero byte, then the date as yyyymmdd, so 15 March 2024
// becomes the zero byte followed by 20240315. The zero byte sets it apart from a record holding an
// appointment.
std::string predecessorDate(int y, int m, int d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%04d%02d%02d", '\0', y, m, d);
  // The explicit length 9 is needed because the buffer starts with a zero byte. Built from the
  // bare pointer, the string would be empty.
  return predecessorRecord(std::string(buf, 9));
}

// Puts one small file per case into place and asks the detection about each. Near misses stand
// beside the good files: an older signature, version 3.3 next to 3.4, month 13 in a dBase header,
// and a date of seven digits in a text line.
TEST_F(ExchangeTest, DetectsFormatsInOrder) {
  FileContext ctx = rig->store.files();
  // A header of zeros with nothing but the signature in it is enough to be recognised, so the
  // detection does not depend on the other header fields.
  std::string header(312, '\0');
  header.replace(kSignatureOffset, kSignatureWidth, std::string(signatureFormat200()));
  fs.putFile("/d/a.tq4", header);
  std::string old(312, '\0');
  old.replace(kSignatureOffset, kSignatureWidth, std::string(signatureFormat100()));
  fs.putFile("/d/old.tq4", old);
  fs.putFile("/d/v34.dat", predecessorRecord("WARNZELM V 3.4"));
  fs.putFile("/d/v40.dat", predecessorRecord("WARNZELM V 4.0"));
  fs.putFile("/d/v33.dat", predecessorRecord("WARNZELM V 3.3"));
  fs.putFile("/d/t.dbf", dbaseHeader(0, kMarch15));
  std::string badDate = dbaseHeader(0, kMarch15);
  badDate[2] = 13;  // month 13
  fs.putFile("/d/bad.dbf", badDate);
  fs.putFile("/d/t.txt", "20240315,\"09:05\",\"x\"\r\n");
  fs.putFile("/d/u.txt", "2024031,\"09:05\",\"x\"\r\n");
  // The literal is split after the byte order mark because a hex escape takes in as many hex
  // digits as follow, and the B and E of BEGIN are hex digits.
  fs.putFile("/d/k.ics", "\xEF\xBB\xBF" "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
  fs.putFile("/d/empty", "");
  struct Case {
    const char* name;
    ImportFormat format;
  } cases[] = {{"/d/a.tq4", ImportFormat::appointmentFile}, {"/d/old.tq4", ImportFormat::unknown},
               {"/d/v34.dat", ImportFormat::predecessor},   {"/d/v40.dat", ImportFormat::predecessor},
               {"/d/v33.dat", ImportFormat::unknown},       {"/d/t.dbf", ImportFormat::dbase},
               {"/d/bad.dbf", ImportFormat::unknown},       {"/d/t.txt", ImportFormat::ascii},
               {"/d/u.txt", ImportFormat::unknown},         {"/d/k.ics", ImportFormat::icalendar},
               {"/d/empty", ImportFormat::unknown}};
  for (const Case& c : cases)
    EXPECT_EQ(detectImportFormat(ctx, FilePath::fromNative(c.name), nullptr), c.format) << c.name;
  // An empty file is merely unknown, but one that cannot be opened puts a question to the person
  // first. Cancelling it gives unreadable, and the exhausted() check below proves that the
  // question was really asked.
  ui.answer(MessageAnswer::cancel);  // "Datei nicht gefunden" - give up
  EXPECT_EQ(detectImportFormat(ctx, "/d/missing.txt"_path, nullptr), ImportFormat::unreadable);
  EXPECT_TRUE(ui.exhausted());
}

// The path is spelled in another case than the one the fixture opened, so the test also pins that
// the own file is recognised regardless of case. Two answers are queued because both refusals show
// a message.
TEST_F(ExchangeTest, RefusesOwnFileAndUnknownFormat) {
  ui.answer(MessageAnswer::ok).answer(MessageAnswer::ok);
  ImportResult r = importFromFile(*window, "/D/Ziel.TQ4"_path);
  EXPECT_FALSE(r.ran);
  EXPECT_EQ(ui.lastMessage()->text, kTextOwnFileImport);
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::exclamation);
  fs.putFile("/d/x.bin", "nothing we know");
  EXPECT_FALSE(importFromFile(*window, "/d/x.bin"_path).ran);
  EXPECT_EQ(ui.lastMessage()->text, kTextUnknownFormat);
}

TEST_F(ExchangeTest, AsciiLinesOfTimedAndUntimedAppointments) {
  AppointmentRecord timed = entryAt(kMarch15, 9, 5, "Zahnarzt").record;
  // Hour and minute 255 mean an appointment without a time. It is written as an empty time field,
  // and its key sorts behind the timed appointments of the same day.
  AppointmentRecord untimed = entryAt(kMarch15, 255, 255, "Geburtstag").record;
  EXPECT_EQ(asciiLine(timed), "20240315,\"09:05\",\"Zahnarzt\"");
  EXPECT_EQ(asciiLine(untimed), "20240315,\"\",\"Geburtstag\"");
  // The first line ends with CR LF and the second with LF alone, followed by the end-of-file byte
  // 0x1A. Both endings must be accepted, and the 0x1A must not count as a third, damaged line.
  fs.putFile("/d/in.txt", asciiLine(timed) + "\r\n" + asciiLine(untimed) + "\n\x1A");
  ImportResult r = importFromFile(*window, "/d/in.txt"_path);
  ASSERT_TRUE(r.ran);
  EXPECT_EQ(r.stats.read, 2);
  auto got = records();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].key, (AppointmentKey{kMarch15, 9, 5, 6}));
  EXPECT_EQ(got[0].text, "Zahnarzt");
  EXPECT_EQ(got[1].key, (AppointmentKey{kMarch15, 255, 255, 6}));
  EXPECT_EQ(got[1].text, "Geburtstag");
  EXPECT_EQ(importCountMessage(r.stats), "2 Termine eingelesen!");
}

// The texts are chosen for what could get lost on the way: quotation marks inside a quoted field,
// umlauts that change their code between the two character sets, and an empty text. The
// appointment 400 days back is added last but comes first in key order.
TEST_F(ExchangeTest, AsciiRoundTripKeepsAppointments) {
  add({entryAt(kMarch15, 9, 5, "M\xFCller \"Zahnarzt\""), entryAt(kMarch15 + 1, 255, 255, "Ganzt\xE4gig"),
       entryAt(kMarch15 - 400, 23, 59, "")});
  ExportResult e = exportToFile(*window, "/d/aus.txt"_path, ExportFormat::ascii);
  EXPECT_TRUE(e.ran);
  EXPECT_EQ(e.count, 3);
  // The file holds the OEM set: "ü" is 0x81.
  EXPECT_NE(fs.fileContent("/d/aus.txt")->find("M\x81ller"), std::string::npos);
  auto other = otherFile("/d/zurueck.tq4");
  ImportResult r = importFromFile(*other.window, "/d/aus.txt"_path);
  EXPECT_EQ(r.stats.read, 3);
  // Both files are read in key order, so the comparison by position holds whatever order the
  // export wrote the lines in.
  auto back = recordsOf(*other.file);
  auto orig = records();
  ASSERT_EQ(back.size(), orig.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].key, orig[i].key);
    EXPECT_EQ(back[i].text, orig[i].text);
  }
  // The fixture's destructor releases nothing but the target, so a test that opens a second file
  // has to release it itself.
  releaseAppointmentFile(other.file);
}

TEST_F(ExchangeTest, DamagedAsciiLineStopsWithMessageKeepingEarlierLines) {
  // The hour in the second line has one digit instead of two, which makes the line invalid. The
  // third line is well formed, yet it must not be imported, because reading ends at the first
  // damaged line.
  fs.putFile("/d/in.txt", "20240315,\"09:05\",\"eins\"\r\n20240316,\"9:05\",\"zwei\"\r\n20240317,\"\",\"drei\"\r\n");
  ui.answer(MessageAnswer::ok);
  ImportResult r = importFromFile(*window, "/d/in.txt"_path);
  // A damaged line still counts as a run: ran stays true and the count covers the lines before it.
  // A refused file or a read error given up leaves ran false instead.
  EXPECT_TRUE(r.ran);
  EXPECT_EQ(r.stats.read, 1);
  EXPECT_EQ(ui.lastMessage()->text, kTextAsciiError);
  ASSERT_EQ(records().size(), 1u);
  // The three lines fail for different reasons: no closing quotation mark, an hour above 23, and
  // no comma between the empty time and the text.
  for (const char* bad : {"20240315,\"\",\"kein Ende", "20240315,\"25:00\",\"x\"", "20240315,\"\"\"x\""})
    EXPECT_FALSE(parseAsciiLine(bad)) << bad;
  // Whatever follows the closing quotation mark of the text is ignored, so this line is still
  // valid.
  auto ok = parseAsciiLine("20240315,\"\",\"x\" Rest");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->text, "x");
}

TEST_F(ExchangeTest, AsciiExportOfEmptyFileRefused) {
  ui.answer(MessageAnswer::ok);
  EXPECT_FALSE(exportToFile(*window, "/d/aus.txt"_path, ExportFormat::ascii).ran);
  EXPECT_EQ(ui.lastMessage()->text, kTextFileEmpty);
  // The refusal must come before the output file is created; otherwise an empty file would be left
  // behind.
  EXPECT_FALSE(fs.fileContent("/d/aus.txt"));
}

TEST_F(ExchangeTest, DbaseExportByteByByte) {
  add({entryAt(kMarch15, 9, 5, "B\xFCro"), entryAt(kMarch15 + 1, 255, 255, "frei")});
  ExportResult e = exportToFile(*window, "/d/aus.dbf"_path, ExportFormat::dbase);
  EXPECT_EQ(e.count, 2);
  std::string f = *fs.fileContent("/d/aus.dbf");
  // The header takes 32 bytes, plus 32 for each of three fields, plus a terminator: 129. A record
  // takes 1 byte for the deletion flag plus 8 + 5 + 254 for the fields: 268. One end-of-file byte
  // closes the file, so two records give 666 bytes.
  ASSERT_EQ(f.size(), 129u + 2 * 268 + 1);
  const auto* b = reinterpret_cast<const std::uint8_t*>(f.data());
  EXPECT_EQ(b[0], 0x03);
  EXPECT_EQ(b[1], 124);  // 2024 - 1900, today
  EXPECT_EQ(b[2], 3);
  EXPECT_EQ(b[3], 15);
  EXPECT_EQ(getU32(b + 4), 2u);
  EXPECT_EQ(getU16(b + 8), 129);
  EXPECT_EQ(getU16(b + 10), 268);
  for (int i = 12; i < 32; ++i) EXPECT_EQ(b[i], 0) << i;
  struct Field {
    const char* name;
    char type;
    int length;
    int last;
  } fields[] = {{"DATUM", 'D', 8, 0}, {"ZEIT", 'C', 5, 0x0D}, {"TERMIN", 'C', 254, 0x0D}};
  // The descriptors start at offsets 32, 64 and 96. Name, type and length are compared at their
  // places, and the other bytes up to offset 30 must be zero, so stray memory contents in the
  // header would be noticed.
  for (int k = 0; k < 3; ++k) {
    const std::uint8_t* d = b + 32 + 32 * k;
    std::string expected(fields[k].name);
    expected.resize(11, '\0');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d), 11), expected);
    EXPECT_EQ(d[11], fields[k].type);
    EXPECT_EQ(d[16], fields[k].length);
    for (int i = 12; i < 31; ++i)
      if (i != 16) {
        EXPECT_EQ(d[i], 0) << k << ":" << i;
      }
    // The last byte of a descriptor is part of the expected layout: 0x0D for ZEIT and TERMIN, zero
    // for DATUM. The terminator at offset 128 comes in addition to the one that ends the TERMIN
    // descriptor at 127.
    EXPECT_EQ(d[31], fields[k].last);
  }
  EXPECT_EQ(b[128], 0x0D);
  std::string r1 = f.substr(129, 268), r2 = f.substr(129 + 268, 268);
  // The leading blank is the flag of a record that is not deleted; date and time follow without
  // separators, 14 characters in all. The text then has 4 characters and is padded with 250 blanks
  // to its width of 254.
  EXPECT_EQ(r1.substr(0, 14), " 2024031509:05");
  EXPECT_EQ(r1.substr(14, 4), "B\x81ro");
  EXPECT_EQ(r1.substr(18), std::string(250, ' '));
  // An untimed appointment leaves the five characters of ZEIT blank.
  EXPECT_EQ(r2.substr(0, 14), " 20240316     ");
  EXPECT_EQ(f.back(), '\x1A');
}

TEST_F(ExchangeTest, DbaseRoundTripKeepsAppointments) {
  // Midnight has to come back as 0:00 and not as an appointment without a time. The text of 254
  // characters fills the TERMIN field exactly, so no padding blank marks its end.
  add({entryAt(kMarch15, 0, 0, "Mitternacht"), entryAt(kMarch15, 255, 255, std::string(254, 'x')),
       entryAt(kMarch15 + 30, 17, 45, "\xC4rger \xFC" "ber \xDF")});
  exportToFile(*window, "/d/aus.dbf"_path, ExportFormat::dbase);
  auto other = otherFile("/d/zurueck.tq4");
  ImportResult r = importFromFile(*other.window, "/d/aus.dbf"_path);
  EXPECT_EQ(r.stats.read, 3);
  auto back = recordsOf(*other.file);
  auto orig = records();
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].key, orig[i].key);
    EXPECT_EQ(back[i].text, orig[i].text);
  }
  releaseAppointmentFile(other.file);
}

// A table as another program writes it: extra fields before ours, another order.
std::string foreignTable(bool withTermin, const std::vector<std::string>& rows) {
  struct F {
    std::string name;
    char type;
    int len;
  };
  std::vector<F> fs = {{"NR", 'N', 4}, {"ZEIT", 'C', 5}, {"DATUM", 'D', 8}};
  if (withTermin) fs.push_back({"TERMIN", 'C', 20});
  // Starts at 1 for the deletion flag. With TERMIN the record length is 1 + 4 + 5 + 8 + 20 = 38,
  // without it 18. Rows are appended unchecked, so callers must pass strings of exactly this
  // width.
  int recLen = 1;
  for (auto& f : fs) recLen += f.len;
  std::string h(32 + 32 * fs.size() + 1, '\0');
  // This pointer looks into the header string and is valid only while the string keeps its size.
  // The header must therefore be complete before the rows are appended, since appending may move
  // the buffer.
  auto* b = reinterpret_cast<std::uint8_t*>(h.data());
  // Differs from the 0x03 that the export writes; the import has to accept both.
  b[0] = 0x83;
  b[1] = 99;
  b[2] = 12;
  b[3] = 31;
  putU32(b + 4, static_cast<std::uint32_t>(rows.size()));
  putU16(b + 8, static_cast<std::uint16_t>(h.size()));
  putU16(b + 10, static_cast<std::uint16_t>(recLen));
  for (std::size_t i = 0; i < fs.size(); ++i) {
    h.replace(32 + 32 * i, fs[i].name.size(), fs[i].name);
    b[32 + 32 * i + 11] = static_cast<std::uint8_t>(fs[i].type);
    b[32 + 32 * i + 16] = static_cast<std::uint8_t>(fs[i].len);
  }
  h.back() = 0x0D;
  for (const auto& r : rows) h += r;
  return h + "\x1A";
}

TEST_F(ExchangeTest, DbaseTableOfAnotherProgram) {
  // Rows: flag, NR(4), ZEIT(5), DATUM(8), TERMIN(20).
  fs.putFile("/d/f.dbf", foreignTable(true, {" 0001 9:5 20240315Termin eins         ",
                                              "*000210:0020240316gel\x94scht            ",
                                              " 000310 3020240317                    ",
                                              " 0004 8:  20240318nicht lesbar        ",
                                              " 0005     2024023Xkein Datum          "}));
  ImportResult r = importFromFile(*window, "/d/f.dbf"_path);
  // The five rows give three appointments: the row flagged with an asterisk is passed over without
  // being counted, and the one dated 2024023X goes into invalidDates. The time " 9:5 " is read as
  // 9:05, while " 8:  " has no minutes and yields an untimed appointment.
  EXPECT_EQ(r.stats.read, 3);
  EXPECT_EQ(r.stats.invalidDates, 1);
  auto got = records();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].key, (AppointmentKey{kMarch15, 9, 5, 6}));
  EXPECT_EQ(got[0].text, "Termin eins");
  // A blank third character of ZEIT: no time.
  EXPECT_EQ(got[1].key, (AppointmentKey{kMarch15 + 2, 255, 255, 6}));
  EXPECT_EQ(got[1].text, "");
  EXPECT_EQ(got[2].key, (AppointmentKey{kMarch15 + 3, 255, 255, 6}));
}

TEST_F(ExchangeTest, DbaseHeaderErrorsWithTheirMessages) {
  fs.putFile("/d/nt.dbf", foreignTable(false, {" 0001 9:5 20240315"}));
  ui.answer(MessageAnswer::ok).answer(MessageAnswer::ok).answer(MessageAnswer::ok);
  EXPECT_FALSE(importFromFile(*window, "/d/nt.dbf"_path).ran);
  EXPECT_EQ(ui.lastMessage()->text, "Feld \"TERMIN\" nicht gefunden!");
  EXPECT_TRUE(records().empty());

  std::string broken = foreignTable(true, {});
  // With four fields the header is 32 + 4 * 32 + 1 = 161 bytes long, so offset 160 is its last
  // byte.
  broken[32 + 4 * 32] = 'x';  // the terminator at header length - 1
  fs.putFile("/d/br.dbf", broken);
  EXPECT_FALSE(importFromFile(*window, "/d/br.dbf"_path).ran);
  EXPECT_EQ(ui.lastMessage()->text, kTextDbaseStructure);

  // A first byte of another version is not a table at all (detection already says so).
  std::string other = dbaseHeader(0, kMarch15);
  other[0] = 0x30;
  fs.putFile("/d/v.dbf", other);
  // The reader is called directly here, because importFromFile would already turn the file away at
  // detection and its own check of the first byte would not be reached.
  ImportRun run(*window);
  EXPECT_FALSE(importDbaseTable(run, "/D/V.DBF"_path));
  EXPECT_EQ(ui.lastMessage()->text, kTextNoDbaseFile);
}


// The default count of -1 stands for a repetition without limit, which is what a blank at position
// 70 produces in the table below.
StoredRule rule(int kind, int a, int b, int c, int holiday = 0, int count = -1) {
  return storedRule(kind, a, b, c, holiday, count);
}

TEST(PredecessorCodes, EveryCodeOfTheTable) {
  // 15 March 2024 is a Friday: weekday 4.
  const char ff = '\xFF';
  // Codes without a day of their own take it from the date passed in: "M2" becomes day 15, "W2"
  // weekday 4. Behind "M1 L", half the digit gives the position from the end and an odd digit
  // gives kind 4 instead of 3, so L5 becomes kind 4 with -2. N, V and X differ just in the holiday
  // argument: 1, -1 and 0. An unknown or blank code yields 17 zero bytes, with no count either.
  struct Case {
    std::string code;
    std::array<std::uint8_t, 17> expected;
  } cases[] = {
      {"A12 34 ", rule(4, 12, 34, 0)},
      {"B      ", rule(9, 15, 4, 0)},
      {"J      ", rule(7, 15, 3, 1)},
      {"M2     ", rule(3, 2, 15, 0)},
      {std::string("M3 ") + ff + "   ", rule(3, 3, 15, 0)},
      {"M1 E4  ", rule(4, 1, 4, 0)},
      {"M1 L3  ", rule(4, 1, -1, 0)},
      {"M1 L2  ", rule(3, 1, -1, 0)},
      {"M1 L5  ", rule(4, 1, -2, 0)},
      {"M1 L4  ", rule(3, 1, -2, 0)},
      {"M1 L7  ", rule(4, 1, -3, 0)},
      {"M1 L6  ", rule(3, 1, -3, 0)},
      {"N 12 05", rule(3, 12, 5, 0, 1)},
      {"V 01 31", rule(3, 1, 31, 0, -1)},
      {"X 06 15", rule(3, 6, 15, 0, 0)},
      {"T3     ", rule(1, 3, 0, 0)},
      {"T2 W   ", rule(2, 2, 0, 0)},
      {"W M1 2 ", rule(6, 1, 2, 4)},
      {"W M2 L ", rule(6, 2, -1, 4)},
      {"W M1 V ", rule(6, 1, -2, 4)},
      {"W M1 W ", rule(6, 1, -3, 4)},
      {"W2     ", rule(8, 2, 4, 0)},
      {"Q      ", std::array<std::uint8_t, 17>{}},
      {"       ", std::array<std::uint8_t, 17>{}},
  };
  for (const Case& c : cases) EXPECT_EQ(predecessorRule(c.code, ' ', kMarch15), c.expected) << c.code;
  // Position 70: blank, 255 or "U" unlimited, otherwise the byte's value.
  for (char u : {' ', ff, 'U'}) EXPECT_EQ(getI16(&predecessorRule("T1", u, kMarch15)[1]), -1);
  // The count sits as a 16-bit value at offset 1 of the rule. Taking the address inside a
  // temporary is fine here because the temporary lives until the end of the full expression.
  EXPECT_EQ(getI16(&predecessorRule("T1", '\x05', kMarch15)[1]), 5);
}

TEST_F(ExchangeTest, PredecessorFileBecomesAppointments) {
  std::string text55(55, 'a');
  // Positions count from 1 and equal the offset in the record, as the length byte sits at 0. Time
  // and text fill 1 to 60, the advance notice is at 61, the code at 62 to 68, and the count at 70.
  std::string rec1 = "14:30" + text55 + "3" + "W1     " + " " + "U";  // 61: 3 days, W1, 70: unlimited
  std::string rec2 = std::string("Ohne Zeit") + std::string(51, ' ') + "B" + "T1     " + " " + "\x02";
  // A date record applies to the appointments behind it until the next date record, so the last
  // two appointments both belong to 16 March. The final one ends long before position 61 and must
  // be read without notice or code.
  fs.putFile("/d/alt.dat", predecessorRecord("WARNZELM V 3.5") + predecessorDate(2024, 3, 15) +
                               predecessorRecord(rec1) + predecessorDate(2024, 3, 16) + predecessorRecord(rec2) +
                               predecessorRecord("M\x81" "hle"));
  ImportResult r = importFromFile(*window, "/d/alt.dat"_path);
  EXPECT_EQ(r.stats.read, 3);
  auto got = records();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].key, (AppointmentKey{kMarch15, 14, 30, 6}));
  EXPECT_EQ(got[0].text, text55);
  EXPECT_EQ(got[0].advanceNotice, 3);
  EXPECT_EQ(got[0].advanceInWorkingDays, 0);
  EXPECT_EQ(got[0].recurrence, rule(8, 1, 4, 0));
  EXPECT_EQ(got[1].key, (AppointmentKey{kMarch15 + 1, 255, 255, 6}));  // untimed after timed
  // The 51 blanks behind "Ohne Zeit" are kept, so the text has the full 60 characters; nothing is
  // taken off for a time, as there is none.
  EXPECT_EQ(got[1].text.size(), 60u);
  EXPECT_EQ(got[1].advanceNotice, 2);  // "B": two working days
  EXPECT_EQ(got[1].advanceInWorkingDays, 1);
  EXPECT_EQ(got[1].recurrence, rule(1, 1, 0, 0, 0, 2));
  EXPECT_EQ(got[2].text, "M\xFChle");
  EXPECT_EQ(got[2].priority, 0);
  EXPECT_EQ(got[2].moveAllowed, 0);
}

TEST_F(ExchangeTest, AppointmentFileWithPasswordAndNotes) {
  // The source: three appointments, one deleted, notes 3 and 9 (9 missing on disk).
  ListEntry a = entryAt(kMarch15, 8, 0, "mit Notiz");
  a.record.noteNumber = 3;
  a.record.priority = 7;
  ListEntry b = entryAt(kMarch15, 9, 0, "Notiz fehlt");
  b.record.noteNumber = 9;
  testing::writeFile(fs, "/d/quelle.tq4", {a, b, testing::deletedEntry(entryAt(kMarch15, 10, 0, "weg"))});
  {
    // The password is set through a second store with a user interface of its own, so the answers
    // queued in ui are used by the import alone. The block releases the file and ends that store
    // before the import opens the source.
    testing::PolicyUi p;
    p.inputText = "geheim";
    testing::StoreRig other(fs, p);
    AppointmentFile* f = openAppointmentFile(other.store, FilePath::fromNative("/d/quelle.tq4"), false);
    ASSERT_TRUE(changePassword(*f));
    releaseAppointmentFile(f);
  }
  fs.makeDirectory("/d/QUELLE");
  fs.putFile("/d/QUELLE/00000003.NTZ", "Notiztext\r\nZeile 2");
  fs.makeDirectory("/d/ZIEL");
  // Occupies number 1 in the target's note directory, so the imported note 3 has to move to number
  // 2 instead of overwriting this one.
  fs.putFile("/d/ZIEL/00000001.NTZ", "schon da");

  auto password = [](const std::string& pw) {
    // The password is captured by value because the handler runs later, when the string passed in
    // may be gone. The cast to a reference throws if another dialog appears, which fails the test.
    return [pw](DialogData& d) {
      dynamic_cast<PasswordDialog&>(d).password = pw;
      return kDialogOk;
    };
  };
  ui.answerDialog(password("falsch")).answer(MessageAnswer::ok);
  ui.answerDialog(password("geheim"));
  ImportResult r = importFromFile(*window, "/d/quelle.tq4"_path);
  EXPECT_TRUE(ui.exhausted());
  // The deleted record of the source is neither imported nor counted.
  EXPECT_EQ(r.stats.read, 2);
  auto got = records();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, "mit Notiz");
  EXPECT_EQ(got[0].priority, 7);
  EXPECT_EQ(got[0].noteNumber, 2);  // the first free number of the window's file
  EXPECT_EQ(*fs.fileContent("/d/ZIEL/00000002.NTZ"), "Notiztext\r\nZeile 2");
  EXPECT_EQ(got[1].noteNumber, 0);  // its note is not there: no number that names another note

  // Three wrong entries end the import before anything is read.
  for (int i = 0; i < 3; ++i) ui.answerDialog(password("nein")).answer(MessageAnswer::ok);
  // A fourth message follows the three about the wrong passwords, so it needs an answer of its
  // own.
  ui.answer(MessageAnswer::ok);  // "Pech gehabt!"
  EXPECT_FALSE(importFromFile(*window, "/d/quelle.tq4"_path).ran);
  EXPECT_EQ(ui.lastMessage()->text, kTextNoLuck);
}

TEST_F(ExchangeTest, SkipGoesOnAndCancelStops) {
  add({entryAt(kMarch15, 10, 0, "vorhanden")});
  fs.putFile("/d/in.txt",
             "20240315,\"09:00\",\"eins\"\r\n20240315,\"10:00\",\"zwei\"\r\n20240315,\"11:00\",\"drei\"\r\n");
  ui.answerDialog([](DialogData&) { return kDialogOk; });  // "Terminkollision!": skip this one
  ImportResult r = importFromFile(*window, "/d/in.txt"_path);
  EXPECT_EQ(r.stats.read, 3);  // the skipped one is counted
  EXPECT_EQ(r.stats.skipped, 1);
  EXPECT_FALSE(r.stats.stopped);
  // One appointment was there before, and the lines at 9:00 and 11:00 were added; the colliding
  // one at 10:00 was not.
  EXPECT_EQ(records().size(), 3u);

  auto other = otherFile("/d/zwei.tq4");
  ListEntry e = entryAt(kMarch15, 10, 0, "vorhanden");
  e.file = other.file;
  ASSERT_TRUE(saveEntry(e, *other.file));
  ui.answerDialog([](DialogData&) { return kDialogCancel; });  // "&Abbruch"
  r = importFromFile(*other.window, "/d/in.txt"_path);
  // Unlike a skipped appointment, the one at which the person cancels is not counted. What was
  // imported before it stays, so the file holds "eins" beside the existing appointment, and the
  // 11:00 line is not imported.
  EXPECT_EQ(r.stats.read, 1);
  EXPECT_TRUE(r.stats.stopped);
  EXPECT_EQ(recordsOf(*other.file).size(), 2u);
  releaseAppointmentFile(other.file);
}

TEST_F(ExchangeTest, ExportAsAppointmentFileCopiesPairAndNotes) {
  ListEntry a = entryAt(kMarch15, 8, 0, "a");
  a.record.noteNumber = 4;
  add({a, entryAt(kMarch15, 9, 0, "b")});
  fs.makeDirectory("/d/ZIEL");
  fs.putFile("/d/ZIEL/00000004.NTZ", "vier");
  // No appointment refers to this note and it is empty, yet it must be copied too: the export
  // takes over the directory's notes, not just those in use.
  fs.putFile("/d/ZIEL/00000005.NTZ", "");
  // Any dialog other than the hint about notes gets -1 instead of OK, so an unexpected one is not
  // silently confirmed.
  ui.answerDialog([](DialogData& d) { return d.dialogId() == NotesHintDialog::kId ? kDialogOk : -1; });
  ExportResult e = exportToFile(*window, "/d/kopie"_path, ExportFormat::appointmentFile);
  EXPECT_TRUE(e.ran);
  EXPECT_EQ(e.count, 2);
  EXPECT_EQ(*fs.fileContent("/D/KOPIE/00000004.NTZ"), "vier");
  EXPECT_EQ(*fs.fileContent("/D/KOPIE/00000005.NTZ"), "");
  // The two start values differ, so the comparison below cannot succeed merely because neither
  // time was filled in.
  FileTime dt = 0, it = 1;
  fs.modificationTime("/d/kopie.tq4", dt);
  fs.modificationTime("/d/kopie.tdx", it);
  EXPECT_EQ(dt, it);
  auto copy = otherFile("/d/kopie.tq4");
  ASSERT_NE(copy.file, nullptr);
  EXPECT_EQ(recordsOf(*copy.file).size(), 2u);
  releaseAppointmentFile(copy.file);
}

TEST_F(ExchangeTest, ExportCommandAsksAndChoosesFormat) {
  add({entryAt(kMarch15, 8, 0, "a")});
  fs.putFile("/d/alt.dat", "x");
  ui.answerFile("/d/alt.dat").answer(MessageAnswer::no);
  exportAppointments(*window);
  EXPECT_EQ(ui.lastMessage()->text, "Datei /d/alt.dat \xFC" "berschreiben?");
  EXPECT_EQ(*fs.fileContent("/d/alt.dat"), "x");

  // The window's own file is open: nothing happens, without a message.
  ui.clear();
  // The messages were cleared before this step, so the empty list below speaks for this export
  // alone.
  ui.answerFile("/d/ziel.tq4");
  exportAppointments(*window);
  EXPECT_TRUE(ui.messages().empty());

  ui.clear();
  ui.answerFile("/d/alt.dat").answer(MessageAnswer::yes).answerDialogAs<ExportFormatDialog>([](ExportFormatDialog& d) {
    // The dialog opens with the appointment file format preselected. Later tests rely on this when
    // they confirm it without setting a choice.
    EXPECT_EQ(d.choice, ExportFormatDialog::appointmentFile);
    d.choice = ExportFormatDialog::ascii;
    return kDialogOk;
  });
  ui.answer(MessageAnswer::ok);
  exportAppointments(*window);
  EXPECT_EQ(*fs.fileContent("/d/alt.dat"), "20240315,\"08:00\",\"a\"\r\n");
  EXPECT_EQ(ui.lastMessage()->text, "1 Termine exportiert!");
  EXPECT_EQ(ui.lastMessage()->caption, "Information");
  EXPECT_EQ(ui.lastMessage()->icon, MessageIcon::information);
}

// A name without extension becomes name.TQ4 when exported as an appointment file: that file
// is protected like a named one, open ones never written over, others only after Yes; and no
// export writes over the index of an open file.
TEST_F(ExchangeTest, ExportWithoutExtensionGuardsTheAppointmentFileItWrites) {
  add({entryAt(kMarch15, 8, 0, "a")});
  auto open = otherFile("/d/offen.tq4");
  ASSERT_NE(open.file, nullptr);
  const auto chooseAppointmentFile = [](ExportFormatDialog&) { return kDialogOk; };
  // The chosen name itself does not exist; it becomes /d/offen.tq4 only through the format. The
  // check for open files therefore has to be made on the completed name, and it refuses without a
  // message.
  ui.answerFile("/d/offen").answerDialogAs<ExportFormatDialog>(chooseAppointmentFile);
  exportAppointments(*window);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(recordsOf(*open.file).empty());

  fs.putFile("/d/alt.tq4", "x");
  ui.answerFile("/d/alt").answerDialogAs<ExportFormatDialog>(chooseAppointmentFile).answer(MessageAnswer::no);
  exportAppointments(*window);
  EXPECT_EQ(ui.lastMessage()->text, "Datei /d/alt.tq4 \xFC" "berschreiben?");
  EXPECT_EQ(*fs.fileContent("/d/alt.tq4"), "x");

  // Another extension keeps the data name, but the index beside it is the open file's.
  closeFiles(*open.file);
  const std::optional<std::string> openIndex = fs.fileContent("/d/offen.tdx");
  ASSERT_TRUE(openIndex);
  ui.answerFile("/d/offen.abc").answerDialogAs<ExportFormatDialog>(chooseAppointmentFile);
  exportAppointments(*window);
  // The refusal has to cover the pair: if the index may not be written, the data file must not be
  // created either.
  EXPECT_FALSE(fs.exists("/d/offen.abc"));
  EXPECT_EQ(fs.fileContent("/d/offen.tdx"), openIndex);
  EXPECT_TRUE(recordsOf(*open.file).empty());
  EXPECT_TRUE(ui.exhausted());
  releaseAppointmentFile(open.file);
}

TEST_F(ExchangeTest, ImportCommandShowsCount) {
  fs.putFile("/d/in.txt", "20240315,\"\",\"x\"\r\n");
  ui.answerFile("/d/in.txt").answer(MessageAnswer::ok);
  importAppointments(*window);
  EXPECT_EQ(ui.lastMessage()->text, "1 Termine eingelesen!");
  ui.answerFile(std::nullopt);
  importAppointments(*window);  // cancelled: nothing more
  // The list was not cleared in between, so the single message is the count from the first import.
  EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(ExchangeTest, ReadErrorGivenUpEndsImport) {
  fs.putFile("/d/in.txt", "20240315,\"\",\"x\"\r\n");
  // The fault strikes the second read, so the import has already read from the file successfully
  // when it fails. Cancelling the report ends the import with ran false.
  fs.addFault(testing::failAt(2, testing::FsOp::read, 162, true));
  ui.answer(MessageAnswer::cancel);
  EXPECT_FALSE(importFromFile(*window, "/d/in.txt"_path).ran);
  EXPECT_TRUE(ui.exhausted());
}

}  // namespace
}  // namespace q4
