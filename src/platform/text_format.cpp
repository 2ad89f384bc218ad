/*
 * Edits a copy and searches once, so a "%s" inside `name` stays literal.
 */
#include "platform/text_format.h"

namespace q4 {

std::string insertName(std::string_view text, std::string_view name) {
  std::string s(text);
  const std::size_t at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, name);
  return s;
}

}  // namespace q4
