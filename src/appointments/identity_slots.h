// An open-addressing hash index over the entries of a table held elsewhere: each slot holds an
// entry's position (plus one; zero is a free slot) and eight bits of its key's hash, so that the
// index costs a few bytes per entry whatever its keys are, and a probe looks at an entry only
// when those bits agree. The caller gives the hash of a key and tells whether an entry matches;
// the index never sees the keys themselves. Linear probing, at most three quarters full, and
// deletion by moving the following slots back (no tombstones).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace q4 {

class SlotIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  void clear() {
    slots_.clear();
    tags_.clear();
    used_ = 0;
  }
  std::size_t size() const { return used_; }

  // The entry matching the key with hash `h`, or kNone. `matches(entry)`.
  template <class Matches>
  std::uint32_t find(std::uint64_t h, Matches&& matches) const {
    if (slots_.empty()) return kNone;
    const std::uint8_t t = tag(h);
    for (std::size_t at = home(h);; at = next(at)) {
      const std::uint32_t s = slots_[at];
      if (s == 0) return kNone;
      if (tags_[at] == t && matches(s - 1)) return s - 1;
    }
  }

  // Makes `entry` the one found under its key (replacing an entry that matches it).
  // `hashOf(entry)` gives the hash of any entry's key, for growing the index.
  template <class Matches, class HashOf>
  void assign(std::uint64_t h, std::uint32_t entry, Matches&& matches, HashOf&& hashOf) {
    if (4 * (used_ + 1) > 3 * slots_.size()) grow(hashOf);
    const std::uint8_t t = tag(h);
    for (std::size_t at = home(h);; at = next(at)) {
      std::uint32_t& s = slots_[at];
      if (s == 0) {
        s = entry + 1;
        tags_[at] = t;
        ++used_;
        return;
      }
      if (tags_[at] == t && matches(s - 1)) {
        s = entry + 1;
        return;
      }
    }
  }

  // Drops the slot of `entry` (found under hash `h`), when it is there.
  template <class HashOf>
  void erase(std::uint64_t h, std::uint32_t entry, HashOf&& hashOf) {
    if (slots_.empty()) return;
    std::size_t at = home(h);
    for (;; at = next(at)) {
      if (slots_[at] == 0) return;
      if (slots_[at] == entry + 1) break;
    }
    // Move back every following slot whose home lies at or before the hole.
    for (std::size_t hole = at, probe = next(at);; probe = next(probe)) {
      const std::uint32_t s = slots_[probe];
      if (s == 0) {
        slots_[hole] = 0;
        break;
      }
      const std::size_t want = home(hashOf(s - 1));
      const bool stays = hole <= probe ? (hole < want && want <= probe) : (hole < want || want <= probe);
      if (!stays) {
        slots_[hole] = s;
        tags_[hole] = tags_[probe];
        hole = probe;
      }
    }
    --used_;
  }

  // Room for `count` entries without growing; only for an empty index.
  void reserve(std::size_t count) {
    if (used_ == 0 && 4 * count > 3 * slots_.size()) {
      slots_.assign(count + count / 3 + 16, 0);
      tags_.assign(slots_.size(), 0);
    }
  }

 private:
  // The slot range taken from the hash's high bits (any size, not only powers of two).
  std::size_t home(std::uint64_t h) const {
    return static_cast<std::size_t>((static_cast<unsigned __int128>(h) * slots_.size()) >> 64);
  }
  std::size_t next(std::size_t at) const { return at + 1 == slots_.size() ? 0 : at + 1; }
  // Bits of the hash that home() does not use.
  static std::uint8_t tag(std::uint64_t h) { return static_cast<std::uint8_t>(h); }

  template <class HashOf>
  void grow(HashOf&& hashOf) {
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(old.size() + old.size() / 2 + 16, 0);
    tags_.assign(slots_.size(), 0);
    for (std::uint32_t s : old) {
      if (s == 0) continue;
      const std::uint64_t h = hashOf(s - 1);
      std::size_t at = home(h);
      while (slots_[at] != 0) at = next(at);
      slots_[at] = s;
      tags_[at] = tag(h);
    }
  }

  std::vector<std::uint32_t> slots_;
  std::vector<std::uint8_t> tags_;  // beside each slot
  std::size_t used_ = 0;
};

}  // namespace q4
