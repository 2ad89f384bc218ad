// Windows wide enough for their captions: a window manager cuts a title that does not fit
// ("Zeitra…eben"), so every dialog and message box of the program is made at least as wide as
// its caption needs, measured in the title bar's bold font with room for the icon and the
// title bar's buttons. Installed once per application, it applies to every dialog as it is
// shown; message boxes, which lay themselves out anew when shown, get the width from
// fitCaption before they are shown.
#pragma once

class QString;
class QMessageBox;
class QWidget;

namespace q4 {

// The width a window needs for `caption` in its title bar.
int captionWidth(const QString& caption);

// Watches the application's dialogs from now on (once; later calls do nothing).
void installCaptionFitting();

// A message box made wide enough for its caption (its layout is widened, not its text wrapped).
void fitCaption(QMessageBox& box);

}  // namespace q4
