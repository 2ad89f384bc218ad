// The QApplication of the Qt tests (offscreen) and a helper that acts on the next modal
// dialog once its event loop runs.
#pragma once

#include <QWidget>
#include <functional>

namespace q4::testing {

// Calls `act` with the next modal widget as soon as it is shown (polling the event loop of
// whatever exec() is running). The dialog must be closed by `act`.
void whenModalShown(std::function<void(QWidget* modal)> act);

}  // namespace q4::testing
