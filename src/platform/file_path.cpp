/*
 * Brings names from several encodings into one byte string, turns it back where a text is needed,
 * and takes it apart or extends it as a path. Native bytes enter unchecked, so display() has to
 * cope with sequences that are not UTF-8. Operations that yield a path build a new FilePath and
 * leave the one they are called on unchanged.
 */
#include "platform/file_path.h"

#include <cstdint>

#include "platform/codepage.h"
#include "platform/dos_path.h"

namespace q4 {

namespace {

// The length of the whole UTF-8 character at s[i], or 0 when the bytes there are none.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto b = static_cast<std::uint8_t>(s[i]);
  if (b < 0x80) return 1;
  const std::size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  // The size test comes before the loop, which would otherwise read past the end: a name ending in
  // a lone 0xC3 gives 0.
  if (len == 0 || i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k)
    if ((static_cast<std::uint8_t>(s[i + k]) & 0xC0) != 0x80) return 0;
  return len;
}

}  // namespace

FilePath FilePath::fromNative(std::string bytes) { return FilePath(std::move(bytes)); }
FilePath FilePath::fromAnsi(std::string_view windows1252) { return FilePath(windows1252ToUtf8(windows1252)); }
FilePath FilePath::fromOem(std::string_view cp437) { return FilePath(oemToUtf8(cp437)); }
FilePath FilePath::fromHeldName(std::string_view held) { return FilePath(ansiToUtf8(held)); }

std::optional<std::string> FilePath::toAnsi() const {
  int lost = 0;
  std::string ansi = utf8ToAnsi(bytes_, &lost);
  if (lost > 0) return std::nullopt;
  return ansi;
}

std::optional<std::string> FilePath::toOem() const {
  std::optional<std::string> ansi = toAnsi();
  if (!ansi) return std::nullopt;
  std::string oem = ansiToOem(*ansi);
  // Code page 437 lacks some letters of Windows-1252 ("Š", "€"): those would come back as others.
  if (oemToUtf8(oem) != bytes_) return std::nullopt;
  return oem;
}

std::string FilePath::display() const {
  std::string out;
  out.reserve(bytes_.size());
  for (std::size_t i = 0; i < bytes_.size();) {
    if (std::size_t len = utf8Length(bytes_, i)) {
      out.append(bytes_, i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a good character right after a bad byte survives: "a", 0xFF,
      // "b" shows as "a", U+FFFD, "b".
      ++i;
    }
  }
  return out;
}

std::string FilePath::heldName() const { return utf8ToAnsiName(bytes_); }

FilePath FilePath::directory() const { return FilePath(splitPath(bytes_).directory); }

FilePath FilePath::fileName() const {
  const std::size_t slash = bytes_.rfind('/');
  return FilePath(slash == std::string::npos ? bytes_ : bytes_.substr(slash + 1));
}

FilePath FilePath::stem() const { return FilePath(splitPath(bytes_).name); }

std::string_view FilePath::extension() const {
  // splitPath's result is a temporary, so only its length is used: "P.TQ4" gives 5 - 4 = 1, and
  // the view starts there in bytes_. It holds only while this object lives unchanged.
  return std::string_view(bytes_).substr(bytes_.size() - splitPath(bytes_).extension.size());
}

FilePath FilePath::asDirectory() const {
  return !bytes_.empty() && bytes_.back() == '/' ? *this : FilePath(bytes_ + '/');
}

FilePath FilePath::operator/(const FilePath& name) const { return FilePath(joinPath(bytes_, name.bytes_)); }

FilePath FilePath::withDefaultExtension(std::string_view extension) const {
  // Without q4:: the name would find this member, which hides the free function.
  return FilePath(q4::withDefaultExtension(bytes_, extension));
}

FilePath FilePath::sibling(std::string_view extension) const { return FilePath(siblingName(bytes_, extension)); }

FilePath FilePath::normalised() const { return FilePath(normaliseAbsolutePath(bytes_)); }

bool FilePath::matches(std::string_view pattern) const { return matchesPattern(fileName().bytes_, pattern); }

}  // namespace q4
