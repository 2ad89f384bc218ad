// The hand-over of a second start; see instance_handover.h.
#include "shell/instance_handover.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"
#include "shell/startup.h"

namespace q4 {

std::vector<std::uint8_t> encodeHandOver(const FilePath& path) {
  const std::string& fileName = path.native();
  const std::size_t n = std::min(fileName.size(), kHandOverNameMax);
  std::vector<std::uint8_t> bytes(kHandOverMagicSize + 2 + n);
  std::memcpy(bytes.data(), kHandOverMagic, kHandOverMagicSize);
  putU16(bytes.data() + kHandOverMagicSize, static_cast<std::uint16_t>(n));
  std::copy_n(fileName.begin(), n, bytes.begin() + kHandOverMagicSize + 2);
  return bytes;
}

HandOverMessage readHandOver(const std::vector<std::uint8_t>& bytes) {
  HandOverMessage m;
  if (bytes.empty()) return m;
  const std::size_t magic = std::min(bytes.size(), kHandOverMagicSize);
  if (std::memcmp(bytes.data(), kHandOverMagic, magic) != 0) {
    m.read = HandOverRead::invalid;
    return m;
  }
  if (bytes.size() < kHandOverMagicSize + 2) return m;
  const std::size_t n = getU16(bytes.data() + kHandOverMagicSize);
  const std::size_t whole = kHandOverMagicSize + 2 + n;
  if (n > kHandOverNameMax || bytes.size() > whole) {
    m.read = HandOverRead::invalid;
    return m;
  }
  if (bytes.size() < whole) return m;
  m.read = HandOverRead::complete;
  m.fileName = FilePath::fromNative(
      std::string(bytes.begin() + static_cast<std::ptrdiff_t>(kHandOverMagicSize + 2), bytes.end()));
  return m;
}

std::optional<FilePath> handOverName(const FileContext& ctx, const std::vector<FilePath>& parameters,
                                     const SearchPlaces& places) {
  const CommandLine commandLine = classifyCommandLine(ctx, parameters, places);
  if (commandLine.mode == CommandLineMode::none) return FilePath();
  if (!commandLine.isSingleFile()) return std::nullopt;
  // One that is found nowhere goes over under its full name here; the running program then
  // says so, or offers to make the appointment file, in front of the person.
  std::optional<FilePath> found = locateSingleFile(ctx, commandLine.fileName, places);
  return found ? *found : fullPath(ctx, commandLine.fileName);
}

std::optional<CommandLine> acceptHandOver(const FileContext& ctx, const FilePath& path) {
  const std::string& fileName = path.native();
  if (fileName.empty() || fileName.size() > kHandOverNameMax || !path.isAbsolute()) return std::nullopt;
  if (std::any_of(fileName.begin(), fileName.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return std::nullopt;
  // Classified with no search places: a single file's name is taken as it stands.
  CommandLine commandLine = classifyCommandLine(ctx, {path}, SearchPlaces{});
  if (!commandLine.isSingleFile()) return std::nullopt;
  return commandLine;
}

}  // namespace q4
