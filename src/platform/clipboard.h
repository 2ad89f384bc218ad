// The system clipboard as the models see it: plain text (Windows-1252) and blocks of bytes under
// registered format names, all set at once. The Qt implementation lives in src/qt/; tests use
// MemoryClipboard.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace q4 {

class Clipboard {
 public:
  using Formats = std::map<std::string, std::vector<std::uint8_t>>;
  virtual ~Clipboard() = default;
  // Replaces the whole content: the text and every named block.
  virtual void set(const std::string& text, const Formats& formats) = 0;
  // None when the clipboard holds no block of that name (or no text).
  virtual std::optional<std::vector<std::uint8_t>> data(const std::string& format) const = 0;
  virtual std::optional<std::string> text() const = 0;
};

// A clipboard in memory, for tests and for a program without a display.
class MemoryClipboard : public Clipboard {
 public:
  void set(const std::string& text, const Formats& formats) override {
    text_ = text;
    formats_ = formats;
  }
  void setText(const std::string& text) {
    text_ = text;
    formats_.clear();
  }
  std::optional<std::vector<std::uint8_t>> data(const std::string& format) const override {
    auto it = formats_.find(format);
    if (it == formats_.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> text() const override { return text_; }

 private:
  std::optional<std::string> text_;
  Formats formats_;
};

}  // namespace q4
