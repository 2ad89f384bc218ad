// The person of a bench program: every question answered with its first choice, so that
// nothing waits.
#pragma once

#include "platform/ui.h"

namespace q4 {

class QuietUi : public Ui {
 public:
  MessageAnswer messageBox(const MessageBoxSpec&) override { return MessageAnswer::ok; }
  std::optional<FilePath> openFileName(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<FilePath> saveFileName(const FileDialogSpec&) override { return std::nullopt; }
  bool inputLine(const InputLineSpec&, std::string&) override { return false; }
  int showDialog(DialogData&) override { return kDialogOk; }
  void beep() override {}
  Pointer setPointer(Pointer p) override { return p; }
};

}  // namespace q4
