// The file filters of the import and export dialogs, as plain data for every Ui (the Qt file
// dialogs show them; the first pair is the one preselected).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace q4 {

using FileFilters = std::vector<std::pair<std::string, std::string>>;

inline FileFilters importFileFilters() {
  return {{"Termindateien (*.TQ4)", "*.TQ4"},
          {"dBase III+ (*.DBF)", "*.DBF"},
          {"ASCII-Dateien (*.TXT)", "*.TXT"},
          {"iCalendar (*.ICS)", "*.ICS"},
          {"Alle Dateien (*.*)", "*"}};
}

inline FileFilters exportFileFilters() {
  return {{"Termindateien (*.TQ4)", "*.TQ4"},
          {"dBase III+ (*.DBF)", "*.DBF"},
          {"ASCII-Dateien (*.TXT)", "*.TXT"},
          {"iCalendar (*.ICS)", "*.ICS"},
          {"Alle Dateien (*.*)", "*"}};
}

}  // namespace q4
