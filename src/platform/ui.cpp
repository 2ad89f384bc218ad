#include "platform/ui.h"

namespace q4 {

MessageAnswer showError(Ui& ui, const std::string& text) {
  return ui.messageBox({text, "", MessageIcon::exclamation, MessageButtons::ok});
}

MessageAnswer askQuestion(Ui& ui, const std::string& text, MessageButtons buttons) {
  return ui.messageBox({text, "Achtung!", MessageIcon::question, buttons});
}

}  // namespace q4
