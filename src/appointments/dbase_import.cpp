// Import of dBase III+ tables: the header and the field descriptors are checked, the fields
// DATUM, ZEIT and TERMIN are found by name, and every live record up to the header's record
// count becomes an appointment.
#include "appointments/dbase_format.h"
#include "appointments/exchange_run.h"
#include "platform/bytes.h"
#include "platform/codepage.h"
#include "platform/text_format.h"

namespace q4 {

namespace {

constexpr std::size_t kTableHeader = 32;
constexpr std::size_t kDescriptorSize = 32;

const DbaseField* findField(const std::vector<DbaseField>& fields, const char* name) {
  for (const DbaseField& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// One hour or minute of ZEIT: two characters, one leading or trailing blank removed.
bool timePart(std::string_view s, int& value) {
  std::string t(s);
  if (!t.empty() && t.front() == ' ') t.erase(0, 1);
  else if (!t.empty() && t.back() == ' ') t.pop_back();
  if (t.empty()) return false;
  return readDigits(t, 0, t.size(), value);
}

}  // namespace

bool importDbaseTable(ImportRun& run, const FilePath& source) {
  FileContext ctx = run.file.store.files();
  std::string content;
  if (!readWholeFile(ctx, source, content)) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
  if (content.size() < kTableHeader || (bytes[0] != 0x03 && bytes[0] != 0x83 && bytes[0] != 0x8B)) {
    showError(ctx.ui, kTextNoDbaseFile);
    return false;
  }
  const std::uint32_t recordCount = getU32(bytes + 4);
  const std::size_t headerLength = getU16(bytes + 8);
  const std::size_t recordLength = getU16(bytes + 10);
  if (headerLength < kTableHeader + kDescriptorSize + 1 || headerLength > content.size() ||
      bytes[headerLength - 1] != 0x0D) {
    showError(ctx.ui, kTextDbaseStructure);
    return false;
  }
  // Every descriptor the header names is read; the old program's buffer held 128.
  const std::size_t fieldCount = (headerLength - 1) / kDescriptorSize - 1;
  std::vector<DbaseField> fields;
  int offset = 1;
  for (std::size_t i = 0; i < fieldCount; ++i) {
    const std::uint8_t* d = bytes + kTableHeader + i * kDescriptorSize;
    if (d[0] == 0x0D) break;  // the terminator comes early in tables with padding
    DbaseField f;
    std::size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    f.name.assign(reinterpret_cast<const char*>(d), n);
    f.type = static_cast<char>(d[11]);
    f.length = d[16];
    f.decimals = d[17];
    f.offset = offset;
    offset += f.length;
    fields.push_back(f);
  }
  if (static_cast<std::size_t>(offset) > recordLength) {
    showError(ctx.ui, kTextDbaseStructure);
    return false;
  }
  const DbaseField* date = findField(fields, "DATUM");
  const DbaseField* text = findField(fields, "TERMIN");
  const DbaseField* time = findField(fields, "ZEIT");
  bool missing = false;
  auto require = [&](const DbaseField*& f, const char* name, bool ok) {
    if (f && ok) return;
    f = nullptr;
    showError(ctx.ui, insertName(kTextFieldNotFound, name));
    missing = true;
  };
  require(date, "DATUM", date && date->type == 'D' && date->length == 8 && date->decimals == 0);
  require(text, "TERMIN", text && text->type == 'C' && text->decimals == 0);
  require(time, "ZEIT", time && time->type == 'C' && time->length == 5 && time->decimals == 0);
  if (missing) return false;

  for (std::uint32_t i = 0; i < recordCount; ++i) {
    std::size_t at = headerLength + std::size_t{i} * recordLength;
    if (at + recordLength > content.size()) {  // a table cut short ends here
      run.stats.stopped = true;
      break;
    }
    std::string_view rec(content.data() + at, recordLength);
    if (rec[0] != ' ') continue;
    int year = 0, month = 0, day = 0;
    std::int32_t dn = 0;
    std::size_t dp = static_cast<std::size_t>(date->offset);
    if (!readDigits(rec, dp, 4, year) || !readDigits(rec, dp + 4, 2, month) ||
        !readDigits(rec, dp + 6, 2, day) || !gregorianDay(year, month, day, dn)) {
      ++run.stats.invalidDates;
      continue;
    }
    AppointmentRecord r;
    r.priority = 0;
    r.duration = 0;
    r.key = {dn, kNoTime, kNoTime, kAppointmentKeyLength};
    std::string_view z = rec.substr(static_cast<std::size_t>(time->offset), 5);
    int hour = 0, minute = 0;
    if (z[2] != ' ' && timePart(z.substr(0, 2), hour) && timePart(z.substr(3, 2), minute) && hour < 24 &&
        minute < 60) {
      r.key.hour = static_cast<std::uint8_t>(hour);
      r.key.minute = static_cast<std::uint8_t>(minute);
    }
    std::string t(rec.substr(static_cast<std::size_t>(text->offset), static_cast<std::size_t>(text->length)));
    // The field is padded with blanks to its width; they are not part of the appointment.
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (t.size() > 255) {
      t.resize(255);
      ++run.stats.textsShortened;
    }
    r.text = oemToAnsi(t);
    if (!run.add(r)) break;
  }
  return true;
}

}  // namespace q4
