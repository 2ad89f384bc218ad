// The 260-byte record in which one alarm appointment goes to the alarm program:
//   offset 0   1 byte    1 in the last record of a hand-over, 0 in all others
//   offset 1   1 byte    the appointment's alarmFlags (bit 0 wake, bit 1 execute)
//   offset 2   1 byte    hour (0..23)
//   offset 3   1 byte    minute (0..59)
//   offset 4   256 bytes the text with its macros expanded: a length byte, up to 255 characters
// The text is in the program's in-memory character set (Windows-1252). Both the program and
// the alarm program use these functions, so the layout is written down once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace q4 {

inline constexpr std::size_t kAlarmRecordSize = 260;

struct AlarmRecord {
  std::uint8_t flags = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::string text;

  friend bool operator==(const AlarmRecord&, const AlarmRecord&) = default;
};

// One record into the 260 bytes at `out`; a longer text is cut to 255 characters.
void encodeAlarmRecord(const AlarmRecord& record, bool last, std::uint8_t* out);
AlarmRecord decodeAlarmRecord(const std::uint8_t* in);
inline bool isLastAlarmRecord(const std::uint8_t* in) { return in[0] != 0; }

// A whole hand-over block, the last record marked.
std::vector<std::uint8_t> encodeAlarmRecords(const std::vector<AlarmRecord>& records);
// The records of a block up to the one marked last, or up to the end of the block when none is
// marked; a trailing piece shorter than a record is ignored.
std::vector<AlarmRecord> decodeAlarmRecords(const std::uint8_t* data, std::size_t size);

}  // namespace q4
