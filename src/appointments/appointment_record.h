// The appointment record as it is stored in an appointment data file (.TQ4): 312 bytes with
// explicit offsets, and the 6-byte index key (date most significant byte first, then hour and
// minute, so that byte order is date and time order). Older files hold 296-byte records and
// may carry 4-byte keys (date only); `normalizeAfterRead` widens what such records bring.
//
// In memory the text is Windows-1252; in the file it is code page 437. `encodeRecord` and
// `decodeRecord` move bytes only: the character-set conversion and the field widening are
// separate steps, because the raw mode of the password change must skip them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/bytes.h"

namespace q4 {

constexpr std::size_t kAppointmentRecordSize = 312;
constexpr std::size_t kOldAppointmentRecordSize = 296;  // format 1.00
constexpr std::size_t kAppointmentKeyLength = 6;
constexpr std::uint8_t kNoTime = 255;

using RecordBuffer = std::array<std::uint8_t, kAppointmentRecordSize>;
// The stored bytes of a record wherever they lie (a RecordBuffer, or a place in a larger read).
using StoredRecord = std::span<const std::uint8_t, kAppointmentRecordSize>;

// The index key of an appointment. `length` is 6, or 4 for the date-only keys of old records.
struct AppointmentKey {
  std::int32_t day = 0;  // DayNumber
  std::uint8_t hour = kNoTime;
  std::uint8_t minute = kNoTime;
  std::uint8_t length = kAppointmentKeyLength;

  // The key bytes as the index compares them (without the length byte).
  std::string bytes() const;
  static AppointmentKey fromBytes(std::string_view bytes);
  bool hasTime() const { return hour != kNoTime; }
  // The same key widened to 6 bytes; a date-only key gets no time.
  AppointmentKey widened() const;
  // Widened, and with minute 255 wherever the hour is 255: the form reading gives and the
  // index holds.
  AppointmentKey normalized() const;

  friend bool operator==(const AppointmentKey&, const AppointmentKey&) = default;
};

// The first key of a day (00:00) and the last (no time), for walking a date range.
AppointmentKey firstKeyOfDay(std::int32_t day);
AppointmentKey lastKeyOfDay(std::int32_t day);

struct AppointmentRecord {
  std::int32_t inUseMark = 0;  // 0 for every live record
  AppointmentKey key;
  std::uint16_t priority = 0;
  std::int16_t advanceNotice = 0;  // days, 0..99
  std::uint8_t advanceInWorkingDays = 0;
  std::uint8_t moveAllowed = 0;
  std::array<std::uint8_t, 17> recurrence{};  // the resubmission rule, as stored
  std::int16_t duration = 1;                  // minutes
  std::uint8_t alarmFlags = 0;                // bit 0 wake-up alarm, bit 1 run a program
  std::string text;                           // up to 255 characters
  std::int32_t noteNumber = 0;                // 0 = no note

  friend bool operator==(const AppointmentRecord&, const AppointmentRecord&) = default;
};

constexpr std::uint8_t kAlarmWakeUp = 0x01;
constexpr std::uint8_t kAlarmRunProgram = 0x02;

// Byte layout only; the text is copied as it stands. Reserved bytes are written as 0.
RecordBuffer encodeRecord(const AppointmentRecord& record);
AppointmentRecord decodeRecord(StoredRecord buffer);

// The advance-notice fields of a stored record (unscrambled), read without decoding the rest:
// walks that test many records and keep few look at these first.
struct StoredNotice {
  std::int16_t advanceNotice = 0;
  bool inWorkingDays = false;
};
StoredNotice storedNotice(StoredRecord buffer);
// The 17 bytes of the recurrence rule of a stored record (unscrambled); reading converts nothing
// in them.
const std::uint8_t* storedRule(StoredRecord buffer);
// The note number of a stored record (unscrambled), 0 for none.
std::int32_t storedNoteNumber(StoredRecord buffer);
// The key of a stored record (unscrambled) as the index holds it: widened and normalized.
AppointmentKey storedKey(StoredRecord buffer);
// The same of key bytes as records and index entries store them, a length byte first. Inline
// for the usual full key: lists walk and check many thousands of keys.
inline AppointmentKey keyOfStoredBytes(const std::uint8_t* key) {
  if (key[0] < kAppointmentKeyLength)
    return AppointmentKey::fromBytes(std::string_view(reinterpret_cast<const char*>(key + 1), key[0])).normalized();
  AppointmentKey k;
  k.day = static_cast<std::int32_t>(getU32BE(key + 1));
  k.hour = key[5];
  k.minute = k.hour == kNoTime ? kNoTime : key[6];
  k.length = kAppointmentKeyLength;
  return k;
}

// What reading does after the bytes are decoded (unless in raw mode): the text from the file's
// character set to the in-memory one, a short key widened to 6 bytes without time, the minute
// of an untimed appointment set to 255, and a duration of 0 made 1.
void convertAfterRead(AppointmentRecord& record);
// What writing does before encoding (unless in raw mode): the text to the file's character set.
void convertBeforeWrite(AppointmentRecord& record);
// A text as it reads back after writing: what the file's character set lacks ("\x80", "\x96")
// is its nearest letter or "?".
std::string textAsStored(const std::string& text);

}  // namespace q4
