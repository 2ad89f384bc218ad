/*
 * Parses an edit field by hand in a wider type, so range errors are noticed before narrowing.
 * `value` is written only on success.
 */
#include "platform/dialog_fields.h"

#include <climits>

namespace q4 {

bool readEditNumber(std::string_view text, int& value) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return false;
  const std::string_view t = text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  const bool negative = t[0] == '-';
  if (i == t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    // The extra 1 lets the digits of -2147483648 through; the check after the sign refuses
    // +2147483648.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;  // stops before any overflow
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace q4
