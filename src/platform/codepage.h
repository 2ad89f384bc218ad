// Character-set conversion. Texts are held in memory as Windows-1252 bytes ("ANSI") and
// stored in files in code page 437 ("OEM"); Unicode (UTF-8) appears only at the Qt boundary,
// in the names of the file system and in the output of the command-line program. Paths are
// FilePaths (file_path.h); where one is still held as a text, it keeps characters beyond
// Windows-1252 by the name escape below (FilePath::heldName, FilePath::fromHeldName).
#pragma once

#include <string>
#include <string_view>

namespace q4 {

char ansiToOem(char c);
char oemToAnsi(char c);
std::string ansiToOem(std::string_view s);
std::string oemToAnsi(std::string_view s);

std::string ansiToUtf8(std::string_view s);
std::string oemToUtf8(std::string_view s);
// Every byte as Windows-1252 has it, kNameEscape included: a field of a stored format, which
// never carries the name escape below.
std::string windows1252ToUtf8(std::string_view s);
// Characters without a Windows-1252 form become '?'; `lost` (if given) counts them.
std::string utf8ToAnsi(std::string_view s, int* lost = nullptr);
// A name from the system (a path, a file name typed or picked): like utf8ToAnsi, but a
// character without a Windows-1252 form is kept as kNameEscape followed by its UTF-8 bytes, so
// that "/tmp/\u0141\u00f3d\u017a/P.TQ4" names its folder. ansiToUtf8 (the way to the system,
// the console and the screen) gives the character back; ansiToOem, the way into the files,
// makes it '?'. 0x81 is a byte Windows-1252 leaves unassigned.
inline constexpr char kNameEscape = '\x81';
std::string utf8ToAnsiName(std::string_view s);

// Upper-casing as file names and configuration texts need it: only a..z change.
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
// Upper case of letters in the Windows character set, umlauts and accented letters included, as
// searches that ignore case compare texts.
char upperAnsi(char c);
std::string upperAnsi(std::string_view s);
// Compares without regard to the case of a..z.
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace q4
