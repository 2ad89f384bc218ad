/*
 * Lays the dialog out from the bottom up: buttons, separator above them, edit field in what
 * remains.
 */
#include "notes/note_dialog_layout.h"

#include <algorithm>

namespace q4 {

NoteDialogLayout layoutNoteDialog(int width, int height, int buttonWidth, int buttonHeight) {
  width = std::max(width, minimumNoteDialogWidth(buttonWidth));
  NoteDialogLayout layout;
  // With width 500 and buttons of 80 the gap is 65, and the buttons start at 65, 210 and 355.
  const int gap = (width - 3 * buttonWidth) / 4;
  const int buttonY = height - kNoteDialogMargin - buttonHeight;
  for (int i = 0; i < 3; ++i) layout.buttons[static_cast<std::size_t>(i)] = {gap + i * (buttonWidth + gap), buttonY, buttonWidth, buttonHeight};
  layout.separator = {0, buttonY - kNoteDialogMargin, width, 0};
  const int editBottom = layout.separator.y - kNoteDialogMargin;
  // A very low window gives an empty field, not a negative size.
  layout.edit = {kNoteDialogMargin, kNoteDialogMargin, std::max(0, width - 2 * kNoteDialogMargin),
                 std::max(0, editBottom - kNoteDialogMargin)};
  return layout;
}

}  // namespace q4
