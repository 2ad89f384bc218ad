// The system clipboard through Qt: the text as Unicode, each named block as a MIME format of
// its own ("application/x-" and the name in lower case), all set in one QMimeData.
#pragma once

#include "platform/clipboard.h"

namespace q4 {

class QtClipboard : public Clipboard {
 public:
  void set(const std::string& text, const Formats& formats) override;
  std::optional<std::vector<std::uint8_t>> data(const std::string& format) const override;
  std::optional<std::string> text() const override;
};

}  // namespace q4
