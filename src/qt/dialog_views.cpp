#include "qt/dialog_views.h"

#include <map>

namespace q4 {

namespace {
// Constructed on first use: registrations run during static initialisation of other files.
std::map<int, DialogView>& registry() {
  static std::map<int, DialogView> views;
  return views;
}
}  // namespace

void registerDialogView(int dialogId, DialogView view) { registry()[dialogId] = std::move(view); }

const DialogView* findDialogView(int dialogId) {
  auto it = registry().find(dialogId);
  return it == registry().end() ? nullptr : &it->second;
}

}  // namespace q4
