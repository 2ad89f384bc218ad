// What a calendar window keeps in the desktop file besides the window framework's own record:
// its help context, its definition's file name (80-byte field), the current DayNumber, the
// paint rectangle, the id of the child that gets the focus and the valid and minimized flags;
// a calculation window adds the shared start date; the month grid control keeps the file
// name, the date, its column width and row height and whether it had the focus. And the way a
// window comes back: its definition is found among the loaded ones or loaded, and the stored
// date is kept only when the profile entry "DatumMerken" of section "Q4" is 1.
//
// Layouts (little-endian): window 0 help context (4), 4 file name (80), 84 DayNumber (4),
// 88 paint rectangle (4 x 2), 96 focus id (2), 98 valid (1), 99 minimized (1), and for the
// calculation window 100 start date (4). Grid control: 0 file name (80), 80 DayNumber (4),
// 84 column width (2), 86 row height (2), 88 focused (1).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_list.h"
#include "calwin/calendar_window.h"

namespace q4 {

class CalendarCommands;
class Profile;

constexpr std::size_t kCalendarWindowFieldsSize = 100;
constexpr std::size_t kCalculationWindowFieldsSize = 104;
constexpr std::size_t kMonthGridFieldsSize = 89;
constexpr std::size_t kRecordFileNameSize = 80;

struct CalendarWindowRecord {
  std::int32_t helpContext = 0;
  FilePath fileName;  // whole; the fixed field keeps its first 79 characters
  DayNumber current = 0;
  std::array<std::int16_t, 4> paintRect{};  // left, top, right, bottom
  std::int16_t focusId = 0;
  bool valid = true;
  bool minimized = false;
  DayNumber startDate = 0;  // calculation windows only

  friend bool operator==(const CalendarWindowRecord&, const CalendarWindowRecord&) = default;
};

struct MonthGridRecord {
  FilePath fileName;
  DayNumber current = 0;
  std::int16_t columnWidth = 0;
  std::int16_t rowHeight = 0;
  bool focused = false;

  friend bool operator==(const MonthGridRecord&, const MonthGridRecord&) = default;
};

// The record of an open window (the paint rectangle comes from its view).
CalendarWindowRecord recordOf(const CalendarWindow& window, const CalendarWindowList& list);

std::vector<std::uint8_t> encodeCalendarWindowRecord(CalendarWindowKind kind,
                                                     const CalendarWindowRecord& record);
// None when fewer bytes than the kind needs are left at `bytes`.
std::optional<CalendarWindowRecord> decodeCalendarWindowRecord(CalendarWindowKind kind,
                                                               const std::uint8_t* bytes,
                                                               std::size_t size);
std::vector<std::uint8_t> encodeMonthGridRecord(const MonthGridRecord& record);
std::optional<MonthGridRecord> decodeMonthGridRecord(const std::uint8_t* bytes, std::size_t size);

// Brings a window back: none when its definition is neither loaded nor loadable. Unless
// "DatumMerken" is 1 the definition's date becomes today's; a calculation window's start
// date replaces the shared one (the last one read wins).
CalendarWindow* restoreCalendarWindow(CalendarWindowKind kind, const CalendarWindowRecord& record,
                                      CalendarCommands& commands, CalendarList& list,
                                      CalendarWindowList& windows, Profile& profile, Clock& clock);

}  // namespace q4
