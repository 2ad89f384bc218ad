// The byte layouts of the calendar definition files: the current VR3 format that the program
// reads and writes, and the older VR2 format that only the converter MakeVR3 reads. Both are
// plain functions over byte buffers, shared by the program and the converter, so that the two
// always agree on the signatures.
//
// VR3 (little-endian): 0 signature (length byte 65 + 65 characters ending in 0x1A), 66 type
// letter, 67 weekday count W, 68 month count M, 69..70 holiday count H, 71 first weekend day,
// 72 its enabled flag, 73 second weekend day, 74 its enabled flag; from 75 the W weekday names,
// M month names and H holiday names (length byte + characters, OEM code page), then H rules of
// 11 bytes.
//
// VR2: 0..13 unused, 14 signature (length byte 64 + 64 characters), 79 type letter, 80 W,
// 81 weekday field length Lw, 82 M, 83 month field length Lm, 84..85 H, 86 holiday field
// length Lh, 87..90 the weekend bytes; from 91 the names in fixed fields of L + 1 bytes, then
// H rules of 11 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/holiday_rule.h"

namespace q4 {

constexpr std::size_t kVr3HeaderSize = 75;
constexpr std::size_t kVr3SignatureSize = 66;  // length byte included
constexpr std::size_t kVr2HeaderSize = 91;
constexpr std::size_t kVr2SignatureOffset = 14;
constexpr std::size_t kVr2SignatureSize = 65;  // length byte included

// The fixed signature texts (without the length byte). The VR3 one ends in 0x1A.
extern const std::string_view kVr3Signature;  // 65 characters
extern const std::string_view kVr2Signature;  // 64 characters

// The 75-byte VR3 header as fields.
struct DefinitionHeader {
  std::array<std::uint8_t, kVr3SignatureSize> signature{};
  char typeLetter = 'G';
  std::uint8_t weekdayCount = 7;
  std::uint8_t monthCount = 12;
  std::int16_t holidayCount = 0;
  std::uint8_t firstWeekendDay = 5;
  std::uint8_t firstWeekendEnabled = 1;
  std::uint8_t secondWeekendDay = 6;
  std::uint8_t secondWeekendEnabled = 1;

  friend bool operator==(const DefinitionHeader&, const DefinitionHeader&) = default;
};

// A header with the fixed signature and the given counts.
DefinitionHeader makeDefinitionHeader(char typeLetter, int weekdayCount, int monthCount);
bool hasVr3Signature(const DefinitionHeader& header);
bool isCalendarTypeLetter(char letter);

DefinitionHeader decodeDefinitionHeader(const std::uint8_t* bytes);  // kVr3HeaderSize bytes
void encodeDefinitionHeader(const DefinitionHeader& header, std::uint8_t* bytes);

// A whole VR3 file as it is stored: names in the OEM code page.
struct DefinitionImage {
  DefinitionHeader header;
  std::vector<std::string> weekdayNames;
  std::vector<std::string> monthNames;
  std::vector<Holiday> holidays;
};

// The bytes of a file; the counts of the header are taken from the lists (names longer than
// 255 characters are cut).
std::vector<std::uint8_t> encodeDefinitionFile(const DefinitionImage& image);

enum class DefinitionParseError { none, truncated, badSignature, badType };
// Reads a file's bytes. Without a signature or type check failure, a file that ends early is
// `truncated`; a negative holiday count counts as truncated too (no such file can exist).
DefinitionParseError decodeDefinitionFile(const std::vector<std::uint8_t>& bytes,
                                          DefinitionImage& image);

// The VR2 header fields the converter uses.
struct Vr2Header {
  std::array<std::uint8_t, kVr2SignatureSize> signature{};
  char typeLetter = 0;
  std::uint8_t weekdayCount = 0;
  std::uint8_t weekdayFieldLength = 0;
  std::uint8_t monthCount = 0;
  std::uint8_t monthFieldLength = 0;
  std::int16_t holidayCount = 0;
  std::uint8_t holidayFieldLength = 0;
  std::array<std::uint8_t, 4> weekend{};  // first day, enabled, second day, enabled
};
Vr2Header decodeVr2Header(const std::uint8_t* bytes);  // kVr2HeaderSize bytes
void encodeVr2Header(const Vr2Header& header, std::uint8_t* bytes);
// Characters 10..59 (counted from 1) of the signature text decide; the rest may differ.
bool hasVr2Signature(const Vr2Header& header);
// A header carrying the fixed VR2 signature.
Vr2Header makeVr2Header();

}  // namespace q4
