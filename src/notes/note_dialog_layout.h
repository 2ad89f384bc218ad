// The geometry of dialog 143 "Notiz" at any size: the three buttons spread evenly along the
// bottom edge (equal gaps left, between and right, 10 pixels above the bottom), the separator
// line across the full width 10 pixels above the buttons, and the edit field filling the rest
// with a margin of 10 pixels. The dialog never gets narrower than four button widths.
#pragma once

#include <array>

namespace q4 {

struct LayoutRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct NoteDialogLayout {
  LayoutRect edit;
  LayoutRect separator;  // a line: height 0
  std::array<LayoutRect, 3> buttons;  // "O&k", "&Abbruch", "&Hilfe"
};

inline constexpr int kNoteDialogMargin = 10;

inline int minimumNoteDialogWidth(int buttonWidth) { return 4 * buttonWidth; }

// For a client area of width × height (the menu bar not included).
NoteDialogLayout layoutNoteDialog(int width, int height, int buttonWidth, int buttonHeight);

}  // namespace q4
