// The file format of the predecessor program (import only): 81-byte records, each a length
// byte and up to 80 characters. The first record is the header ("WARNZELM V " and the
// version); a record whose first character is the byte 0 is a date record (characters 2-5 the
// year, 6-7 the month, 8-9 the day); every other record is an appointment of the last date:
// characters 1-60 the text (with "hh:mm" in front for a timed appointment), 61 the advance
// notice, 62-68 the resubmission code, 70 the number of resubmissions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "appointments/appointment_record.h"
#include "appointments/exchange_rule.h"

namespace q4 {

constexpr std::size_t kPredecessorRecordSize = 81;

// The resubmission rule of a code (the seven characters of positions 62-68) on a date, with
// the count character of position 70.
StoredRule predecessorRule(std::string_view code, char countChar, std::int32_t date);

// The appointment of one record's characters (without the length byte) on a date: time, text
// (still in the file's character set), advance notice and rule; every other field 0.
AppointmentRecord predecessorAppointment(std::string_view characters, std::int32_t date);

}  // namespace q4
