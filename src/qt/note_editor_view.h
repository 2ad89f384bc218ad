// The views of the note editor: dialog 143 "Notiz" (the edit field under menu 101, the buttons
// spread along the bottom edge), the search dialogs 144 "Suchen" and 145 "Ersetzen", and the
// hint 146 before the first note of a file. They register themselves with the dialog registry.
//
// The edit field is a QPlainTextEdit; QtNoteEditField presents it to the editor model in the
// model's terms: Windows-1252 text with CR LF line ends and byte offsets into that text.
#pragma once

#include <QPlainTextEdit>
#include <functional>

#include "notes/note_edit_field.h"

namespace q4 {

// The note's text widget: refuses typing and cuts pasting beyond the 65519 bytes a note holds
// (a line end counting two), with a beep.
class NoteTextEdit : public QPlainTextEdit {
 public:
  explicit NoteTextEdit(QWidget* parent = nullptr);
  // Bytes that can still go in, the selection being replaced.
  std::size_t room() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

class QtNoteEditField : public NoteEditField {
 public:
  explicit QtNoteEditField(NoteTextEdit& edit) : edit_(edit) {}

  std::string text() const override;
  void setText(const std::string& text) override;
  std::size_t selectionStart() const override;
  std::size_t selectionEnd() const override;
  void setSelection(std::size_t start, std::size_t end) override;
  void replaceSelection(const std::string& text) override;
  bool modified() const override;
  void setModified(bool modified) override;
  bool canUndo() const override;
  void undo() override { edit_.undo(); }
  void cut() override { edit_.cut(); }
  void copy() override { edit_.copy(); }
  void paste() override { edit_.paste(); }
  void deleteSelection() override;

 private:
  NoteTextEdit& edit_;
};

// Whoever provides the help viewer installs this; the "&Hilfe" buttons of the note dialogs call
// it with the dialog's number as the help context. Without a handler they are disabled.
void setNoteHelpHandler(std::function<void(int helpContext)> handler);

}  // namespace q4
