/*
 * Recognises a data file's format by its signature and converts the settings block between its 34
 * header bytes and FileSettings. Encoding and decoding use the same offsets, so a layout change
 * must be made in both. Values pass through without range checks, and the password stays masked.
 */
#include "appointments/file_settings.h"

#include "platform/bytes.h"

namespace q4 {

namespace {

constexpr char kSig200[] = "\x20Q4 Termindatei Format 2.00     \x1A";
constexpr char kSig100[] = "\x20Q4 Termindatei Format 1.00     \x1A";
// The subtraction drops the literal's terminating NUL, leaving the length byte and 32 characters.
static_assert(sizeof(kSig200) - 1 == kSignatureWidth);
static_assert(sizeof(kSig100) - 1 == kSignatureWidth);

}  // namespace

std::string_view signatureFormat200() { return {kSig200, kSignatureWidth}; }
std::string_view signatureFormat100() { return {kSig100, kSignatureWidth}; }

FileFormat detectFormat(std::string_view header) {
  // 19 + 33 = 52 bytes are needed, so a short read ends here before substr.
  if (header.size() < kSignatureOffset + kSignatureWidth) return FileFormat::invalid;
  std::string_view sig = header.substr(kSignatureOffset, kSignatureWidth);
  if (sig == signatureFormat200()) return FileFormat::format200;
  if (sig == signatureFormat100()) return FileFormat::format100;
  return FileFormat::invalid;
}

SettingsBlock encodeSettings(const FileSettings& s) {
  // Zeroing matters for byte 5, which no field fills.
  SettingsBlock b{};
  std::uint8_t* p = b.data();
  p[0] = s.confirmMoves;
  p[1] = s.defaultMoveAllowed;
  p[2] = s.moveLaterFirst;
  p[3] = s.changeDay;
  p[4] = s.skipHolidays;
  putU16(p + 6, s.defaultPriority);
  putU16(p + 8, s.gridStart);
  putU16(p + 10, s.gridEnd);
  p[12] = s.gridStep;
  // Length byte plus 20 characters from offset 13 end exactly at 34.
  putPString(p + 13, 1 + kPasswordMaxLength, s.password);
  return b;
}

FileSettings decodeSettings(const std::uint8_t* p) {
  FileSettings s;
  s.confirmMoves = p[0];
  s.defaultMoveAllowed = p[1];
  s.moveLaterFirst = p[2];
  s.changeDay = p[3];
  s.skipHolidays = p[4];
  s.defaultPriority = getU16(p + 6);
  s.gridStart = getU16(p + 8);
  s.gridEnd = getU16(p + 10);
  s.gridStep = p[12];
  s.password = getPString(p + 13, 1 + kPasswordMaxLength);
  return s;
}

}  // namespace q4
