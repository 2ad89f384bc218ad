// The logical font record's byte layout and the highlight styles.
#include "print/print_device.h"

#include <algorithm>
#include <cstring>

#include "platform/bytes.h"

namespace q4 {

// Needs 50 readable bytes at b: five numbers from offset 0, single bytes at 10 to 17, the face
// name in the 32 bytes from 18.
LogicalFont decodeLogicalFont(const std::uint8_t* b) {
  LogicalFont f;
  f.height = getI16(b + 0);
  f.width = getI16(b + 2);
  f.escapement = getI16(b + 4);
  f.orientation = getI16(b + 6);
  f.weight = getI16(b + 8);
  f.italic = b[10];
  f.underline = b[11];
  f.strikeOut = b[12];
  f.charSet = b[13];
  f.outPrecision = b[14];
  f.clipPrecision = b[15];
  f.quality = b[16];
  f.pitchAndFamily = b[17];
  const std::uint8_t* face = b + 18;
  std::size_t n = 0;
  while (n < kFaceNameSize && face[n] != 0) ++n;
  // A name field without a zero byte ends the scan at n = 32; min then keeps 31 characters, the
  // most encodeLogicalFont writes.
  f.faceName.assign(reinterpret_cast<const char*>(face), std::min(n, kFaceNameSize - 1));
  return f;
}

void encodeLogicalFont(const LogicalFont& f, std::uint8_t* b) {
  // Clearing the record first supplies the zeros after the face name, since the copy below writes
  // only its characters.
  std::fill(b, b + kLogicalFontSize, std::uint8_t{0});
  putI16(b + 0, f.height);
  putI16(b + 2, f.width);
  putI16(b + 4, f.escapement);
  putI16(b + 6, f.orientation);
  putI16(b + 8, f.weight);
  b[10] = f.italic;
  b[11] = f.underline;
  b[12] = f.strikeOut;
  b[13] = f.charSet;
  b[14] = f.outPrecision;
  b[15] = f.clipPrecision;
  b[16] = f.quality;
  b[17] = f.pitchAndFamily;
  // The face name always keeps its terminating zero inside the 32 bytes.
  std::memcpy(b + 18, f.faceName.data(), std::min(f.faceName.size(), kFaceNameSize - 1));
}

// Only switches attributes on: style 5 gives weight 700 and underline, and an italic base stays
// italic.
LogicalFont applyHighlight(LogicalFont base, HighlightStyle style) {
  if (style & kStyleBold) base.weight = 700;
  if (style & kStyleItalic) base.italic = 1;
  if (style & kStyleUnderline) base.underline = 1;
  return base;
}

}  // namespace q4
