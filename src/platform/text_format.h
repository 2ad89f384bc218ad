// Filling in the messages of the program: the texts carry a "%s" where a file or other name
// goes ("Datei %s nicht gefunden!").
#pragma once

#include <string>
#include <string_view>

namespace q4 {

// `text` with its first "%s" replaced by `name`; a text without one stays as it is.
std::string insertName(std::string_view text, std::string_view name);

}  // namespace q4
