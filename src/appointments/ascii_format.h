// The text format of the exchange, one appointment per line in the OEM character set:
// 20250315,"09:05","text" for a timed appointment and 20250315,"","text" for one without
// time. The export writes lines ending in CR LF; the import takes LF or CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "appointments/appointment_record.h"

namespace q4 {

// The line of an appointment, without the line end (text converted to the OEM set here).
std::string asciiLine(const AppointmentRecord& record);

struct AsciiLine {
  int year = 0, month = 0, day = 0;
  bool hasTime = false;
  int hour = 0, minute = 0;
  std::string text;  // as in the file (OEM), up to the closing quote
};
// Reads one line (without its end); none when it does not follow the format.
std::optional<AsciiLine> parseAsciiLine(std::string_view line);

}  // namespace q4
