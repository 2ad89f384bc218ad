// A second start of JQW while one runs: instead of only refusing, the second start hands the
// file it was given to the running program, which opens it and comes to the front. What goes
// over is one message: the magic "Q4JQW1", an unsigned 16-bit length (little-endian) and a
// full file name (at most kHandOverNameMax bytes, as the system spells it), or no name at all, which only brings the
// running program to the front.
//
// The running program takes nothing else from the message: a name that is not a full path of
// an appointment file (.TQ4) or a calendar definition (.VR3), or bytes that do not form the
// message exactly, are refused. A configuration file is never handed over, since it would
// change what the running program shows and keeps beyond the one file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace q4 {

inline constexpr char kHandOverMagic[] = "Q4JQW1";
inline constexpr std::size_t kHandOverMagicSize = sizeof(kHandOverMagic) - 1;
inline constexpr std::size_t kHandOverNameMax = 4096;
inline constexpr std::size_t kHandOverMessageMax = kHandOverMagicSize + 2 + kHandOverNameMax;

std::vector<std::uint8_t> encodeHandOver(const FilePath& fileName);

enum class HandOverRead { complete, needMore, invalid };
struct HandOverMessage {
  HandOverRead read = HandOverRead::needMore;
  FilePath fileName;  // when complete: empty for "to the front only"; the system's bytes
};
// Reads the message from what arrived so far; `invalid` as soon as the bytes cannot be the
// start of one, or when more follows than the message.
HandOverMessage readHandOver(const std::vector<std::uint8_t>& bytes);

// What a second start hands over for its parameters: the single file located as the start-up
// locates it and made a full name against this process's current directory (so that the
// running program, elsewhere, opens the same file), or "" when there is no parameter. None for
// a configuration file or an invalid parameter: those are not handed over.
std::optional<FilePath> handOverName(const FileContext& ctx, const std::vector<FilePath>& parameters,
                                     const SearchPlaces& places);

// The running program's reading of a handed-over name: the command line it stands for, a
// single file; none when the name is no full path of a .TQ4 or .VR3 file or holds control
// characters.
std::optional<CommandLine> acceptHandOver(const FileContext& ctx, const FilePath& fileName);

}  // namespace q4
