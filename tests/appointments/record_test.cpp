/*
 * Pins the byte layout of appointment records, their index keys and the settings block, so that a
 * change of the stored format shows up as a wrong byte. Records are encoded, compared with
 * hand-written bytes and decoded again. Text conversion and the widening of old fields are
 * separate steps, applied after decoding or before encoding, and are tested as such.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "appointments/appointment_record.h"
#include "appointments/file_settings.h"
#include "platform/codepage.h"

namespace q4 {
namespace {

TEST(AppointmentRecordTest, EncodesEveryFieldAtItsOffset) {
  AppointmentRecord r;
  r.key = {2451545, 8, 30, 6};
  r.priority = 0xBEEF;
  r.advanceNotice = -2;
  r.advanceInWorkingDays = 1;
  r.moveAllowed = 1;
  for (std::size_t i = 0; i < r.recurrence.size(); ++i) r.recurrence[i] = static_cast<std::uint8_t>(0xA0 + i);
  r.duration = 90;
  r.alarmFlags = kAlarmWakeUp | kAlarmRunProgram;
  r.text = "Zahnarzt";
  r.noteNumber = 0x01020304;
  RecordBuffer b = encodeRecord(r);

  RecordBuffer want{};
  // The key starts with its length, 6, and holds the day with the most significant byte first. The
  // other numbers are stored low byte first: 0xBEEF becomes EF BE, and -2 becomes FE FF.
  const std::uint8_t key[] = {6, 0x00, 0x25, 0x68, 0x59, 8, 30};  // 2451545 = 0x00256859
  std::copy(std::begin(key), std::end(key), want.begin() + 4);
  want[11] = 0xEF, want[12] = 0xBE;
  want[15] = 0xFE, want[16] = 0xFF;
  want[17] = 1, want[18] = 1;
  for (int i = 0; i < 17; ++i) want[19 + i] = static_cast<std::uint8_t>(0xA0 + i);
  want[36] = 90, want[37] = 0;
  want[38] = 3;
  want[40] = 8;
  std::copy_n("Zahnarzt", 8, want.begin() + 41);
  want[296] = 4, want[297] = 3, want[298] = 2, want[299] = 1;
  // Compares the whole buffer, so bytes that belong to no field must be zero.
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_EQ(b[i], want[i]) << "offset " << i;

  EXPECT_EQ(decodeRecord(b), r);
}

// Keys are compared as bytes, so the high byte of the day must come first. Low byte first, day +
// 256 (50 63) would sort before day + 1 (51 62). An appointment without a time holds 255 and so
// follows 23:59 of its day.
TEST(AppointmentRecordTest, KeyBytesSortInDateAndTimeOrder) {
  const int day = 2450000;
  std::vector<AppointmentKey> ordered = {
      {day - 1, kNoTime, kNoTime, 6}, {day, 0, 0, 6},  {day, 8, 0, 6},
      {day, 23, 59, 6},               {day, kNoTime, kNoTime, 6}, {day + 1, 0, 0, 6},
      {day + 256, 0, 0, 6},  // a carry into a more significant byte
  };
  for (std::size_t i = 1; i < ordered.size(); ++i)
    EXPECT_LT(ordered[i - 1].bytes(), ordered[i].bytes()) << i;
  EXPECT_EQ(firstKeyOfDay(day).bytes(), std::string("\x00\x25\x62\x50\x00\x00", 6));
  EXPECT_EQ(lastKeyOfDay(day).bytes(), std::string("\x00\x25\x62\x50\xFF\xFF", 6));
  EXPECT_EQ(AppointmentKey::fromBytes(AppointmentKey{day, 7, 5, 6}.bytes()), (AppointmentKey{day, 7, 5, 6}));
}

TEST(AppointmentRecordTest, ReadingWidensOldFieldsAndConvertsText) {
  struct Case {
    const char* what;
    AppointmentKey storedKey;
    std::int16_t storedDuration;
    AppointmentKey wantKey;
    std::int16_t wantDuration;
  };
  const Case cases[] = {
      {"hour 255 forces minute 255", {100, 255, 0, 6}, 5, {100, 255, 255, 6}, 5},
      {"duration 0 becomes 1", {100, 9, 15, 6}, 0, {100, 9, 15, 6}, 1},
      {"date-only key gets no time", {100, 0, 0, 4}, 30, {100, 255, 255, 6}, 30},
      {"ordinary record unchanged", {100, 23, 59, 6}, 1440, {100, 23, 59, 6}, 1440},
  };
  for (const Case& c : cases) {
    AppointmentRecord r;
    r.key = c.storedKey;
    r.duration = c.storedDuration;
    // The literal is split because the b of "bung" is a hexadecimal digit and would otherwise
    // become part of the escape.
    r.text = ansiToOem("\xDC" "bung f\xFC" "r J\xF6" "rg");
    AppointmentRecord back = decodeRecord(encodeRecord(r));
    convertAfterRead(back);
    EXPECT_EQ(back.key, c.wantKey) << c.what;
    EXPECT_EQ(back.duration, c.wantDuration) << c.what;
    EXPECT_EQ(back.text, "\xDC" "bung f\xFC" "r J\xF6" "rg") << c.what;
  }
  // A 4-byte key is stored with length byte 4.
  AppointmentRecord old;
  old.key = {100, 0, 0, 4};
  EXPECT_EQ(encodeRecord(old)[4], 4);
  // The file holds the OEM form.
  AppointmentRecord w;
  w.text = "\xFC";  // u umlaut in Windows-1252
  convertBeforeWrite(w);
  EXPECT_EQ(encodeRecord(w)[41], 0x81);
}

TEST(AppointmentRecordTest, TextIsCutAt255Characters) {
  AppointmentRecord r;
  r.text = std::string(300, 'x');
  RecordBuffer b = encodeRecord(r);
  EXPECT_EQ(b[40], 255);
  EXPECT_EQ(decodeRecord(b).text.size(), 255u);
  // The text begins at offset 41, and 41 + 255 is 296, where the note number starts. One more
  // character would overwrite it.
  EXPECT_EQ(b[296], 0);  // the note number behind the text stays intact
}

TEST(FileSettingsTest, BlockLayoutAndSignatures) {
  FileSettings s;
  s.confirmMoves = 2;
  s.defaultMoveAllowed = 1;
  s.moveLaterFirst = 1;
  s.changeDay = 1;
  s.skipHolidays = 1;
  s.defaultPriority = 0x1234;
  s.gridStart = 8 * 256 + 30;
  s.gridEnd = 17 * 256;
  s.gridStep = 15;
  s.password = "abc";
  SettingsBlock b = encodeSettings(s);
  // Grid times are hour * 256 + minute, stored low byte first, so 8:30 appears as 30, 8. The
  // password follows its length, 3, and the remaining bytes are zero.
  const std::uint8_t want[kSettingsSize] = {2, 1, 1, 1, 1, 0, 0x34, 0x12, 30, 8, 0, 17, 15, 3, 'a', 'b', 'c'};
  for (std::size_t i = 0; i < kSettingsSize; ++i) EXPECT_EQ(b[i], want[i]) << "offset " << i;
  EXPECT_EQ(decodeSettings(b.data()), s);

  std::string header(312, '\0');
  EXPECT_EQ(detectFormat(header), FileFormat::invalid);
  EXPECT_EQ(detectFormat(header.substr(0, 40)), FileFormat::invalid);
  header.replace(kSignatureOffset, kSignatureWidth, signatureFormat200());
  EXPECT_EQ(detectFormat(header), FileFormat::format200);
  // 0x20 is the length of the signature: 26 characters of text, five blanks and the closing 0x1A
  // make 32.
  EXPECT_EQ(header[19], 0x20);
  EXPECT_EQ(header.substr(20, 26), "Q4 Termindatei Format 2.00");
  EXPECT_EQ(header.substr(46, 6), "     \x1A");
  header.replace(kSignatureOffset, kSignatureWidth, signatureFormat100());
  EXPECT_EQ(detectFormat(header), FileFormat::format100);
}

}  // namespace
}  // namespace q4
