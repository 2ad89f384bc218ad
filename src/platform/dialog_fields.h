// Reading what the person typed into the edit fields of a dialog.
#pragma once

#include <string_view>

namespace q4 {

// Reads an edit as a whole number: blanks around it allowed, an optional sign, then digits only.
// False when the text is no number or lies outside the range of int.
bool readEditNumber(std::string_view text, int& value);

}  // namespace q4
