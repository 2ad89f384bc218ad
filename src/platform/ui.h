// The person at the screen, as the program's models see them: message boxes, the file
// dialogs, the one-line input dialog, every modal dialog as a struct of control values, the
// beep and the mouse pointer. The Qt implementation lives in src/qt/; the tests answer from a
// script (tests/support/scripted_ui.h). All texts are in the in-memory character set
// (Windows-1252); the names of files are FilePaths.
#pragma once

#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_path.h"

namespace q4 {

enum class MessageIcon { none, exclamation, question, stop, information };
enum class MessageButtons { ok, okCancel, yesNo, yesNoCancel };
enum class MessageAnswer { ok, cancel, yes, no };

struct MessageBoxSpec {
  std::string text;
  std::string caption;  // empty: the program's default caption
  MessageIcon icon = MessageIcon::none;
  MessageButtons buttons = MessageButtons::ok;
  // Non-zero: the box also has "&Hilfe", which shows this help topic and leaves the box open.
  int helpContext = 0;
  // The file the text names: shown in place of the text's "%s", spelled as the system has it.
  std::optional<FilePath> name = std::nullopt;
};

// A message's text as the person reads it, in UTF-8: the text converted, the file's name in
// its place.
std::string messageTextUtf8(const MessageBoxSpec& request);

struct FileDialogSpec {
  std::string title;
  // Pairs of description and patterns, e.g. {"Termindateien (*.TQ4)", "*.TQ4"}.
  std::vector<std::pair<std::string, std::string>> filters;
  FilePath initialName;
  FilePath initialDirectory;
  // When set, only the files it accepts (by their full path) are listed; folders always are.
  std::function<bool(const FilePath&)> accept;
};

struct InputLineSpec {
  std::string caption;
  std::string prompt;
  int maxLength = 255;
  bool password = false;  // the characters are not shown
};

// The dialog buttons every dialog answers with; dialogs may add their own ids.
constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;

// Base of the struct of a modal dialog: its resource number names it, the derived struct holds
// the values of its controls. The Ui shows the values and fills them back in.
struct DialogData {
  virtual ~DialogData() = default;
  virtual int dialogId() const = 0;
};

enum class Pointer { arrow, hourglass };

class Ui {
 public:
  virtual ~Ui() = default;
  virtual MessageAnswer messageBox(const MessageBoxSpec& request) = 0;
  virtual std::optional<FilePath> openFileName(const FileDialogSpec& request) = 0;
  virtual std::optional<FilePath> saveFileName(const FileDialogSpec& request) = 0;
  // Answers false when the person cancels; `value` comes in as the preset text.
  virtual bool inputLine(const InputLineSpec& request, std::string& value) = 0;
  // Shows a modal dialog and answers the button that closed it (kDialogOk, kDialogCancel or a
  // dialog's own id).
  virtual int showDialog(DialogData& dialog) = 0;
  virtual void beep() = 0;
  // Sets the mouse pointer and answers the previous one.
  virtual Pointer setPointer(Pointer pointer) = 0;
};

// The hourglass for the lifetime of the object.
class WaitCursor {
 public:
  explicit WaitCursor(Ui& ui) : ui_(ui), previous_(ui.setPointer(Pointer::hourglass)) {}
  ~WaitCursor() { ui_.setPointer(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Ui& ui_;
  Pointer previous_;
};

// Message-box shorthands in the program's house style: errors with the exclamation icon and
// no caption, questions with the caption "Achtung!", Yes and No and the question icon.
MessageAnswer showError(Ui& ui, const std::string& text);
MessageAnswer askQuestion(Ui& ui, const std::string& text,
                          MessageButtons buttons = MessageButtons::yesNo);
// The same for a text that names a file at its "%s".
MessageAnswer showError(Ui& ui, const std::string& text, const FilePath& name);
MessageAnswer askQuestion(Ui& ui, const std::string& text, const FilePath& name,
                          MessageButtons buttons = MessageButtons::yesNo);

}  // namespace q4
