// The button row most dialogs end with: "O&k" (the default, accepting), "&Abbruch" (rejecting)
// and "&Hilfe" with the dialog's help topic, right-aligned.
#pragma once

class QDialog;
class QHBoxLayout;

namespace q4 {

// The buttons are named "ok" and "cancel" for tests and key handling; `okText` lets a dialog
// spell its "O&k" as its own text does.
QHBoxLayout* okCancelHelpRow(QDialog& dialog, const char* okText = "O&k");

}  // namespace q4
