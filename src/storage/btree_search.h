// Pieces shared by the index operations: the binary search within one page and the key
// handling. Internal to the storage folder.
#pragma once

#include <cstdint>
#include <string>

#include "storage/btree_index.h"
#include "storage/index_page.h"
#include "storage/storage.h"

namespace q4::btree_detail {

// A search key as a length byte and up to 6 bytes.
struct SearchKey {
  std::uint8_t bytes[1 + kMaxKeyLength] = {};
  explicit SearchKey(const std::string& key) {
    std::size_t n = key.size() > kMaxKeyLength ? kMaxKeyLength : key.size();
    bytes[0] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) bytes[1 + i] = static_cast<std::uint8_t>(key[i]);
  }
};

struct PageSearch {
  int k = 0;  // last item compared
  int l = 1;
  int r = 0;
  bool found() const { return l - r > 1; }
};

// The binary search of a page: R ends on the greatest item below the entry, L - R > 1 when the
// entry was hit at K. Equal keys compare by record number only with duplicates.
inline PageSearch searchPage(const PageView& page, const SearchKey& key, std::int32_t recordNumber,
                             bool duplicates) {
  PageSearch ps;
  ps.l = 1;
  ps.r = page.count();
  if (ps.r == 0) return ps;
  do {
    ps.k = (ps.l + ps.r) / 2;
    int c = compareEntries(key.bytes, recordNumber, page.key(ps.k), page.recordNumber(ps.k), duplicates);
    if (c <= 0) ps.r = ps.k - 1;
    if (c >= 0) ps.l = ps.k + 1;
  } while (ps.r >= ps.l);
  return ps;
}

// The start of every index operation on `index`: a cache and an open file are needed
// (1005 and 6, bad handle, otherwise).
inline bool indexUsable(Storage& s, const BTreeIndex& index) {
  std::uint16_t code = !s.cache ? kNoCacheMemory : (!index.isOpen() ? 6 : 0);
  if (code == 0) return true;
  s.status.setCode(code);
  s.status.succeeded = false;
  return false;
}

inline void shortenKey(const BTreeIndex& index, std::string& key) {
  if (key.size() > index.keyLength) key.resize(index.keyLength);
}

}  // namespace q4::btree_detail
