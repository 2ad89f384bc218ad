// Export into a dBase III+ table. After the header every record is added so that the file is
// a complete table after each step: the record and the end-of-file byte are written, then the
// header gets the new count and today's date.
#include <cstdio>

#include "appointments/dbase_format.h"
#include "appointments/exchange_run.h"
#include "calendar/dates.h"
#include "platform/bytes.h"
#include "platform/codepage.h"

namespace q4 {

namespace {

void putDescriptor(std::string& h, std::size_t at, const char* name, char type, int length, bool terminated) {
  for (std::size_t i = 0; name[i]; ++i) h[at + i] = name[i];
  h[at + 11] = type;
  h[at + 16] = static_cast<char>(length);
  if (terminated) h[at + 31] = 0x0D;
}

// Bytes 1..7 of the header: the date of the last change and the record count.
std::string headerStamp(std::uint32_t count, std::int32_t lastChange) {
  std::string s(7, '\0');
  CalendarDate d = gregorian::fromDayNumber(lastChange);
  s[0] = static_cast<char>(d.year - 1900);
  s[1] = static_cast<char>(d.month);
  s[2] = static_cast<char>(d.day);
  putU32(reinterpret_cast<std::uint8_t*>(s.data() + 3), count);
  return s;
}

}  // namespace

std::string dbaseHeader(std::uint32_t recordCount, std::int32_t lastChange) {
  std::string h(kDbaseHeaderLength, '\0');
  h[0] = 0x03;
  h.replace(1, 7, headerStamp(recordCount, lastChange));
  putU16(reinterpret_cast<std::uint8_t*>(h.data() + 8), kDbaseHeaderLength);
  putU16(reinterpret_cast<std::uint8_t*>(h.data() + 10), kDbaseRecordLength);
  putDescriptor(h, 32, "DATUM", 'D', 8, false);
  putDescriptor(h, 64, "ZEIT", 'C', 5, true);
  putDescriptor(h, 96, "TERMIN", 'C', static_cast<int>(kDbaseTextWidth), true);
  h[128] = 0x0D;
  return h;
}

std::string dbaseRecord(const AppointmentRecord& record) {
  std::string r(kDbaseRecordLength, ' ');
  r.replace(1, 8, dateDigits(record.key.day));
  if (record.key.hasTime()) {
    char t[8];
    std::snprintf(t, sizeof t, "%02u:%02u", record.key.hour % 100u, record.key.minute % 100u);
    r.replace(9, 5, t, 5);
  }
  std::string text = ansiToOem(record.text).substr(0, kDbaseTextWidth);
  r.replace(14, text.size(), text);
  return r;
}

ExportResult exportDbaseTable(ExchangeWindow& window, const FilePath& target) {
  AppointmentFile& file = window.target.file;
  FileContext ctx = file.store.files();
  std::int32_t today = window.clock.today();
  ExchangeWriter out(ctx);
  if (!out.create(target) || !out.writeAt(0, dbaseHeader(0, today))) return {};
  std::uint32_t count = 0;
  bool walked = walkInKeyOrder(file, [&](std::int32_t, const AppointmentRecord& r) {
    if (!gregorian::isDayNumberValid(r.key.day)) return true;
    std::string bytes = dbaseRecord(r);
    bytes += kDbaseEndOfFile;
    if (!out.writeAt(kDbaseHeaderLength + std::uint64_t{count} * kDbaseRecordLength, bytes)) return false;
    ++count;
    return out.writeAt(1, headerStamp(count, today));
  });
  if (count == 0 && out.ok()) out.writeAt(kDbaseHeaderLength, std::string(1, kDbaseEndOfFile));
  if (!walked || !out.close()) return {};
  return {true, static_cast<long>(count)};
}

}  // namespace q4
