// The registry of dialog views. A model shows a dialog by handing its struct to Ui::showDialog;
// the Qt Ui looks the struct's dialogId() up here and runs the view registered for it, which
// shows the values, lets the person edit them, writes them back and answers the button that
// closed the dialog (kDialogOk, kDialogCancel or the dialog's own id).
//
// A view file registers itself with a static object:
//   static const q4::DialogViewRegistration reg(105, [](q4::DialogData& d, QWidget* parent) {
//     auto& data = static_cast<q4::AppointmentDialog&>(d); ... return q4::kDialogOk; });
#pragma once

#include <functional>

class QWidget;

namespace q4 {

struct DialogData;

using DialogView = std::function<int(DialogData& dialog, QWidget* parent)>;

// Registers the view of a dialog id; a later registration replaces an earlier one.
void registerDialogView(int dialogId, DialogView view);
// The view of a dialog id, or null when none is registered.
const DialogView* findDialogView(int dialogId);
// The id of the innermost dialog whose view is running, 0 outside every view. Controls a view
// builds (the "&Hilfe" button) find their dialog through it.
int currentDialogId();

struct DialogViewRegistration {
  DialogViewRegistration(int dialogId, DialogView view) {
    registerDialogView(dialogId, std::move(view));
  }
};

}  // namespace q4
