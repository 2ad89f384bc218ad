// The Ui of the windowed program: German message boxes, the file dialogs, the one-line input
// dialog, the registered dialog views, the beep and the hourglass pointer. Texts arrive and
// leave in Windows-1252 and are converted at this boundary only.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/ui.h"

namespace q4 {

class QtUi : public Ui {
 public:
  // `parent` owns the dialogs; without one the active window does.
  // Every dialog of the application is made wide enough for its caption from now on.
  explicit QtUi(QWidget* parent = nullptr);
  void setParentWidget(QWidget* parent) { parent_ = parent; }

  MessageAnswer messageBox(const MessageBoxSpec& request) override;
  std::optional<FilePath> openFileName(const FileDialogSpec& request) override;
  std::optional<FilePath> saveFileName(const FileDialogSpec& request) override;
  bool inputLine(const InputLineSpec& request, std::string& value) override;
  int showDialog(DialogData& dialog) override;
  void beep() override;
  Pointer setPointer(Pointer pointer) override;

 private:
  QWidget* parentWidget() const;
  std::optional<FilePath> fileName(const FileDialogSpec& request, bool save);

  QPointer<QWidget> parent_;
  Pointer pointer_ = Pointer::arrow;
};

// The caption a message box shows: its own, or for a question "Achtung!", or else the
// program's title.
std::string messageCaption(const MessageBoxSpec& request);

}  // namespace q4
