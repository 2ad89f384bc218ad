// The month occupancy overview's model: which minutes of each day of one month are taken by
// the timed appointments of one appointment file. The grid holds 36 day rows of 1440 minutes;
// an appointment running past midnight goes on in the next row, so the rows after the month's
// last day hold only what ran on from it. The model follows the store's events for its file
// and recomputes when an entry of its month was saved or replaced; a renamed file renames it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "appointments/appointment_file.h"
#include "calendar/calendar_system.h"
#include "appointments/event_bus.h"

namespace q4 {

constexpr int kOccupancyRows = 36;
constexpr int kMinutesPerDay = 1440;

class OccupancyGrid {
 public:
  // Opens `fileName` shared (never offering to create it) and computes the marks. A file that
  // cannot be opened leaves the grid without file and without marks.
  OccupancyGrid(AppointmentStore& store, const FilePath& fileName, std::int32_t firstDay,
                int dayCount);
  ~OccupancyGrid();
  OccupancyGrid(const OccupancyGrid&) = delete;
  OccupancyGrid& operator=(const OccupancyGrid&) = delete;

  // Clears the cells and marks every timed appointment of the month again. False when a read
  // failed and the person gave up (the marks made so far stay).
  bool compute();

  bool taken(int row, int minute) const {
    return row >= 0 && row < kOccupancyRows && minute >= 0 && minute < kMinutesPerDay &&
           cells_[static_cast<std::size_t>(row) * kMinutesPerDay + minute] != 0;
  }
  AppointmentFile* file() const { return file_; }
  std::int32_t firstDay() const { return firstDay_; }
  int dayCount() const { return dayCount_; }
  // The file's full name as last announced (follows renames); the title shows it.
  const FilePath& fileName() const { return fileName_; }
  const std::string& title() const { return title_; }

  // Called after the marks were recomputed because of an event (the view redraws the grid).
  std::function<void()> onMarksChanged;
  // Called after the file was renamed (the view retitles its window).
  std::function<void()> onRenamed;

 private:
  void handle(const StoreEvent& event);
  void mark(int row, int start, int length);

  AppointmentStore& store_;
  AppointmentFile* file_ = nullptr;
  std::int32_t firstDay_;
  int dayCount_;
  FilePath fileName_;
  std::string title_;
  EventBus::Token token_ = 0;
  std::array<std::uint8_t, kOccupancyRows * kMinutesPerDay> cells_{};
};

// A day label with a tab after the day and after the month: the main calendar's date when the
// day is in its range, else the day number followed by two tabs.
std::string occupancyDayLabel(const CalendarSystem* mainCalendar, DayNumber day);

// The hour labels along the top, "hh:00" centred on the hour's boundary; a label whose left edge
// would reach into the day labels (always the first visible hour's) is left out.
struct HourLabel {
  int hour;
  std::string text;
  int left;
};
std::vector<HourLabel> occupancyHourLabels(int firstVisibleHour, int labelWidth,
                                           const std::function<int(const std::string&)>& textWidth);

}  // namespace q4
