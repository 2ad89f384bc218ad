// Texts kept one after another in blocks of a megabyte, each named by where it begins. The
// blocks never move: the arena grows without copying what it holds, so that it never holds
// an old and a new copy of everything at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace q4 {

class TextArena {
 public:
  static constexpr unsigned kBlockBits = 20;
  static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;
  static constexpr std::size_t kMaxBlocks = std::size_t{1} << (32 - kBlockBits);

  // Where the two texts, appended together, begin; a text longer than a block gets one of its
  // own. Throws length_error when the arena would name more than 4 GiB.
  std::uint32_t append(std::string_view a, std::string_view b = {}) {
    const std::size_t length = a.size() + b.size();
    if (blocks_.empty() || blocks_.back().size() + length > kBlock) {
      if (blocks_.size() == kMaxBlocks) throw std::length_error("text arena too large");
      blocks_.emplace_back().reserve(length > kBlock ? length : kBlock);
    }
    std::string& block = blocks_.back();
    const auto at = static_cast<std::uint32_t>(((blocks_.size() - 1) << kBlockBits) | block.size());
    block.append(a).append(b);
    size_ += length;
    return at;
  }
  std::string_view view(std::uint32_t at, std::size_t length) const {
    if (length == 0) return {};
    return {blocks_[at >> kBlockBits].data() + (at & (kBlock - 1)), length};
  }
  // The bytes held.
  std::size_t size() const { return size_; }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }

 private:
  std::vector<std::string> blocks_;
  std::size_t size_ = 0;
};

}  // namespace q4
