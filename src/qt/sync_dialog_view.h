// "Datei → Abgleichen..." in JQW: the sync command of the window's file with a progress dialog
// over the frame while it runs.
#pragma once

class QWidget;

namespace q4 {

struct ExchangeWindow;
class Profile;

void synchronizeWithProgress(ExchangeWindow& window, Profile& profile, QWidget* parent);

}  // namespace q4
