// Byte layouts of the VR3 and VR2 calendar definition files; see calendar_definition_format.h.
#include "calendar/calendar_definition_format.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"

namespace q4 {

using namespace std::string_view_literals;

// Translates between the bytes of definition files and plain structs, without touching files or
// the Ui. For VR3, encodeDefinitionFile and decodeDefinitionFile handle the whole file: a header
// at fixed offsets, then names of varying length, then the holiday rules. For VR2 only the header
// is handled here. Both formats store their signature as a length byte followed by the text, built
// by one helper for writing and for comparing. The header functions do not check the buffer
// length, so the caller must provide the full header size.
const std::string_view kVr3Signature =
    "Q4 Kalenderdefinition VR3: Wochentage, Monate, Wochenende, Feste\x1A"sv;
const std::string_view kVr2Signature =
    "Q4 Kalenderdefinition VR2: Wochentage, Monate, Wochenende, Feste"sv;

// sizeof counts the terminating zero, which the first - 1 takes off: 65 characters remain, and
// with the length byte they fill the 66 bytes exactly. The copy in signatureBytes relies on this.
static_assert(sizeof("Q4 Kalenderdefinition VR3: Wochentage, Monate, Wochenende, Feste\x1A") - 1 ==
              kVr3SignatureSize - 1);
static_assert(sizeof("Q4 Kalenderdefinition VR2: Wochentage, Monate, Wochenende, Feste") - 1 ==
              kVr2SignatureSize - 1);

namespace {

// The text may have at most N - 1 characters, because byte 0 takes the length; memcpy does not
// check this. Bytes after a shorter text would stay zero.
template <std::size_t N>
std::array<std::uint8_t, N> signatureBytes(std::string_view text) {
  std::array<std::uint8_t, N> bytes{};
  bytes[0] = static_cast<std::uint8_t>(text.size());
  std::memcpy(bytes.data() + 1, text.data(), text.size());
  return bytes;
}

}  // namespace

bool isCalendarTypeLetter(char letter) {
  return letter != 0 && std::string_view("EFGHJMN").find(letter) != std::string_view::npos;
}

DefinitionHeader makeDefinitionHeader(char typeLetter, int weekdayCount, int monthCount) {
  DefinitionHeader header;
  header.signature = signatureBytes<kVr3SignatureSize>(kVr3Signature);
  header.typeLetter = typeLetter;
  header.weekdayCount = static_cast<std::uint8_t>(weekdayCount);
  header.monthCount = static_cast<std::uint8_t>(monthCount);
  // Day numbers count from 0, so the weekend falls on the last two days: 7 weekdays give 5 and 6.
  // Both can only be valid with at least two weekdays. The enabled flags and the holiday count
  // keep the defaults of the struct, both days on and no holidays.
  header.firstWeekendDay = static_cast<std::uint8_t>(weekdayCount - 2);
  header.secondWeekendDay = static_cast<std::uint8_t>(weekdayCount - 1);
  return header;
}

// Compares all 66 bytes, the length byte and the closing 0x1A included, unlike the looser VR2
// test.
bool hasVr3Signature(const DefinitionHeader& header) {
  return header.signature == signatureBytes<kVr3SignatureSize>(kVr3Signature);
}

DefinitionHeader decodeDefinitionHeader(const std::uint8_t* bytes) {
  DefinitionHeader header;
  std::copy_n(bytes, kVr3SignatureSize, header.signature.begin());
  header.typeLetter = static_cast<char>(bytes[66]);
  header.weekdayCount = bytes[67];
  header.monthCount = bytes[68];
  // The two-byte count starts at an odd offset, so it is read through getI16 and not by laying a
  // struct over the buffer. It is signed, and decodeDefinitionFile has to refuse negative values.
  header.holidayCount = getI16(bytes + 69);
  header.firstWeekendDay = bytes[71];
  header.firstWeekendEnabled = bytes[72];
  header.secondWeekendDay = bytes[73];
  header.secondWeekendEnabled = bytes[74];
  return header;
}

void encodeDefinitionHeader(const DefinitionHeader& header, std::uint8_t* bytes) {
  std::copy(header.signature.begin(), header.signature.end(), bytes);
  bytes[66] = static_cast<std::uint8_t>(header.typeLetter);
  bytes[67] = header.weekdayCount;
  bytes[68] = header.monthCount;
  putI16(bytes + 69, header.holidayCount);
  bytes[71] = header.firstWeekendDay;
  bytes[72] = header.firstWeekendEnabled;
  bytes[73] = header.secondWeekendDay;
  bytes[74] = header.secondWeekendEnabled;
}

namespace {

void appendName(std::vector<std::uint8_t>& out, const std::string& name) {
  // The length must fit in one byte; a name of 300 characters is stored as its first 255.
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
}

// Walks once through the buffer and never past its end: pos_ moves only after a successful length
// check, so the subtractions from size() cannot wrap. It keeps a reference, and take hands out
// pointers into the buffer, so the vector must outlive both and must not change meanwhile.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool name(std::string& out) {
    if (pos_ >= bytes_.size()) return false;
    const std::size_t n = bytes_[pos_];
    if (bytes_.size() - pos_ - 1 < n) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_ + 1), n);
    // With the first name at 75 and a length byte of 6, the characters are bytes 76 to 81 and the
    // next name starts at 82.
    pos_ += 1 + n;
    return true;
  }
  const std::uint8_t* take(std::size_t n) {
    if (bytes_.size() - pos_ < n) return nullptr;
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeDefinitionFile(const DefinitionImage& image) {
  DefinitionHeader header = image.header;
  header.weekdayCount = static_cast<std::uint8_t>(image.weekdayNames.size());
  header.monthCount = static_cast<std::uint8_t>(image.monthNames.size());
  header.holidayCount = static_cast<std::int16_t>(image.holidays.size());
  std::vector<std::uint8_t> out(kVr3HeaderSize);
  encodeDefinitionHeader(header, out.data());
  for (const std::string& name : image.weekdayNames) appendName(out, name);
  for (const std::string& name : image.monthNames) appendName(out, name);
  for (const Holiday& holiday : image.holidays) appendName(out, holiday.name);
  // A second pass over the holidays, because the file holds all their names before the first rule.
  for (const Holiday& holiday : image.holidays) {
    const auto rule = encodeHolidayRule(holiday.rule);
    out.insert(out.end(), rule.begin(), rule.end());
  }
  return out;
}

// Bytes after the last rule are ignored. After an error past the header check the image may be
// partly filled, so it is usable only with the answer none.
DefinitionParseError decodeDefinitionFile(const std::vector<std::uint8_t>& bytes,
                                          DefinitionImage& image) {
  Reader reader(bytes);
  const std::uint8_t* head = reader.take(kVr3HeaderSize);
  if (head == nullptr) return DefinitionParseError::truncated;
  image = DefinitionImage{};
  image.header = decodeDefinitionHeader(head);
  if (!isCalendarTypeLetter(image.header.typeLetter)) return DefinitionParseError::badType;
  if (!hasVr3Signature(image.header)) return DefinitionParseError::badSignature;
  // Must come before the resize below, where the cast would turn a negative count into a huge
  // size.
  if (image.header.holidayCount < 0) return DefinitionParseError::truncated;
  image.weekdayNames.resize(image.header.weekdayCount);
  image.monthNames.resize(image.header.monthCount);
  image.holidays.resize(static_cast<std::size_t>(image.header.holidayCount));
  for (std::string& name : image.weekdayNames)
    if (!reader.name(name)) return DefinitionParseError::truncated;
  for (std::string& name : image.monthNames)
    if (!reader.name(name)) return DefinitionParseError::truncated;
  for (Holiday& holiday : image.holidays)
    if (!reader.name(holiday.name)) return DefinitionParseError::truncated;
  for (Holiday& holiday : image.holidays) {
    const std::uint8_t* rule = reader.take(kHolidayRuleSize);
    if (rule == nullptr) return DefinitionParseError::truncated;
    holiday.rule = decodeHolidayRule(rule);
  }
  return DefinitionParseError::none;
}

Vr2Header decodeVr2Header(const std::uint8_t* bytes) {
  Vr2Header header;
  // The signature covers bytes 14 to 78, which is why the type letter follows at 79.
  std::copy_n(bytes + kVr2SignatureOffset, kVr2SignatureSize, header.signature.begin());
  header.typeLetter = static_cast<char>(bytes[79]);
  header.weekdayCount = bytes[80];
  header.weekdayFieldLength = bytes[81];
  header.monthCount = bytes[82];
  header.monthFieldLength = bytes[83];
  header.holidayCount = getI16(bytes + 84);
  header.holidayFieldLength = bytes[86];
  std::copy_n(bytes + 87, 4, header.weekend.begin());
  return header;
}

void encodeVr2Header(const Vr2Header& header, std::uint8_t* bytes) {
  // The leading 14 bytes belong to no field, so they are zeroed to give the buffer a defined
  // content.
  std::fill_n(bytes, kVr2SignatureOffset, std::uint8_t{0});
  std::copy(header.signature.begin(), header.signature.end(), bytes + kVr2SignatureOffset);
  bytes[79] = static_cast<std::uint8_t>(header.typeLetter);
  bytes[80] = header.weekdayCount;
  bytes[81] = header.weekdayFieldLength;
  bytes[82] = header.monthCount;
  bytes[83] = header.monthFieldLength;
  putI16(bytes + 84, header.holidayCount);
  bytes[86] = header.holidayFieldLength;
  std::copy(header.weekend.begin(), header.weekend.end(), bytes + 87);
}

bool hasVr2Signature(const Vr2Header& header) {
  // Characters 10..59 of the text are bytes 10..59 of the field (byte 0 is the length).
  const auto expected = signatureBytes<kVr2SignatureSize>(kVr2Signature);
  // The 50 bytes compared include "VR2" at 23 to 25, which tells the format apart from VR3. The
  // length byte, the first nine characters and the closing "Feste" are not looked at.
  return std::equal(header.signature.begin() + 10, header.signature.begin() + 60,
                    expected.begin() + 10);
}

Vr2Header makeVr2Header() {
  Vr2Header header;
  header.signature = signatureBytes<kVr2SignatureSize>(kVr2Signature);
  return header;
}

}  // namespace q4
