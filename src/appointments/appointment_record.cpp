/*
 * Turns appointment records into their stored bytes and back, with one table of offsets shared by
 * the full codec and the small readers that pick single fields out of a buffer. A record to be
 * written passes through convertBeforeWrite and then encodeRecord; a record read passes through
 * decodeRecord and then convertAfterRead. Swapping either order would put text of the wrong
 * character set into the file or into memory. No state is kept between calls.
 */
#include "appointments/appointment_record.h"

#include "platform/bytes.h"
#include "platform/codepage.h"

namespace q4 {

namespace {

// Field offsets of the 312-byte record.
constexpr std::size_t kOffInUse = 0;
// Bytes 4 to 10; the priority follows directly at 11, so the key cannot grow.
constexpr std::size_t kOffKey = 4;  // length byte, then up to 6 key bytes
constexpr std::size_t kOffPriority = 11;
constexpr std::size_t kOffAdvance = 15;
constexpr std::size_t kOffAdvanceWorking = 17;
constexpr std::size_t kOffMoveAllowed = 18;
constexpr std::size_t kOffRecurrence = 19;
constexpr std::size_t kOffDuration = 36;
constexpr std::size_t kOffAlarm = 38;
constexpr std::size_t kOffText = 40;
constexpr std::size_t kTextWidth = 256;
// The text fills 40 to 295, so the note number starts exactly where a 296-byte record of format
// 1.00 ends.
constexpr std::size_t kOffNote = 296;

}  // namespace

// Builds all six bytes, then cuts to `length`: day 1 at 09:30 gives 00 00 00 01 09 1E, and with
// length 4 only 00 00 00 01.
std::string AppointmentKey::bytes() const {
  std::string out(kAppointmentKeyLength, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  putU32BE(p, static_cast<std::uint32_t>(day));
  p[4] = hour;
  p[5] = minute;
  out.resize(length < kAppointmentKeyLength ? length : kAppointmentKeyLength);
  return out;
}

AppointmentKey AppointmentKey::fromBytes(std::string_view bytes) {
  // Bytes the input lacks keep these defaults, so a 4-byte key comes out without a time.
  std::uint8_t b[kAppointmentKeyLength] = {0, 0, 0, 0, kNoTime, kNoTime};
  std::size_t n = bytes.size() < kAppointmentKeyLength ? bytes.size() : kAppointmentKeyLength;
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(bytes[i]);
  AppointmentKey k;
  k.day = static_cast<std::int32_t>(getU32BE(b));
  k.hour = b[4];
  k.minute = b[5];
  k.length = static_cast<std::uint8_t>(n);
  return k;
}

AppointmentKey AppointmentKey::widened() const {
  AppointmentKey k = *this;
  // Any length other than 6 drops hour and minute, even if they were set.
  if (k.length != kAppointmentKeyLength) {
    k.hour = kNoTime;
    k.minute = kNoTime;
    k.length = kAppointmentKeyLength;
  }
  return k;
}

AppointmentKey AppointmentKey::normalized() const {
  AppointmentKey k = widened();
  if (k.hour == kNoTime) k.minute = kNoTime;
  return k;
}

AppointmentKey firstKeyOfDay(std::int32_t day) { return {day, 0, 0, kAppointmentKeyLength}; }
// Hour 255 sorts after 23:59, so untimed appointments end their day and still fall inside the
// range.
AppointmentKey lastKeyOfDay(std::int32_t day) { return {day, kNoTime, kNoTime, kAppointmentKeyLength}; }

RecordBuffer encodeRecord(const AppointmentRecord& r) {
  // Zeroing first is what makes the gaps (13, 14, 39 and 300 to 311) come out as 0.
  RecordBuffer b{};
  std::uint8_t* p = b.data();
  putI32(p + kOffInUse, r.inUseMark);
  std::string key = r.key.bytes();
  putPString(p + kOffKey, 1 + kAppointmentKeyLength, key);
  putU16(p + kOffPriority, r.priority);
  putI16(p + kOffAdvance, r.advanceNotice);
  putU8(p + kOffAdvanceWorking, r.advanceInWorkingDays);
  putU8(p + kOffMoveAllowed, r.moveAllowed);
  std::copy(r.recurrence.begin(), r.recurrence.end(), p + kOffRecurrence);
  putI16(p + kOffDuration, r.duration);
  putU8(p + kOffAlarm, r.alarmFlags);
  putPString(p + kOffText, kTextWidth, r.text);
  putI32(p + kOffNote, r.noteNumber);
  return b;
}

StoredNotice storedNotice(StoredRecord buffer) {
  return {getI16(buffer.data() + kOffAdvance), getU8(buffer.data() + kOffAdvanceWorking) != 0};
}

const std::uint8_t* storedRule(StoredRecord buffer) { return buffer.data() + kOffRecurrence; }

std::int32_t storedNoteNumber(StoredRecord buffer) { return getI32(buffer.data() + kOffNote); }

AppointmentKey storedKey(StoredRecord buffer) {
  return keyOfStoredBytes(buffer.data() + kOffKey);
}

AppointmentRecord decodeRecord(StoredRecord b) {
  const std::uint8_t* p = b.data();
  AppointmentRecord r;
  r.inUseMark = getI32(p + kOffInUse);
  // A short key keeps its length here; storedKey, in contrast, returns it already normalized.
  r.key = AppointmentKey::fromBytes(getPString(p + kOffKey, 1 + kAppointmentKeyLength));
  r.priority = getU16(p + kOffPriority);
  r.advanceNotice = getI16(p + kOffAdvance);
  r.advanceInWorkingDays = getU8(p + kOffAdvanceWorking);
  r.moveAllowed = getU8(p + kOffMoveAllowed);
  std::copy_n(p + kOffRecurrence, r.recurrence.size(), r.recurrence.begin());
  r.duration = getI16(p + kOffDuration);
  r.alarmFlags = getU8(p + kOffAlarm);
  r.text = getPString(p + kOffText, kTextWidth);
  r.noteNumber = getI32(p + kOffNote);
  return r;
}

void convertAfterRead(AppointmentRecord& r) {
  r.text = oemToAnsi(r.text);
  // The short length is not remembered, so writing this record back stores a full 6-byte key.
  r.key = r.key.normalized();
  if (r.duration == 0) r.duration = 1;
}

void convertBeforeWrite(AppointmentRecord& r) { r.text = ansiToOem(r.text); }

std::string textAsStored(const std::string& text) { return oemToAnsi(ansiToOem(text)); }

}  // namespace q4
