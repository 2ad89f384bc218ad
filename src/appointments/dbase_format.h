// dBase III+ tables as the exchange writes and reads them. The export writes a header of 129
// bytes (32 bytes of table header, three field descriptors DATUM 'D' 8, ZEIT 'C' 5 and TERMIN
// 'C' 254, the terminator 0x0D) and records of 268 bytes (deletion flag, eight date digits,
// "hh:mm" or five blanks, the text in the OEM character set padded with blanks), then the
// end-of-file byte 0x1A. The import accepts any table with the three fields, found by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appointments/appointment_record.h"

namespace q4 {

constexpr std::size_t kDbaseHeaderLength = 129;
constexpr std::size_t kDbaseRecordLength = 268;
constexpr std::size_t kDbaseTextWidth = 254;
constexpr char kDbaseEndOfFile = 0x1A;

// The 129 header bytes with a record count and the date of the last change (a DayNumber).
std::string dbaseHeader(std::uint32_t recordCount, std::int32_t lastChange);
// The 268 bytes of one appointment (text in the in-memory character set; converted here).
std::string dbaseRecord(const AppointmentRecord& record);

struct DbaseField {
  std::string name;  // up to 11 characters, before the first zero byte
  char type = 0;
  int length = 0;
  int decimals = 0;
  int offset = 0;  // in the record: 1 plus the lengths of the fields before it
};

}  // namespace q4
