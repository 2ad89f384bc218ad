// The month occupancy overview window (command 149 of an appointment window): an MDI child
// with the day labels down the left, the hour labels along the top and a scrolled grid of one
// pixel column per minute and one row per day, where every taken minute is a vertical stroke.
// The marks come from OccupancyGrid, which follows the file while the window is open.
#pragma once

#include <QAbstractScrollArea>
#include <QWidget>
#include <memory>
#include <string>

#include "appwin/occupancy_overview.h"
#include "calendar/calendar_list.h"
#include "platform/ui.h"

namespace q4 {

class MainFrame;

constexpr int kOccupancyHelpContext = 71;

// Dialog 130 "Übersicht für . . .": edit 101 "&Monat:" (2 characters), 102 "&Jahr:" (5).
struct OccupancyMonthDialog : DialogData {
  static constexpr int kId = 130;
  std::string month;
  std::string year;
  int dialogId() const override { return kId; }
};

// Asks for the month until it parses in the main calendar (whose current date stays as it
// was); false without a main calendar or when cancelled.
bool askOccupancyMonth(Ui& ui, CalendarList& calendars, DayNumber& firstDay, int& dayCount);

class OccupancyGridWidget : public QAbstractScrollArea {
  Q_OBJECT
 public:
  OccupancyGridWidget(OccupancyGrid& marks, int rowHeight, QWidget* parent = nullptr);
  int firstVisibleHour() const;
  int firstVisibleRow() const;
  void updateRanges();
  std::function<void()> onScrolled;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  OccupancyGrid& marks_;
  int rowHeight_;
};

class OccupancyView : public QWidget {
  Q_OBJECT
 public:
  OccupancyView(AppointmentStore& store, const CalendarList& calendars, const FilePath& fileName,
                DayNumber firstDay, int dayCount, QWidget* parent = nullptr);
  ~OccupancyView() override;

  OccupancyGrid& marks() { return *marks_; }
  OccupancyGridWidget* grid() const { return grid_; }
  int labelWidth() const { return labelWidth_; }
  int rowHeight() const { return rowHeight_; }
  int helpContext() const { return kOccupancyHelpContext; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The grid fills the client area right of the day labels and below the hour labels.
  void placeGrid();

  const CalendarList& calendars_;
  std::unique_ptr<OccupancyGrid> marks_;
  int dayColumnWidth_ = 0;
  int yearColumn_ = 0;
  int labelWidth_ = 0;
  int rowHeight_ = 0;
  OccupancyGridWidget* grid_ = nullptr;
};

// Command 149: asks for the month and opens the overview of `fileName` as an MDI child.
OccupancyView* showOccupancyOverview(MainFrame& frame, AppointmentStore& store, CalendarList& calendars,
                                     const FilePath& fileName);

}  // namespace q4
