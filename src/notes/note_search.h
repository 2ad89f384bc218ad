// Searching and replacing in a note: the editor's SearchSettings (kept while the editor is
// open), the dialogs 144 "Suchen" and 145 "Ersetzen" that fill them, and the text search with
// or without regard to letter case in the Windows character set.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace q4 {

inline constexpr std::size_t kMaxSearchTextLength = 80;

struct SearchSettings {
  std::string searchText;   // up to 80 characters
  bool caseSensitive = false;
  std::string replaceText;  // up to 80 characters
  bool replaceAll = false;
  bool confirmReplace = false;
  bool isReplace = false;   // the last command was "&Ersetzen"
};

// Dialog 144 "Suchen": edit 100 "&Suchen nach", check box 101.
struct FindDialog : DialogData {
  static constexpr int kId = 144;
  int dialogId() const override { return kId; }
  std::string searchText;
  bool caseSensitive = false;
};

// Dialog 145 "Ersetzen": edits 100 "&Suchen nach" and 102 "&Ersetzen durch", check boxes 101
// (letter case), 103 "&Alles ersetzen" and 104 "&Bestätigen".
struct ReplaceDialog : DialogData {
  static constexpr int kId = 145;
  int dialogId() const override { return kId; }
  std::string searchText;
  std::string replaceText;
  bool caseSensitive = false;
  bool replaceAll = false;
  bool confirmReplace = false;
};

// Where `needle` first occurs in `text` at or after `from`; npos when it does not (or when
// the needle is empty).
std::size_t findInNote(std::string_view text, std::size_t from, std::string_view needle, bool caseSensitive);

// The message for a search text that was not found: the text, cut to 60 characters, in quotes,
// then " nicht gefunden.".
std::string notFoundText(std::string_view searchText);

}  // namespace q4
