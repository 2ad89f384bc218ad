// A Ui for tests: every message box, file dialog, input line and dialog takes its answer from
// a queue filled by the test, and everything shown is recorded so that tests can assert on
// texts, captions, icons and buttons. An interaction the script did not expect fails the test.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <stdexcept>
#include <variant>
#include <vector>

#include "platform/ui.h"

namespace q4::testing {

struct Shown {
  enum class Kind { message, openFile, saveFile, input, dialog, beep };
  Kind kind;
  std::string text;     // message text, input prompt, dialog title
  std::string caption;
  MessageIcon icon = MessageIcon::none;
  MessageButtons buttons = MessageButtons::ok;
  int dialogId = 0;
  int helpContext = 0;  // a message box's help topic
  std::string proposal;  // a file dialog's proposed name, the system's bytes
};

// A message's text as the program holds its texts, the file it names put in at its "%s": what
// the tests compare with insertName(text, name).
std::string heldMessageText(const MessageBoxSpec& request);

class ScriptedUi : public Ui {
 public:
  using DialogAnswer = std::function<int(DialogData&)>;

  // Queueing answers, in the order the program will ask.
  ScriptedUi& answer(MessageAnswer a);
  ScriptedUi& answerFile(std::optional<FilePath> name);
  // The name as the dialog hands it back: the system's bytes.
  ScriptedUi& answerFile(std::string name);
  ScriptedUi& answerFile(const char* name) { return answerFile(std::string(name)); }
  ScriptedUi& answerFile(std::nullopt_t) { return answerFile(std::optional<FilePath>()); }
  // A file dialog confirmed with the name it proposed, unchanged.
  ScriptedUi& acceptProposedFile();
  ScriptedUi& answerInput(std::optional<std::string> text);  // nullopt: cancelled
  ScriptedUi& answerDialog(DialogAnswer fill);
  // A typed dialog answer: the function fills the struct and returns the button.
  template <class D>
  ScriptedUi& answerDialogAs(std::function<int(D&)> fill) {
    return answerDialog([fill](DialogData& d) {
      auto* typed = dynamic_cast<D*>(&d);
      if (!typed) throw std::logic_error("dialog of another type shown");
      return fill(*typed);
    });
  }

  const std::vector<Shown>& shown() const { return shown_; }
  std::vector<std::string> messages() const;  // texts of the message boxes, in order
  const Shown* lastMessage() const;
  bool exhausted() const { return queue_.empty(); }
  void clear() {
    shown_.clear();
    queue_.clear();
  }
  Pointer pointer() const { return pointer_; }
  int hourglassCount() const { return hourglassCount_; }

  MessageAnswer messageBox(const MessageBoxSpec& request) override;
  std::optional<FilePath> openFileName(const FileDialogSpec& request) override;
  std::optional<FilePath> saveFileName(const FileDialogSpec& request) override;
  bool inputLine(const InputLineSpec& request, std::string& value) override;
  int showDialog(DialogData& dialog) override;
  void beep() override;
  Pointer setPointer(Pointer pointer) override;

 private:
  struct InputAnswer {
    std::optional<std::string> text;
  };
  struct FileAnswer {
    std::optional<FilePath> name;
    bool asProposed = false;
  };
  std::optional<FilePath> fileAnswer(Shown::Kind kind, const FileDialogSpec& request);
  using Answer = std::variant<MessageAnswer, FileAnswer, InputAnswer, DialogAnswer>;

  template <class T>
  std::optional<T> take(const char* what, const std::string& detail);

  std::deque<Answer> queue_;
  std::vector<Shown> shown_;
  Pointer pointer_ = Pointer::arrow;
  int hourglassCount_ = 0;
};

}  // namespace q4::testing
