/*
 * Keeps a text, a selection as two offsets into it and one undo step. Cutting and deleting go
 * through replaceSelection(), which saves the state that undo() swaps back.
 */
#include "notes/note_edit_field.h"

#include <algorithm>
#include <utility>

namespace q4 {

void TextEditField::setText(const std::string& text) {
  text_ = text;
  start_ = end_ = 0;
  // The saved state belongs to the previous text.
  canUndo_ = false;
}

void TextEditField::setSelection(std::size_t start, std::size_t end) {
  // Ordering and clamping keep start_ <= end_ <= the text's size, which replaceSelection() and
  // copy() rely on.
  if (start > end) std::swap(start, end);
  start_ = std::min(start, text_.size());
  end_ = std::min(end, text_.size());
}

void TextEditField::replaceSelection(const std::string& text) {
  // Saved before the edit, overwriting the previous undo step.
  undoText_ = text_;
  undoStart_ = start_;
  undoEnd_ = end_;
  canUndo_ = true;
  text_.replace(start_, end_ - start_, text);
  start_ = end_ = start_ + text.size();
  modified_ = true;
}

void TextEditField::undo() {
  if (!canUndo_) return;
  // Undoing the undo restores the edit, as the platform's single-level undo does.
  std::swap(text_, undoText_);
  std::swap(start_, undoStart_);
  std::swap(end_, undoEnd_);
  modified_ = true;
}

void TextEditField::cut() {
  if (!hasSelection()) return;
  copy();
  deleteSelection();
}

void TextEditField::copy() {
  if (hasSelection()) clipboard = text_.substr(start_, end_ - start_);
}

void TextEditField::deleteSelection() {
  if (hasSelection()) replaceSelection("");
}

}  // namespace q4
