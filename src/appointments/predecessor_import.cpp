// Import of the predecessor program's record files: date records set the current date, every
// other record becomes an appointment of that date with its time, text, advance notice and the
// resubmission rule its code names.
#include "appointments/exchange_run.h"
#include "appointments/exchange_rule.h"
#include "appointments/predecessor_format.h"
#include "calendar/dates.h"
#include "platform/bytes.h"
#include "platform/codepage.h"

namespace q4 {

namespace {

// In the DOS code pages 437 and 850 byte 255 is the no-break space; the fields are tested before
// any conversion, so it has to count as blank here.
constexpr std::uint8_t kBlank255 = 255;

bool isBlank(char c) { return c == ' ' || static_cast<std::uint8_t>(c) == kBlank255; }
int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// A number written in some character positions; blanks are left out.
int number(std::string_view s) {
  // Every non-digit is skipped, not only blanks: " 7" gives 7, "1 2" gives 12, and no digits at
  // all give 0.
  int v = 0;
  for (char c : s)
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  return v;
}

// Characters from position `from` (counted from 1) on, `n` of them; missing ones are blanks.
std::string positions(std::string_view chars, std::size_t from, std::size_t n) {
  // The result has exactly n characters even for a short record, so callers can index it without
  // checking; from must be at least 1.
  std::string out(n, ' ');
  for (std::size_t i = 0; i < n; ++i)
    if (from - 1 + i < chars.size()) out[i] = chars[from - 1 + i];
  return out;
}

int weekdayOf(std::int32_t date) {
  CalendarDate d = gregorian::fromDayNumber(date);
  return gregorian::weekday(d.day, d.month, d.year);
}

}  // namespace

// The first character selects the kind; the numbers come partly from the code and partly from the
// date the record stands under. 'J' on 24 December gives kind 7 with a = 24, b = 12 and cc = 1.
StoredRule predecessorRule(std::string_view code, char countChar, std::int32_t date) {
  StoredRule none{};
  // The leading space makes the index equal the position counted from 1.
  std::string c = " " + positions(code, 1, 7);  // c[1] .. c[7]
  CalendarDate d = gregorian::fromDayNumber(date);
  int kind = 0, a = 0, b = 0, cc = 0, holiday = 0;
  switch (c[1]) {
    case 'A': kind = 4; a = number(c.substr(2, 2)); b = number(c.substr(5, 2)); break;
    case 'B': kind = 9; a = d.day; b = weekdayOf(date); break;
    case 'J': kind = 7; a = d.day; b = d.month; cc = 1; break;
    case 'M': {
      // 'L' with an odd digit from 3 to 7 gives kind 4, with an even one kind 3, and the digit
      // pairs 2/3, 4/5 and 6/7 become -1, -2 and -3. "M1 L5" is thus kind 4 with a = 1 and b = -2,
      // "M1 L4" the same with kind 3.
      bool working = (c[4] == 'L' && (c[5] == '3' || c[5] == '5' || c[5] == '7')) || c[4] == 'E';
      kind = working ? 4 : 3;
      a = digit(c[2]);
      if (isBlank(c[4])) b = d.day;
      else if (c[4] == 'E') b = digit(c[5]);
      else if (c[5] == '2' || c[5] == '3') b = -1;
      else if (c[5] == '4' || c[5] == '5') b = -2;
      else if (c[5] == '6' || c[5] == '7') b = -3;
      break;
    }
    case 'N':
    case 'V':
    case 'X':
      kind = 3;
      // "V 24 12" gives a = 24, b = 12 and holiday = -1.
      a = number(c.substr(3, 2));
      b = number(c.substr(6, 2));
      holiday = c[1] == 'V' ? -1 : c[1] == 'N' ? 1 : 0;
      break;
    case 'T': kind = c[4] == 'W' ? 2 : 1; a = digit(c[2]); break;
    case 'W':
      // 'M' in position 3 separates the two forms of 'W'; both take the weekday from the date, but
      // in different arguments.
      if (c[3] == 'M') {
        kind = 6;
        a = digit(c[4]);
        switch (c[6]) {
          case '1': case '2': case '3': case '4': b = c[6] - '0'; break;
          case 'L': b = -1; break;
          case 'V': b = -2; break;
          case 'W': b = -3; break;
          default: b = 0;
        }
        cc = weekdayOf(date);
      } else {
        kind = 8;
        a = digit(c[2]);
        b = weekdayOf(date);
      }
      break;
    default: return none;  // no rule
  }
  // The unsigned cast keeps bytes above 127 from turning negative and mixing with the -1 that
  // stands for blank or 'U'.
  int count = (isBlank(countChar) || countChar == 'U') ? -1 : static_cast<std::uint8_t>(countChar);
  return storedRule(kind, a, b, cc, holiday, count);
}

AppointmentRecord predecessorAppointment(std::string_view chars, std::int32_t date) {
  AppointmentRecord r;
  r.priority = 0;
  r.duration = 0;
  r.key = {date, kNoTime, kNoTime, kAppointmentKeyLength};
  std::string_view text = chars.substr(0, std::min<std::size_t>(chars.size(), 60));
  int hour = 0, minute = 0;
  // The time leaves the text only if it is valid: "09:30 Arzt" becomes 9:30 with the text " Arzt",
  // while "24:00 Arzt" stays whole and untimed.
  if (text.size() >= 5 && readDigits(text, 0, 2, hour) && text[2] == ':' && readDigits(text, 3, 2, minute) &&
      hour < 24 && minute < 60) {
    r.key.hour = static_cast<std::uint8_t>(hour);
    r.key.minute = static_cast<std::uint8_t>(minute);
    text.remove_prefix(5);
  }
  r.text = std::string(text);
  char notice = positions(chars, 61, 1)[0];
  auto n = static_cast<std::uint8_t>(notice);
  // A digit is the notice itself; from 'A' on it counts from 1 in working days, so 'C' gives 3.
  // Values above 99 leave the notice unset.
  if (notice >= '0' && notice <= '9') {
    r.advanceNotice = static_cast<std::int16_t>(notice - '0');
  } else if (!isBlank(notice) && n >= 'A' && n - 'A' + 1 <= 99) {
    r.advanceNotice = static_cast<std::int16_t>(n - 'A' + 1);
    r.advanceInWorkingDays = 1;
  }
  // Read from chars, as text ends at position 60. A short record yields blanks here and so no
  // rule.
  auto rule = predecessorRule(positions(chars, 62, 7), positions(chars, 70, 1)[0], date);
  std::copy(rule.begin(), rule.end(), r.recurrence.begin());
  return r;
}

// False means only that the source could not be read; a run stopped by run.add still returns true.
bool importPredecessorFile(ImportRun& run, const FilePath& source) {
  std::string content;
  if (!readWholeFile(run.file.store.files(), source, content)) return false;
  std::int32_t date = 0;
  // Starting at 81 passes over the header, and a cut-off last record is still read: of 200 bytes,
  // the record at 162 has 38.
  for (std::size_t at = kPredecessorRecordSize; at + 1 <= content.size(); at += kPredecessorRecordSize) {
    std::string_view record(content.data() + at, std::min(kPredecessorRecordSize, content.size() - at));
    // The length byte is limited to the bytes present, so 200 in a full record counts as 80.
    std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(record[0]), record.size() - 1);
    std::string_view chars = record.substr(1, length);
    if (chars.empty()) continue;  // an empty slot, nothing to import
    if (!chars.empty() && chars[0] == '\0') {
      int year = 0, month = 0, day = 0;
      std::int32_t dn = 0;
      // An unreadable date resets to 0, so the appointments after it are counted as invalid
      // instead of landing on the previous date.
      date = (readDigits(chars, 1, 4, year) && readDigits(chars, 5, 2, month) && readDigits(chars, 7, 2, day) &&
              gregorianDay(year, month, day, dn))
                 ? dn
                 : 0;
      continue;
    }
    if (date == 0) {
      // An appointment without a readable date before it cannot be placed anywhere.
      ++run.stats.invalidDates;
      continue;
    }
    AppointmentRecord r = predecessorAppointment(chars, date);
    // Converted only after the fields are cut out, because positions and blanks refer to the
    // file's own bytes.
    r.text = oemToAnsi(r.text);
    if (!run.add(r)) break;
  }
  return true;
}

}  // namespace q4
