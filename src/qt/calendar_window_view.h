// The view of a calendar window model: the month calendar (grid and holiday list box), the
// info window or the calculation window, each with the navigation panel beside it. It paints
// what its CalendarWindow holds, hands keys, clicks and buttons to it, and goes away when the
// model's list closes the window (and closes the model when the person closes the view).
#pragma once

#include <QWidget>

#include "calwin/calendar_window.h"

class QListWidget;

namespace q4 {

class MonthGridWidget;
class NavigationPanel;
class TextLinesWidget;

class CalendarWindowView : public QWidget {
  Q_OBJECT

 public:
  CalendarWindowView(CalendarWindow& model, CalendarWindowList& list, QWidget* parent = nullptr);
  ~CalendarWindowView() override;

  CalendarWindow* model() const { return model_; }
  MonthGridWidget* grid() const { return grid_; }
  QListWidget* holidayList() const { return holidays_; }
  TextLinesWidget* display() const { return display_; }
  NavigationPanel* panel() const { return panel_; }
  // The child that gets the focus (the grid or the display).
  QWidget* focusChild() const;

  // Shows the model's state: repaint, holiday lines, info or calculation lines.
  void refresh();

 private:
  void fillHolidayList();

  CalendarWindow* model_;
  CalendarWindowList& list_;
  MonthGridWidget* grid_ = nullptr;
  QListWidget* holidays_ = nullptr;
  TextLinesWidget* display_ = nullptr;
  NavigationPanel* panel_ = nullptr;
  std::vector<std::string> shownHolidays_;
};

}  // namespace q4
