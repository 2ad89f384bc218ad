// The calendar part of the frame; see calendar_commands_view.h.
#include "qt/calendar_commands_view.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "qt/calendar_window_view.h"
#include "qt/main_frame.h"

namespace q4 {

CalendarDesk::CalendarDesk(MainFrame& frame)
    : QObject(&frame), frame_(frame), windows_(frame.model().ui()) {
  setObjectName("calendarDesk");
  commands_ = std::make_unique<CalendarCommands>(frame.model(), fs_, clock_, calendars_, windows_);
  windows_.onOpened = [this](CalendarWindow& window) {
    auto* view = new CalendarWindowView(window, windows_);
    QMdiSubWindow* sub = frame_.addChildWindow(view);
    sub->setWindowTitle(view->windowTitle());
    connect(view, &QWidget::windowTitleChanged, sub, &QMdiSubWindow::setWindowTitle);
    // Minimized windows skip repaints and switch "&Symbole anordnen" on.
    connect(sub, &QMdiSubWindow::windowStateChanged, view,
            [view](Qt::WindowStates, Qt::WindowStates now) {
              if (CalendarWindow* model = view->model()) model->setMinimized(now & Qt::WindowMinimized);
            });
    sub->adjustSize();
    view->focusChild()->setFocus();
  };
  // The frame remembers which calendar window is active.
  connect(frame.mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    auto* view = sub ? qobject_cast<CalendarWindowView*>(sub->widget()) : nullptr;
    windows_.setActiveWindow(view ? view->model() : nullptr);
  });
}

CalendarDesk::~CalendarDesk() {
  // Views still open let go of their models before the models go.
  windows_.onOpened = nullptr;
  windows_.closeAll();
}

CalendarDesk* calendarDeskOf(MainFrame& frame) { return frame.findChild<CalendarDesk*>("calendarDesk"); }

bool loadDefaultCalendar(MainFrame& frame) {
  CalendarDesk* desk = calendarDeskOf(frame);
  return desk && desk->commands().loadDefaultDefinition();
}

namespace {

const FrameSetupRegistration registration([](MainFrame& frame) { new CalendarDesk(frame); });

}  // namespace

}  // namespace q4
