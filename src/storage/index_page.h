// The layout of one B-tree index page, in memory and on disk.
//
// In memory every page has the widest layout, 15 bytes per item, whatever the key length:
//   0 item count (0..92), 1 leftChild (int32),
//   5 + 15*(i-1): item i = recordNumber (int32), rightChild (int32), key (length byte + 6 bytes).
// On disk an item takes keyLength + 9 bytes (the key field holds only keyLength key bytes), so
// a page is 92*keyLength + 833 bytes; for key length 6 both layouts are the same. All 92 item
// places are stored, used or not, so the bytes of a page on disk depend only on the sequence
// of operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/bytes.h"

namespace q4 {

constexpr int kOrder = 46;          // least number of items in a page other than the root
constexpr int kPageCapacity = 92;   // most items in a page
constexpr int kMaxKeyLength = 6;
constexpr std::size_t kItemBytes = 15;
constexpr std::size_t kPageBytes = 5 + kItemBytes * kPageCapacity;  // 1385
constexpr std::int32_t kMaxPageNumber = 32767;

constexpr std::uint16_t pageSizeFor(int keyLength) {
  return static_cast<std::uint16_t>(kPageCapacity * keyLength + 833);
}

// A view of a page in the wide in-memory layout. Items are numbered from 1.
class PageView {
 public:
  explicit PageView(std::uint8_t* bytes) : p_(bytes) {}
  std::uint8_t* bytes() const { return p_; }

  // A damaged count never lets an access leave the page.
  int count() const { return p_[0] > kPageCapacity ? kPageCapacity : p_[0]; }
  void setCount(int n) { p_[0] = static_cast<std::uint8_t>(n); }
  std::int32_t leftChild() const { return getI32(p_ + 1); }
  void setLeftChild(std::int32_t v) { putI32(p_ + 1, v); }

  std::uint8_t* item(int i) const { return p_ + 5 + kItemBytes * static_cast<std::size_t>(i - 1); }
  std::int32_t recordNumber(int i) const { return getI32(item(i)); }
  void setRecordNumber(int i, std::int32_t v) { putI32(item(i), v); }
  std::int32_t rightChild(int i) const { return getI32(item(i) + 4); }
  void setRightChild(int i, std::int32_t v) { putI32(item(i) + 4, v); }
  const std::uint8_t* key(int i) const { return item(i) + 8; }  // length byte, then bytes
  std::string keyString(int i) const {
    const std::uint8_t* k = key(i);
    std::size_t n = k[0] > kMaxKeyLength ? kMaxKeyLength : k[0];
    return std::string(reinterpret_cast<const char*>(k + 1), n);
  }
  // The subtree left of item i+1: leftChild for 0, else item i's rightChild.
  std::int32_t childAt(int i) const { return i == 0 ? leftChild() : rightChild(i); }

  // Whole-item copies, as the algorithms move items.
  void copyItem(int to, const PageView& from, int fromIndex) {
    std::memmove(item(to), from.item(fromIndex), kItemBytes);
  }
  void copyItemFrom(int to, const std::uint8_t* raw) { std::memmove(item(to), raw, kItemBytes); }
  // Items from..from+count-1 of `source` to to..to+count-1, as an item-by-item copy in the
  // direction that does not overwrite its own source would leave them.
  void moveItems(int to, const PageView& source, int from, int count) {
    if (count > 0) std::memmove(item(to), source.item(from), kItemBytes * static_cast<std::size_t>(count));
  }

 private:
  std::uint8_t* p_;
};

// A key as a 15-byte item image: record number, right child, key field zero-padded to 6 bytes.
inline void makeItem(std::uint8_t* out, const std::string& key, std::int32_t recordNumber,
                     std::int32_t rightChild) {
  std::memset(out, 0, kItemBytes);
  putI32(out, recordNumber);
  putI32(out + 4, rightChild);
  std::size_t n = key.size() > kMaxKeyLength ? kMaxKeyLength : key.size();
  out[8] = static_cast<std::uint8_t>(n);
  std::memcpy(out + 9, key.data(), n);
}

// Byte-string order: unsigned bytes, a prefix before the longer key. `a` and `b` point at
// length bytes.
// A full key (`key` at its length byte) as a number in the same order.
inline std::uint64_t fullKeyNumber(const std::uint8_t* key) {
  return std::uint64_t{getU32BE(key + 1)} << 16 | std::uint64_t{key[5]} << 8 | key[6];
}

inline int compareKeys(const std::uint8_t* a, const std::uint8_t* b) {
  if (a[0] == kMaxKeyLength && b[0] == kMaxKeyLength) {  // the usual case: full keys, as numbers
    const std::uint64_t x = fullKeyNumber(a), y = fullKeyNumber(b);
    return x == y ? 0 : (x < y ? -1 : 1);
  }
  std::size_t na = a[0] > kMaxKeyLength ? kMaxKeyLength : a[0];
  std::size_t nb = b[0] > kMaxKeyLength ? kMaxKeyLength : b[0];
  std::size_t n = na < nb ? na : nb;
  int c = n ? std::memcmp(a + 1, b + 1, n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

// Entry order: keys first; with duplicates equal keys are ordered by record number.
inline int compareEntries(const std::uint8_t* keyA, std::int32_t recA, const std::uint8_t* keyB,
                          std::int32_t recB, bool duplicates) {
  int c = compareKeys(keyA, keyB);
  if (c != 0 || !duplicates) return c;
  return recA == recB ? 0 : (recA < recB ? -1 : 1);
}

// Narrow disk form of a wide page; `out` holds pageSizeFor(keyLength) bytes.
inline void packPage(const std::uint8_t* wide, std::uint8_t* out, int keyLength) {
  if (keyLength == kMaxKeyLength) {  // the same layout
    std::memmove(out, wide, kPageBytes);
    return;
  }
  std::size_t itemSize = static_cast<std::size_t>(keyLength) + 9;
  std::memcpy(out, wide, 5);
  for (int i = 0; i < kPageCapacity; ++i)
    std::memcpy(out + 5 + itemSize * i, wide + 5 + kItemBytes * i, itemSize);
}

// Wide form of a narrow disk page; the key bytes the disk form lacks become 0.
inline void unpackPage(const std::uint8_t* narrow, std::uint8_t* wide, int keyLength) {
  if (keyLength == kMaxKeyLength) {  // the same layout
    std::memmove(wide, narrow, kPageBytes);
    return;
  }
  std::size_t itemSize = static_cast<std::size_t>(keyLength) + 9;
  std::memcpy(wide, narrow, 5);
  for (int i = kPageCapacity - 1; i >= 0; --i) {
    std::uint8_t* to = wide + 5 + kItemBytes * i;
    std::memcpy(to, narrow + 5 + itemSize * i, itemSize);
    std::memset(to + itemSize, 0, kItemBytes - itemSize);
  }
}

}  // namespace q4
