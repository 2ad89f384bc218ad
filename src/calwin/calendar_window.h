// The calendar windows as models: the month calendar ('K'), the info window ('I') and the
// calculation window ('B'), each a view of one calendar definition whose current date it
// shows and moves, and the list of all open calendar windows through which every change of
// the date is broadcast as a DayNumber, so that windows of different definitions and systems
// always show the same day.
//
// The list owns the window models; a Qt view holds a reference and listens to the callbacks
// (repaint, new caption, close). Windows are kept in order of creation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "calwin/calendar_navigation.h"
#include "calwin/month_grid.h"
#include "platform/ui.h"

namespace q4 {

class CalendarWindowList;

enum class CalendarWindowKind : char { month = 'K', info = 'I', calculations = 'B' };

// "Kalender", "Informationen" or "Berechnungen".
const char* calendarWindowTitle(CalendarWindowKind kind);
// The help contexts 72, 74 and 73.
int calendarWindowHelpContext(CalendarWindowKind kind);
// The child control that gets the focus: 310 grid, 312 info display, 313 calculation display.
int calendarWindowFocusId(CalendarWindowKind kind);

class CalendarWindow {
 public:
  CalendarWindow(CalendarWindowList& list, CalendarDefinition& definition, CalendarWindowKind kind);
  CalendarWindow(const CalendarWindow&) = delete;
  CalendarWindow& operator=(const CalendarWindow&) = delete;

  CalendarDefinition& definition() const { return definition_; }
  CalendarWindowKind kind() const { return kind_; }
  // Title, " - ", the definition's file name.
  std::string caption() const;
  int helpContext() const { return calendarWindowHelpContext(kind_); }
  int focusControlId() const { return calendarWindowFocusId(kind_); }
  // Whether the last broadcast day lay in the definition's range.
  bool isValid() const { return valid_; }
  bool isMinimized() const { return minimized_; }
  void setMinimized(bool minimized);

  CalendarNavigator& navigator() { return navigator_; }
  // The month grid (kept for every kind; only the month calendar shows it).
  MonthGrid& grid() { return grid_; }

  // A navigation button: the date steps, "Dat&um ändern" (the input line, then parseDate and
  // a broadcast) and, in calculation windows, "&Startdatum".
  void press(NavButton button);
  // A key of the grid or display; F1 asks the list's help hook for the window's context.
  KeyResult key(GridKey key, bool ctrl);
  // A click in the month grid at a pixel position; true when it picked a day.
  bool click(int x, int y, int columnWidth, int rowHeight, int titleBand = kGridTitleBand);

  // The notices of the list.
  void dateChanged(DayNumber dayNumber);
  void definitionChanged();
  void renamed();
  void startDateChanged();

  // The view's hooks: repaint, a new caption, and a request to close the view (the model is
  // destroyed by the list right after it).
  std::function<void()> onRepaint;
  std::function<void()> onCaptionChanged;
  std::function<void()> onClose;
  std::function<void()> onActivate;

 private:
  void repaint();

  CalendarWindowList& list_;
  CalendarDefinition& definition_;
  CalendarWindowKind kind_;
  CalendarNavigator navigator_;
  MonthGrid grid_;
  bool valid_ = true;
  bool minimized_ = false;
};

class CalendarWindowList {
 public:
  explicit CalendarWindowList(Ui& ui) : ui_(ui) {}
  ~CalendarWindowList();
  CalendarWindowList(const CalendarWindowList&) = delete;
  CalendarWindowList& operator=(const CalendarWindowList&) = delete;

  Ui& ui() const { return ui_; }

  // A new window of a kind for a definition: added to the list, announced to onOpened (the
  // view factory), then the definition's current date is broadcast. A definition that already
  // has a window of that kind gets that one activated instead.
  CalendarWindow& open(CalendarDefinition& definition, CalendarWindowKind kind);
  // Takes a window out and destroys it; its onClose tells the view first.
  void close(CalendarWindow& window);
  // Closes every window of a definition (before the definition goes away).
  void closeWindowsOf(const CalendarDefinition& definition);
  void closeAll();

  // The date-changed notice to every window, in order of creation.
  void broadcastDate(DayNumber dayNumber);
  // Names, weekend or holidays of a definition changed: its windows rebuild and repaint.
  void broadcastDefinitionChanged(const CalendarDefinition& definition);
  // A definition got a new file name: its windows change their captions.
  void broadcastRenamed(const CalendarDefinition& definition);

  // The start date shared by all calculation windows (0 until the first one takes its
  // definition's current date).
  DayNumber startDate() const { return startDate_; }
  void setStartDate(DayNumber dayNumber);

  // The calendar window that is the frame's active child, none when another kind is.
  CalendarWindow* activeWindow() const { return active_; }
  void setActiveWindow(CalendarWindow* window) { active_ = window; }

  const std::vector<std::unique_ptr<CalendarWindow>>& windows() const { return windows_; }
  int count() const { return static_cast<int>(windows_.size()); }
  std::vector<CalendarWindow*> windowsOf(const CalendarDefinition& definition) const;

  // Called for every window made by open(), before its first broadcast.
  std::function<void(CalendarWindow&)> onOpened;
  // F1 in a calendar window: show this help context.
  std::function<void(int helpContext)> onHelp;
  // Minimized calendar windows appeared (true) or the last one was restored (false).
  std::function<void(bool iconsPresent)> onIconsPresent;

 private:
  friend class CalendarWindow;
  void minimizedChanged(bool minimized);

  Ui& ui_;
  std::vector<std::unique_ptr<CalendarWindow>> windows_;
  DayNumber startDate_ = 0;
  int minimizedCount_ = 0;
  CalendarWindow* active_ = nullptr;
};

}  // namespace q4
