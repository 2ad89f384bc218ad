// The multi-line edit field the note editor works on, as the editor model sees it: the text
// (Windows-1252, lines ending in CR LF), the selection as byte offsets into that text, the
// modified flag, and the field's own undo and clipboard commands. The Qt view adapts its text
// widget to it; TextEditField is a plain implementation for tests and for running the editor
// without a screen.
#pragma once

#include <cstddef>
#include <string>

namespace q4 {

class NoteEditField {
 public:
  virtual ~NoteEditField() = default;

  virtual std::string text() const = 0;
  // Replaces the whole text and puts the caret at the start; leaves the modified flag alone.
  virtual void setText(const std::string& text) = 0;
  // start <= end; the caret is at the end.
  virtual std::size_t selectionStart() const = 0;
  virtual std::size_t selectionEnd() const = 0;
  virtual void setSelection(std::size_t start, std::size_t end) = 0;
  // Puts `text` in place of the selection (an insertion at the caret when nothing is
  // selected), with the caret after it; an edit that can be undone and marks the text modified.
  virtual void replaceSelection(const std::string& text) = 0;

  virtual bool modified() const = 0;
  virtual void setModified(bool modified) = 0;

  virtual bool canUndo() const = 0;
  virtual void undo() = 0;
  virtual void cut() = 0;
  virtual void copy() = 0;
  virtual void paste() = 0;
  virtual void deleteSelection() = 0;

  bool hasSelection() const { return selectionEnd() > selectionStart(); }
  std::size_t length() const { return text().size(); }
};

// An edit field in memory with one level of undo and a clipboard of its own.
class TextEditField : public NoteEditField {
 public:
  std::string text() const override { return text_; }
  void setText(const std::string& text) override;
  std::size_t selectionStart() const override { return start_; }
  std::size_t selectionEnd() const override { return end_; }
  void setSelection(std::size_t start, std::size_t end) override;
  void replaceSelection(const std::string& text) override;
  bool modified() const override { return modified_; }
  void setModified(bool modified) override { modified_ = modified; }
  bool canUndo() const override { return canUndo_; }
  void undo() override;
  void cut() override;
  void copy() override;
  void paste() override { replaceSelection(clipboard); }
  void deleteSelection() override;

  // What the person types: replaces the selection.
  void type(const std::string& text) { replaceSelection(text); }

  std::string clipboard;

 private:
  std::string text_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool modified_ = false;
  bool canUndo_ = false;
  std::string undoText_;
  std::size_t undoStart_ = 0;
  std::size_t undoEnd_ = 0;
};

}  // namespace q4
