// The Ui of the command-line program. Without -i nothing waits for input: every message goes
// to standard error and the dialog's preselected answer is taken (OK, Yes, the preset text),
// except that a question whose Yes would discard data is answered No and the I/O error report
// is answered Cancel (give up), so that a script never loops on a failing disk. The password
// dialog takes --passwort once. With -i, questions and the password are read from the
// terminal (the password without echo).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/ui.h"

namespace q4::cli {

class CliUi : public Ui {
 public:
  CliUi(CliIo& io, const CliArgs& args);

  // Questions whose text contains `part` have a Yes that discards data; they are answered No.
  void addDiscardingQuestion(std::string part) { discarding_.push_back(std::move(part)); }
  // How many message boxes were shown (for commands that decide by it).
  int messageCount() const { return messageCount_; }

  MessageAnswer messageBox(const MessageBoxSpec& request) override;
  std::optional<std::string> openFileName(const FileDialogSpec& request) override;
  std::optional<std::string> saveFileName(const FileDialogSpec& request) override;
  bool inputLine(const InputLineSpec& request, std::string& value) override;
  int showDialog(DialogData& dialog) override;
  void beep() override {}
  Pointer setPointer(Pointer pointer) override;

 private:
  bool discardsData(const std::string& text) const;
  std::string readAnswerLine(bool hidden);

  CliIo& io_;
  bool interactive_;
  std::optional<std::string> password_;
  std::vector<std::string> discarding_;
  Pointer pointer_ = Pointer::arrow;
  int messageCount_ = 0;
};

}  // namespace q4::cli
