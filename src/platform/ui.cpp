/*
 * Builds message-box requests and the text they display. The shorthands fill a MessageBoxSpec and
 * return the answer of Ui::messageBox unchanged. A file name travels apart from the text until
 * messageTextUtf8 joins the two.
 */
#include "platform/ui.h"

#include "platform/codepage.h"

namespace q4 {

std::string messageTextUtf8(const MessageBoxSpec& request) {
  std::string text = ansiToUtf8(request.text);
  // The name goes in after the conversion, so that ansiToUtf8 sees only the Windows-1252 text.
  if (request.name) {
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, request.name->display());
  }
  return text;
}

MessageAnswer showError(Ui& ui, const std::string& text) {
  return ui.messageBox({text, "", MessageIcon::exclamation, MessageButtons::ok});
}

MessageAnswer askQuestion(Ui& ui, const std::string& text, MessageButtons buttons) {
  return ui.messageBox({text, "Achtung!", MessageIcon::question, buttons});
}

MessageAnswer showError(Ui& ui, const std::string& text, const FilePath& name) {
  return ui.messageBox({text, "", MessageIcon::exclamation, MessageButtons::ok, 0, name});
}

MessageAnswer askQuestion(Ui& ui, const std::string& text, const FilePath& name, MessageButtons buttons) {
  return ui.messageBox({text, "Achtung!", MessageIcon::question, buttons, 0, name});
}

}  // namespace q4
