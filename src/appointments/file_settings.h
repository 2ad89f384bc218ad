// The items of a file header that belong to the appointment store: the format signature at
// header bytes 19..51 and the 34-byte settings block at bytes 60..93 (time grid, move rules,
// defaults for new appointments and the masked password).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace q4 {

constexpr std::size_t kSignatureOffset = 19;
constexpr std::size_t kSignatureWidth = 33;  // length byte 32 and 32 characters
constexpr std::size_t kSettingsOffset = 60;
constexpr std::size_t kSettingsSize = 34;
constexpr std::size_t kPasswordMaxLength = 20;

using SettingsBlock = std::array<std::uint8_t, kSettingsSize>;

// The 33 signature bytes (length byte included) of the two format generations.
std::string_view signatureFormat200();
std::string_view signatureFormat100();

enum class FileFormat { invalid, format100, format200 };
// Classifies a file by the first bytes of its header (at least 52 of them, else invalid).
FileFormat detectFormat(std::string_view header);

struct FileSettings {
  std::uint8_t confirmMoves = 0;  // 0 every move, 1 only to another day, 2 never
  std::uint8_t defaultMoveAllowed = 0;
  std::uint8_t moveLaterFirst = 0;
  std::uint8_t changeDay = 0;
  std::uint8_t skipHolidays = 0;
  std::uint16_t defaultPriority = 0;
  std::uint16_t gridStart = 0;  // hour * 256 + minute
  std::uint16_t gridEnd = 0;
  std::uint8_t gridStep = 0;    // minutes; 0 = no time grid
  std::string password;         // masked characters, up to 20; empty = no password

  friend bool operator==(const FileSettings&, const FileSettings&) = default;
};

SettingsBlock encodeSettings(const FileSettings& settings);
FileSettings decodeSettings(const std::uint8_t* block);

}  // namespace q4
