// The Ui of the command-line program. Without -i nothing waits for input: every message goes
// to standard error and the dialog's preselected answer is taken (OK, Yes, the preset text),
// except that a question whose Yes would discard data is answered No and the I/O error report
// is answered Cancel (give up), so that a script never loops on a failing disk. The password
// dialog takes --passwort once; without it and without -i no password is tried at all. With -i,
// questions and the password are read from the terminal (the password without echo). The
// placement questions are answered as placement_questions.h says.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/placement_questions.h"
#include "platform/ui.h"

namespace q4::cli {

class CliUi : public Ui {
 public:
  CliUi(CliIo& io, const CliArgs& args);

  // Questions whose text contains `part` have a Yes that discards data; they are answered No.
  void addDiscardingQuestion(std::string part) { discarding_.push_back(std::move(part)); }
  // How many message boxes were shown (for commands that decide by it).
  int messageCount() const { return messageCount_; }
  // The answers to the placement questions, and how many were refused.
  const PlacementQuestions& placement() const { return placement_; }
  // A protected file was opened without --passwort and without -i: no password was tried.
  bool passwordMissing() const { return passwordMissing_; }

  MessageAnswer messageBox(const MessageBoxSpec& request) override;
  std::optional<FilePath> openFileName(const FileDialogSpec& request) override;
  std::optional<FilePath> saveFileName(const FileDialogSpec& request) override;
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
  bool passwordGiven_;
  std::vector<std::string> discarding_;
  PlacementQuestions placement_;
  bool passwordMissing_ = false;
  bool passwordRefused_ = false;  // no further tries: the repeated reports are left out
  Pointer pointer_ = Pointer::arrow;
  int messageCount_ = 0;
};

}  // namespace q4::cli
