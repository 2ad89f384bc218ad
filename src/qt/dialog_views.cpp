/*
 * Keeps the dialog views by id, and a stack of the dialogs now running. Registering wraps a view
 * so that its id is on the stack while it runs; nested dialogs thus report the innermost id, and 0
 * means none.
 */
#include "qt/dialog_views.h"

#include <map>
#include <vector>

namespace q4 {

namespace {
// Constructed on first use: registrations run during static initialisation of other files.
std::map<int, DialogView>& registry() {
  static std::map<int, DialogView> views;
  return views;
}

std::vector<int>& runningDialogs() {
  static std::vector<int> ids;
  return ids;
}
}  // namespace

void registerDialogView(int dialogId, DialogView view) {
  registry()[dialogId] = [dialogId, view = std::move(view)](DialogData& dialog, QWidget* parent) {
    runningDialogs().push_back(dialogId);
    // Popping in a destructor removes the id even when the view throws.
    struct Leave {
      ~Leave() { runningDialogs().pop_back(); }
    } leave;
    return view(dialog, parent);
  };
}

int currentDialogId() { return runningDialogs().empty() ? 0 : runningDialogs().back(); }

const DialogView* findDialogView(int dialogId) {
  auto it = registry().find(dialogId);
  return it == registry().end() ? nullptr : &it->second;
}

}  // namespace q4
