/*
 * Turns alarm records into fixed-size byte records and back, singly or as a block. The block
 * functions go through the single ones, so the field offsets here decide the layout for both
 * directions.
 */
#include "appwin/alarm_record.h"

#include "platform/bytes.h"

namespace q4 {

namespace {

// isLastAlarmRecord in the header reads byte 0 directly, so this offset cannot move alone.
constexpr std::size_t kOffLast = 0;
constexpr std::size_t kOffFlags = 1;
constexpr std::size_t kOffHour = 2;
constexpr std::size_t kOffMinute = 3;
constexpr std::size_t kOffText = 4;
// Counts the length byte too: 4 + 256 makes the 260 of kAlarmRecordSize.
constexpr std::size_t kTextWidth = 256;

}  // namespace

void encodeAlarmRecord(const AlarmRecord& record, bool last, std::uint8_t* out) {
  putU8(out + kOffLast, last ? 1 : 0);
  putU8(out + kOffFlags, record.flags);
  putU8(out + kOffHour, record.hour);
  putU8(out + kOffMinute, record.minute);
  putPString(out + kOffText, kTextWidth, record.text);
}

AlarmRecord decodeAlarmRecord(const std::uint8_t* in) {
  AlarmRecord r;
  r.flags = getU8(in + kOffFlags);
  r.hour = getU8(in + kOffHour);
  r.minute = getU8(in + kOffMinute);
  r.text = getPString(in + kOffText, kTextWidth);
  return r;
}

std::vector<std::uint8_t> encodeAlarmRecords(const std::vector<AlarmRecord>& records) {
  std::vector<std::uint8_t> block(records.size() * kAlarmRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i)
    encodeAlarmRecord(records[i], i + 1 == records.size(), block.data() + i * kAlarmRecordSize);
  return block;
}

std::vector<AlarmRecord> decodeAlarmRecords(const std::uint8_t* data, std::size_t size) {
  std::vector<AlarmRecord> out;
  // A block of 600 bytes holds two records; the remaining 80 bytes fail the size test and are
  // never read.
  for (std::size_t at = 0; at + kAlarmRecordSize <= size; at += kAlarmRecordSize) {
    out.push_back(decodeAlarmRecord(data + at));
    if (isLastAlarmRecord(data + at)) break;
  }
  return out;
}

}  // namespace q4
