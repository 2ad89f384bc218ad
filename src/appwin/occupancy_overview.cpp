/*
 * Keeps a map of taken minutes over a span of days, one byte per minute, and works out the labels
 * around it. The constructor opens the file, subscribes to store events and calls compute; later
 * handle decides which events need another compute or a new title, then calls the view's callback.
 * The grid holds its file until the destructor releases it. The label functions use no grid state.
 */
#include "appwin/occupancy_overview.h"

#include <algorithm>
#include <cstdio>

#include "appointments/placement_index.h"
#include "storage/file_utils.h"

namespace q4 {

OccupancyGrid::OccupancyGrid(AppointmentStore& store, const FilePath& fileName,
                             std::int32_t firstDay, int dayCount)
    : store_(store),
      firstDay_(firstDay),
      dayCount_(std::clamp(dayCount, 0, kOccupancyRows)),
      fileName_(fullPath(store.files(), fileName)) {
  file_ = openAppointmentFile(store, fileName, false);
  if (file_ != nullptr) fileName_ = file_->dataName;
  title_ = fileName_.heldName();
  token_ = store.events.subscribe([this](const StoreEvent& e) { handle(e); });
  compute();
}

OccupancyGrid::~OccupancyGrid() {
  // The subscription's callback holds this, so it is ended before the file is given up and the
  // members go.
  store_.events.unsubscribe(token_);
  if (file_ != nullptr) releaseAppointmentFile(file_);
}

// Row 2, start 1430, length 30 covers cells 4310 to 4339: ten minutes in row 2 and, from cell 4320
// on, twenty in row 3.
void OccupancyGrid::mark(int row, int start, int length) {
  // Minutes past midnight go on in the next row; nothing goes past the last row.
  std::size_t cell = static_cast<std::size_t>(row) * kMinutesPerDay + static_cast<std::size_t>(start);
  for (int i = 0; i < length && cell < cells_.size(); ++i, ++cell) cells_[cell] = 1;
}

bool OccupancyGrid::compute() {
  cells_.fill(0);
  if (file_ == nullptr || dayCount_ == 0) return true;
  if (!ensureOpen(*file_)) return false;
  const AppointmentKey last = lastKeyOfDay(firstDay_ + dayCount_ - 1).normalized();
  IndexHit hit;
  if (!indexFindAtLeast(*file_, firstKeyOfDay(firstDay_).normalized(), hit)) return false;
  while (hit.found && compareKeys(hit.key, last) <= 0) {
    if (hit.key.hasTime()) {
      AppointmentRecord record;
      if (!readRecord(*file_, hit.recordNumber, record)) return false;
      // The time grid, when the file has one, gives every appointment the same length.
      const int step = file_->settings.gridStep;
      const int length = step != 0 ? step : record.duration;
      const int row = hit.key.day - firstDay_;
      const int start = 60 * hit.key.hour + hit.key.minute;
      if (length >= 1 && row >= 0 && row < kOccupancyRows && start < kMinutesPerDay)
        mark(row, start, length);
    }
    if (!indexStepForward(*file_, hit)) return false;
  }
  return true;
}

void OccupancyGrid::handle(const StoreEvent& event) {
  switch (event.message) {
    case StoreMessage::entryWritten:
    case StoreMessage::entryRemoved: {
      if (file_ == nullptr || event.file != file_ || event.entry == nullptr) return;
      const AppointmentKey& key = event.entry->record.key;
      if (!key.hasTime() || key.day < firstDay_ || key.day >= firstDay_ + dayCount_) return;
      // Cells hold 0 or 1, not how many appointments cover a minute, so a removed entry cannot
      // simply be unmarked without clearing minutes another one shares.
      compute();
      if (onMarksChanged) onMarksChanged();
      return;
    }
    case StoreMessage::fileRenamed:
      // Compared by name, not by file pointer, so a grid whose file could not be opened follows a
      // rename too.
      if (event.oldName != fileName_) return;
      fileName_ = event.newName;
      title_ = fileName_.heldName();
      if (onRenamed) onRenamed();
      return;
    default:
      return;
  }
}

std::string occupancyDayLabel(const CalendarSystem* mainCalendar, DayNumber day) {
  if (!mainCalendar || !mainCalendar->isDayNumberValid(day)) return std::to_string(day) + "\t\t";
  std::string text = mainCalendar->formatDate(day);
  const std::size_t first = text.find('.');
  if (first == std::string::npos) return text + "\t";
  text.insert(first + 1, "\t");
  const std::size_t second = text.find('.', first + 2);
  if (second == std::string::npos) text += '\t';
  else text.insert(second + 1, "\t");
  return text;
}

// An hour is 60 units wide. With first hour 8, labelWidth 50 and text width 30, '08:00' would
// start at 35 and is dropped, while '09:00' starts at 50 + 60 - 15 = 95. Hour 24 labels the
// closing edge of the day.
std::vector<HourLabel> occupancyHourLabels(int firstVisibleHour, int labelWidth,
                                           const std::function<int(const std::string&)>& textWidth) {
  std::vector<HourLabel> out;
  for (int h = std::max(firstVisibleHour, 0); h <= 24; ++h) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:00", h);
    const int left = labelWidth + 60 * (h - firstVisibleHour) - textWidth(text) / 2;
    if (left < labelWidth) continue;
    out.push_back({h, text, left});
  }
  return out;
}

}  // namespace q4
