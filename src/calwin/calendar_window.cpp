// The calendar window models and their list; see calendar_window.h.
#include "calwin/calendar_window.h"

#include <algorithm>

#include "calwin/parse_date.h"

namespace q4 {

// Keeps all open calendar windows on one day. A button, key or click moves the date of the
// window's definition through its navigator, whose broadcast goes to the list; the list then calls
// dateChanged on each window, including the one that started it, and the repaint happens there.
// The list owns the windows, while a window only refers to its list and definition, so both must
// outlive it. Views take part through callbacks, which may be empty. The list also holds what
// windows share: the start date and the number of minimized windows.
const char* calendarWindowTitle(CalendarWindowKind kind) {
  switch (kind) {
    case CalendarWindowKind::month: return "Kalender";
    case CalendarWindowKind::info: return "Informationen";
    case CalendarWindowKind::calculations: return "Berechnungen";
  }
  return "";
}

int calendarWindowHelpContext(CalendarWindowKind kind) {
  switch (kind) {
    case CalendarWindowKind::month: return 72;
    case CalendarWindowKind::info: return 74;
    case CalendarWindowKind::calculations: return 73;
  }
  return 0;
}

int calendarWindowFocusId(CalendarWindowKind kind) {
  switch (kind) {
    case CalendarWindowKind::month: return 310;
    case CalendarWindowKind::info: return 312;
    case CalendarWindowKind::calculations: return 313;
  }
  return 0;
}

CalendarWindow::CalendarWindow(CalendarWindowList& list, CalendarDefinition& definition,
                               CalendarWindowKind kind)
    : list_(list),
      definition_(definition),
      kind_(kind),
      navigator_(definition, [&list](DayNumber dn) { list.broadcastDate(dn); }),
      grid_(definition) {
  grid_.refresh();
}

std::string CalendarWindow::caption() const {
  return std::string(calendarWindowTitle(kind_)) + " - " + definition_.fileName().heldName();
}

void CalendarWindow::setMinimized(bool minimized) {
  // A repeated call must not reach the list, whose count would otherwise go up or down twice for
  // one window.
  if (minimized == minimized_) return;
  minimized_ = minimized;
  list_.minimizedChanged(minimized);
  // A minimized window skipped the repaints; it shows the current state when restored.
  if (!minimized) repaint();
}

void CalendarWindow::repaint() {
  // The grid is brought up to date even while minimized; only the view's hook is held back.
  grid_.refresh();
  if (onRepaint && !minimized_) onRepaint();
}

void CalendarWindow::press(NavButton button) {
  if (button == NavButton::changeDate) {
    if (askNewDate(list_.ui(), definition_)) navigator_.broadcastCurrent();
    return;
  }
  if (button == NavButton::startDate) {
    // Only calculation windows may set the shared start date; for the other kinds the button does
    // nothing.
    if (kind_ == CalendarWindowKind::calculations)
      list_.setStartDate(definition_.currentDayNumber());
    return;
  }
  navigator_.press(button);
}

KeyResult CalendarWindow::key(GridKey key, bool ctrl) {
  const KeyResult result = navigator_.key(key, ctrl);
  if (result == KeyResult::help && list_.onHelp) list_.onHelp(helpContext());
  return result;
}

bool CalendarWindow::click(int x, int y, int columnWidth, int rowHeight, int titleBand) {
  // selectDay combines the day with the current month, so the grid must show that same month
  // before the position is looked up.
  grid_.refresh();
  const std::optional<int> day = grid_.dayAt(x, y, columnWidth, rowHeight, titleBand);
  if (!day) return false;
  navigator_.selectDay(*day);
  return true;
}

void CalendarWindow::dateChanged(DayNumber dayNumber) {
  // A day outside this definition's range leaves its date and picture as they were and only marks
  // the window invalid. The next broadcast within the range makes it valid again.
  if (!definition_.isDayNumberValid(dayNumber)) {
    valid_ = false;
    return;
  }
  definition_.setCurrentDayNumber(dayNumber);
  valid_ = true;
  repaint();
}

void CalendarWindow::definitionChanged() {
  grid_.rebuild();
  if (onRepaint && !minimized_) onRepaint();
}

void CalendarWindow::renamed() {
  if (onCaptionChanged) onCaptionChanged();
}

void CalendarWindow::startDateChanged() {
  if (kind_ == CalendarWindowKind::calculations) repaint();
}

// Closes the windows while the list's members still exist, so that each view is told through
// onClose.
CalendarWindowList::~CalendarWindowList() { closeAll(); }

CalendarWindow& CalendarWindowList::open(CalendarDefinition& definition, CalendarWindowKind kind) {
  for (const auto& window : windows_) {
    // Definitions are compared by address, so two objects loaded from equal files would count as
    // different.
    if (&window->definition() == &definition && window->kind() == kind) {
      if (window->onActivate) window->onActivate();
      return *window;
    }
  }
  windows_.push_back(std::make_unique<CalendarWindow>(*this, definition, kind));
  CalendarWindow& window = *windows_.back();
  // Set before onOpened and the broadcast, so the first repaint already finds a start date; 0
  // means none has been taken yet.
  if (kind == CalendarWindowKind::calculations && startDate_ == 0)
    startDate_ = definition.currentDayNumber();
  if (onOpened) onOpened(window);
  // Comes after onOpened so that a view which has just attached its hooks gets this first notice.
  // The other windows are moved to this day too.
  broadcastDate(definition.currentDayNumber());
  return window;
}

void CalendarWindowList::close(CalendarWindow& window) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const auto& w) { return w.get() == &window; });
  if (it == windows_.end()) return;
  // The window leaves the list before the view is told, so a second close from within onClose
  // finds nothing and returns. The local pointer keeps the model alive until this function ends.
  std::unique_ptr<CalendarWindow> owned = std::move(*it);
  windows_.erase(it);
  if (active_ == owned.get()) active_ = nullptr;
  // A window closed while minimized must leave the count, or the icons would be reported as
  // present for good.
  if (owned->isMinimized()) minimizedChanged(false);
  std::function<void()> tellView = std::move(owned->onClose);
  owned->onRepaint = nullptr;
  owned->onCaptionChanged = nullptr;
  if (tellView) tellView();
}

void CalendarWindowList::closeWindowsOf(const CalendarDefinition& definition) {
  // windowsOf returns its own vector, so close can erase from windows_ during the loop.
  for (CalendarWindow* window : windowsOf(definition)) close(*window);
}

void CalendarWindowList::closeAll() {
  while (!windows_.empty()) close(*windows_.back());
}

void CalendarWindowList::broadcastDate(DayNumber dayNumber) {
  // A window may close itself while it is told; walk over a snapshot.
  std::vector<CalendarWindow*> snapshot;
  for (const auto& window : windows_) snapshot.push_back(window.get());
  for (CalendarWindow* window : snapshot) window->dateChanged(dayNumber);
}

void CalendarWindowList::broadcastDefinitionChanged(const CalendarDefinition& definition) {
  for (CalendarWindow* window : windowsOf(definition)) window->definitionChanged();
}

void CalendarWindowList::broadcastRenamed(const CalendarDefinition& definition) {
  for (CalendarWindow* window : windowsOf(definition)) window->renamed();
}

void CalendarWindowList::setStartDate(DayNumber dayNumber) {
  startDate_ = dayNumber;
  for (const auto& window : windows_) window->startDateChanged();
}

std::vector<CalendarWindow*> CalendarWindowList::windowsOf(const CalendarDefinition& definition) const {
  std::vector<CalendarWindow*> found;
  for (const auto& window : windows_)
    if (&window->definition() == &definition) found.push_back(window.get());
  return found;
}

void CalendarWindowList::minimizedChanged(bool minimized) {
  const int before = minimizedCount_;
  minimizedCount_ += minimized ? 1 : -1;
  if (minimizedCount_ < 0) minimizedCount_ = 0;
  if (!onIconsPresent) return;
  // Reports only the change between none and some. Minimizing two windows takes the count from 0
  // to 1, with a call, and on to 2, without one; restoring both calls again only on reaching 0.
  if (before == 0 && minimizedCount_ > 0) onIconsPresent(true);
  if (before > 0 && minimizedCount_ == 0) onIconsPresent(false);
}

}  // namespace q4
