// Writes a few well-formed seed inputs for every fuzz target into <dir>/<target>/, made with
// the program's own writers so that the fuzzer starts from files the program really produces:
//   q4_fuzz_seeds fuzz/corpus
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>  // the store fixture asserts with it

#include "../tests/appointments/store_fixture.h"
#include "appointments/exchange.h"
#include "appointments/predecessor_format.h"
#include "calendar/calendar_definition_format.h"
#include "fake_file_system.h"
#include "fuzz_support.h"
#include "print/printer_settings.h"
#include "shell/configuration.h"
#include "shell/desktop_file.h"
#include "storage/btree_index.h"
#include "storage/record_file.h"

using namespace q4;
namespace fsys = std::filesystem;

namespace {

// Set once by main from the command line before the seed functions run; writeSeed puts its folders
// below it.
fsys::path root;

// Creates the target's folder when it is missing and replaces a seed of the same name, so a
// repeated run refreshes the corpus. The stream is binary because the seeds hold raw bytes that a
// newline translation would change.
void writeSeed(const std::string& target, const std::string& name, const std::string& bytes) {
  fsys::create_directories(root / target);
  std::ofstream out(root / target / name, std::ios::binary);
  out << bytes;
}

// One storage operation of the fuzz input: op, key size, 6 key bytes, record number.
std::string op(int code, const std::string& key, int number) {
  // Ten zero bytes, the size fuzz_storage takes per operation; key bytes not filled in below stay
  // 0.
  std::string o(10, '\0');
  o[0] = static_cast<char>(code);
  // The whole size is stored although at most 6 bytes follow. The target cuts the key with size %
  // 8, and its step and run operations also use size & 15 as a repeat count: an empty key means
  // one step, a size of 6 means seven.
  o[1] = static_cast<char>(key.size());
  for (std::size_t i = 0; i < key.size() && i < 6; ++i) o[2 + i] = key[i];
  // Low byte first: 300 is stored as 2C 01.
  o[8] = static_cast<char>(number & 0xFF);
  o[9] = static_cast<char>((number >> 8) & 0xFF);
  return o;
}

// Builds a six-byte key 'K', 0, 0, 0, high byte, low byte. With the high byte first, bytewise
// order is the order of the numbers: 300 ends in 01 2C and sorts behind 255, which ends in 00 FF.
std::string key6(int i) {
  std::string k(6, '\0');
  k[0] = 'K';
  k[4] = static_cast<char>(i >> 8);
  k[5] = static_cast<char>(i & 0xFF);
  return k;
}

// Builds a data file and its index with the storage layer for three sizes, then packs both images
// behind the flag byte and adds one fixed chain of operations: two inserts under the same key, a
// removal, searches, steps both ways, a record write and free, and a reopening with a step after
// it.
void storageSeeds() {
  const int sizes[] = {0, 5, 150};
  for (int count : sizes) {
    q4::testing::FakeFileSystem fs;
    auto s = initStorage(fs);
    RecordFile data;
    BTreeIndex index;
    createRecordFile(*s, data, q4::FilePath::fromNative("/F.TQ4"), 312);
    createIndexFile(*s, index, q4::FilePath::fromNative("/F.TDX"), 6, true);
    std::vector<std::uint8_t> record(312, 0);
    for (int i = 0; i < count; ++i) {
      // Byte 10 tells the records apart. The first four bytes must stay 0, since that is what
      // marks a live record.
      record[10] = static_cast<std::uint8_t>(i);
      std::int32_t n = writeNewRecord(*s, data, record.data());
      // 151 is prime, so up to 151 records get different keys, and they arrive out of order: 0, 7,
      // 14 up to 147, then 3 for i = 22.
      std::string k = key6(i * 7 % 151);
      insertKey(*s, index, n, k);
    }
    // Leaves a freed record in the larger data files; the empty one has no record 2 to free.
    if (count > 1) freeRecord(*s, data, 2);
    // The images are taken below, after both files are closed, so the seed shows a pair as a
    // finished session leaves it.
    closeRecordFile(*s, data);
    closeIndexFile(*s, index);
    // Gives 0x0D: duplicates on, key length 6, bit 4 clear so that the target uses the images. The
    // values must agree with those given to createIndexFile above.
    std::string in(1, static_cast<char>(1 | (6 << 1)));
    fuzz::putBlock(in, *fs.fileContent("/F.TQ4"));
    fuzz::putBlock(in, *fs.fileContent("/F.TDX"));
    in += op(0, key6(3), 40) + op(0, key6(3), 41) + op(1, key6(3), 40) + op(2, key6(3), 0) +
          op(3, "K", 0) + op(4, "", 0) + op(5, std::string(15, 'x').substr(0, 6), 0) + op(6, "", 0) +
          op(8, "", 1) + op(9, "", 0) + op(4, "", 0);
    writeSeed("fuzz_storage", "pair_" + std::to_string(count), in);
  }
}

// A fresh pair driven by runs of insertions and removals: two levels with splits and merges.
void freshStorageSeeds() {
  for (int duplicates : {0, 1}) {
    // Bit 4 (0x10) asks the target for a fresh pair. The two empty blocks must still follow,
    // because it reads both before the operations.
    std::string in(1, static_cast<char>(0x10 | (6 << 1) | duplicates));
    fuzz::putBlock(in, "");
    fuzz::putBlock(in, "");
    std::string run(6, 'A');
    for (int i = 0; i < 40; ++i) {
      // Moves to the next group of keys. Operation 10 with a key size of 6 inserts 8 * 7 = 56
      // keys, counting the last byte up from 'A', so the 40 groups do not overlap.
      run[3] = static_cast<char>('A' + i);
      in += op(10, run.substr(0, 6), i);
      // Takes out the group just inserted after i = 6, 13, 20, 27 and 34. The same number i is
      // passed so that the record numbers match too. Of 40 * 56 = 2240 entries, 35 * 56 = 1960
      // remain.
      if (i % 7 == 6) in += op(11, run.substr(0, 6), i) + op(4, std::string(15, 'x').substr(0, 1), 0);
    }
    in += op(9, "", 0) + op(2, "AAAB", 0) + op(3, "AAC", 0) + op(5, "", 0);
    writeSeed("fuzz_storage", "fresh_" + std::to_string(duplicates), in);
  }
}

// Packs a flag byte, one encoded record, the data file and its index. The entries include two on
// the same day out of time order, a deleted one and one with 255 for both hour and minute.
void appointmentSeeds() {
  q4::testing::FakeFileSystem fs;
  q4::testing::writeFile(fs, "/A.TQ4",
                     {q4::testing::makeEntry(2451545, 9, 0, "B\xFCro"), q4::testing::makeEntry(2451545, 8, 0, "a"),
                      q4::testing::deletedEntry(q4::testing::makeEntry(2451546, 10, 0, "weg")),
                      q4::testing::makeEntry(2451546, 255, 255, "ganzt\xE4gig")});
  std::string record(kAppointmentRecordSize, '\0');
  AppointmentRecord r;
  r.key = {2451545, 12, 15, 6};
  r.text = "Mittag";
  RecordBuffer b = encodeRecord(r);
  record.assign(reinterpret_cast<const char*>(b.data()), b.size());
  for (int flags : {1, 0, 3}) {
    std::string in(1, static_cast<char>(flags));
    in += record;
    fuzz::putBlock(in, *fs.fileContent("/A.TQ4"));
    fuzz::putBlock(in, *fs.fileContent("/A.TDX"));
    writeSeed("fuzz_appointment_file", "pair_" + std::to_string(flags), in);
  }
  std::string in(1, '\x00');
  in += record;
  // This image comes without an index; the empty block keeps its place in the layout.
  fuzz::putBlock(in, q4::testing::format100File());
  fuzz::putBlock(in, "");
  writeSeed("fuzz_appointment_file", "format100", in);
}

// Pairs for the target on the real file system: a small one and one of 190 appointments
// around today, whose index has inner pages.
void posixAppointmentSeeds() {
  for (int count : {4, 190}) {
    q4::testing::FakeFileSystem fs;
    std::vector<ListEntry> entries;
    for (int i = 0; i < count; ++i)
      entries.push_back(q4::testing::makeEntry(2451550 - 60 + i % 120, 6 + i % 12, i % 60, "t" + std::to_string(i)));
    // The deleted entry is put into the large pair alone, so the small one consists of live
    // records.
    if (count > 10) entries[5] = q4::testing::deletedEntry(entries[5]);
    q4::testing::writeFile(fs, "/A.TQ4", entries);
    // 0 selects the whole file, 1 sets the unfinished mark in the index, 2 selects a period. The
    // offset byte 0x40 is 64, which makes that period today - 128 + 64 to today + 64; the entries
    // lie from today - 60 to today + 59, so all of them fall inside.
    for (int flags : {0, 1, 2}) {
      std::string in(1, static_cast<char>(flags));
      in += '\x40';
      fuzz::putBlock(in, *fs.fileContent("/A.TQ4"));
      fuzz::putBlock(in, *fs.fileContent("/A.TDX"));
      writeSeed("fuzz_appointment_posix", "pair" + std::to_string(count) + "_" + std::to_string(flags), in);
    }
  }
}

void definitionSeeds() {
  struct Kind {
    char type;
    std::vector<HolidayRule> rules;
  };
  // The trailing arguments default to 0, so a rule names a weekday or a range of years just where
  // it needs one.
  auto rule = [](char kind, int value, int weekday = 0, int first = 0, int last = 0) {
    HolidayRule h;
    h.dayOff = 1;
    h.kind = kind;
    h.value = static_cast<std::int16_t>(value);
    h.weekday = static_cast<std::uint8_t>(weekday);
    h.firstYear = static_cast<std::int16_t>(first);
    h.lastYear = static_cast<std::int16_t>(last);
    return h;
  };
  const Kind kinds[] = {
      {'G', {rule('D', 1), rule('O', -2), rule('O', 49), rule('A', -7), rule('W', 120, 6), rule('S', 0),
             rule('D', 359, 0, 1990, 2030)}},
      {'J', {rule('D', 1), rule('O', 0)}},
      {'H', {rule('H', 1), rule('D', 10)}},
      {'M', {rule('M', 1)}},
      {'F', {rule('F', 1)}},
  };
  for (const Kind& k : kinds) {
    DefinitionImage image;
    image.header = makeDefinitionHeader(k.type, 7, 12);
    // The two loops must add as many names as the header above was made for, 7 and 12.
    for (int i = 0; i < 7; ++i) image.weekdayNames.push_back("Tag" + std::to_string(i));
    for (int i = 0; i < 12; ++i) image.monthNames.push_back("Monat" + std::to_string(i));
    int i = 0;
    for (const HolidayRule& r : k.rules) image.holidays.push_back({r, "Fest" + std::to_string(i++)});
    std::vector<std::uint8_t> bytes = encodeDefinitionFile(image);
    // The target computes 1 + 124 * 16 = 1985 from this byte and evaluates the rules for 1985 to
    // 1987.
    std::string in(1, '\x7c');  // first year 1985
    in.append(bytes.begin(), bytes.end());
    writeSeed("fuzz_definition_vr3", std::string("type_") + k.type, in);
  }

  // The VR2 image is put together by hand: header, name fields, then holiday rules. The counts and
  // widths set here must match the table of names below: two fields of 12, one of 15, two of 30.
  Vr2Header h = makeVr2Header();
  h.typeLetter = 'G';
  h.weekdayCount = 2;
  h.weekdayFieldLength = 12;
  h.monthCount = 1;
  h.monthFieldLength = 15;
  h.holidayCount = 2;
  h.holidayFieldLength = 30;
  h.weekend = {5, 1, 6, 0};
  std::uint8_t header[kVr2HeaderSize];
  encodeVr2Header(h, header);
  std::string out(reinterpret_cast<char*>(header), sizeof header);
  // Fixed name fields with rubbish behind the names, as old files had them.
  const std::pair<const char*, std::size_t> names[] = {
      {"Mo", 12}, {"Di", 12}, {"Jan", 15}, {"Neujahr", 30}, {"Ostern", 30}};
  for (const auto& [text, width] : names) {
    // A field is a length byte, the text and '#' up to width + 1 bytes. "Mo" in a field of 12
    // becomes 2, 'M', 'o' and ten '#', 13 bytes in all.
    std::string f = std::string(1, static_cast<char>(std::strlen(text))) + text;
    out += f + std::string(width + 1 - f.size(), '#');
  }
  // The rules follow in the order of the holiday names: 'D' with 1 belongs to "Neujahr", 'O' with
  // 0 to "Ostern".
  for (char kind : {'D', 'O'}) {
    HolidayRule r;
    r.dayOff = 1;
    r.kind = kind;
    r.value = kind == 'D' ? 1 : 0;
    auto bytes = encodeHolidayRule(r);
    out.append(bytes.begin(), bytes.end());
  }
  writeSeed("fuzz_definition_vr2", "two_holidays", out);
}

// The exports of a small file in every format are the import seeds.
void importSeeds() {
  q4::testing::FakeFileSystem fs;
  ListEntry weekly = q4::testing::makeEntry(2460385, 9, 0, "Woche");
  weekly.record.recurrence[0] = 2;  // a weekly rule
  weekly.record.recurrence[1] = 1;
  q4::testing::writeFile(fs, "/Q.TQ4",
                         {q4::testing::makeEntry(2460385, 8, 0, "B\xFCro"), weekly,
                          q4::testing::makeEntry(2460386, 255, 255, "ganzt\xE4gig")});
  q4::testing::PolicyUi ui;
  q4::testing::StoreRig rig(fs, ui);
  FixedClock clock(2460385, {12, 0, 0});
  AppointmentFile* file = openAppointmentFile(rig.store, FilePath::fromNative("/Q.TQ4"), false);
  ExchangeWindow window{PlacementTarget{*file, nullptr, {}}, clock};
  const std::pair<const char*, ExportFormat> formats[] = {{"/E.TQ4", ExportFormat::appointmentFile},
                                                          {"/E.DBF", ExportFormat::dbase},
                                                          {"/E.TXT", ExportFormat::ascii},
                                                          {"/E.ICS", ExportFormat::icalendar}};
  for (const auto& [name, format] : formats) {
    exportToFile(window, FilePath::fromNative(name), format);
    // The flag byte lets two placement dialogs be confirmed before the rest are cancelled.
    std::string in(1, '\x02');
    fuzz::putBlock(in, fs.fileContent(name).value_or(""));
    // Just the appointment file format has an index; the other formats carry an empty block, since
    // the target reads two blocks in any case.
    fuzz::putBlock(in, format == ExportFormat::appointmentFile ? fs.fileContent("/E.TDX").value_or("") : "");
    // Skipping the two characters "/E" leaves the extension, as in "export.DBF".
    writeSeed("fuzz_import", std::string("export") + (name + 2), in);
  }
  // The window refers to this file, so it is released after the last export.
  releaseAppointmentFile(file);

  // The predecessor program: a signature record, then date records and appointment records.
  auto record = [](const std::string& chars) {
    // A record is a length byte, the characters and zeros up to the fixed size. The text must be
    // shorter than the record, or replace would make the record longer.
    std::string r(kPredecessorRecordSize, '\0');
    r[0] = static_cast<char>(chars.size());
    r.replace(1, chars.size(), chars);
    return r;
  };
  const std::string appointment = "14:30" + std::string(55, 'a') + "3" + "W1     " + " " + "U";
  // The date record starts with a zero byte, so its length of 9 is given explicitly. The literal
  // is split because "\020" would be read as a single octal escape.
  std::string old = record("WARNZELM V 3.5") + record(std::string("\0" "20240315", 9)) + record(appointment) +
                    record("Ohne Zeit");
  std::string in(1, '\x02');
  fuzz::putBlock(in, old);
  fuzz::putBlock(in, "");
  writeSeed("fuzz_import", "predecessor", in);
}

void configurationSeeds() {
  Configuration c;
  // The names match the files fuzz_configuration creates. PRINTER.DEF has no folder here; the
  // target keeps it in /D/, which it passes as the search place.
  c.todayFiles = {FilePath::fromNative("/A.TQ4+"), FilePath::fromNative("/B.TQ4")};
  c.wholeFiles = {FilePath::fromNative("/A.TQ4")};
  c.shownCalendars = {FilePath::fromNative("/K.VR3")};
  c.loadedCalendars = {FilePath::fromNative("/K.VR3")};
  c.printerDefinition = FilePath::fromNative("PRINTER.DEF");
  c.advanceDays = 7;
  c.autoTransfer = true;
  c.askPast = true;
  writeSeed("fuzz_configuration", "full", configurationText(c));
  // Written by hand rather than by configurationText: a bare name without extension, few entries,
  // and text behind the 0x1A byte that ends a DOS text file.
  writeSeed("fuzz_configuration", "short", "[Kommentar]\nTermineHeute=A\nVoranzeige=3\n\x1a" "Rest");
}

}  // namespace

void printerSettingsSeeds() {
  PrinterSettings plain;
  plain.year.year = 2026;
  auto bytes = encodePrinterSettingsFile(plain);
  writeSeed("fuzz_printer_settings", "plain", std::string(bytes.begin(), bytes.end()));
  // Starts from the plain settings, so the two seeds differ just in the fields set below.
  PrinterSettings fonts = plain;
  fonts.year.threePerRow = 0;
  fonts.year.weekNumbers = 0;
  fonts.year.tableFont.height = -12;
  fonts.year.titleFont.height = -30;
  fonts.year.titleFont.weight = 700;
  fonts.year.marginLeft = 20;
  bytes = encodePrinterSettingsFile(fonts);
  writeSeed("fuzz_printer_settings", "fonts", std::string(bytes.begin(), bytes.end()));
}

void desktopSeeds() {
  DesktopImage image;
  image.calendars = {{FilePath::fromNative("/K/A.VR3"), 2451545}, {FilePath::fromNative("/K/B.VR3"), 2460000}};
  image.mainWindow.title = "Q4 f\xfcr Windows";
  image.mainWindow.width = 800;
  image.mainWindow.height = 600;
  WindowRecord month;
  month.title = "Kalender";
  // The window tree is built from the inside out: the grid goes into the month window before that
  // goes into the main window.
  month.children.push_back(ObjectRecord{desktop_kind::monthGrid, WindowRecord{}, {1, 2, 3}});
  image.mainWindow.children.push_back(ObjectRecord{desktop_kind::monthWindow, month, std::vector<std::uint8_t>(12, 7)});
  image.printerSettingsName = FilePath::fromNative("/P/DRUCK.PDF");
  const std::vector<std::uint8_t> bytes = encodeDesktop(image);
  writeSeed("fuzz_desktop", "two_calendars", std::string(bytes.begin(), bytes.end()));
}

// Takes the corpus directory as its one argument and returns 2 otherwise. The root must be set
// before the first call; the order of the calls is free, since they share no other state and write
// different seeds.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: q4_fuzz_seeds <corpus directory>\n";
    return 2;
  }
  root = argv[1];
  storageSeeds();
  freshStorageSeeds();
  appointmentSeeds();
  posixAppointmentSeeds();
  definitionSeeds();
  configurationSeeds();
  importSeeds();
  printerSettingsSeeds();
  desktopSeeds();
  return 0;
}
