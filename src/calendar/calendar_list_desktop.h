// The calendar list in the desktop file: each definition is stored as its file name (length
// byte and the characters in Windows-1252; the desktop's writer refuses a name that has no
// such form) followed by its current DayNumber (4 bytes, little-endian). The
// desktop's collection record around these items is the desktop file's business; after
// reading, the main calendar is the last item and the secondary calendar the one before it
// (with a single item, both are that item).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_definition_file.h"
#include "calendar/calendar_list.h"

namespace q4 {

struct CalendarDesktopItem {
  FilePath fileName;  // as the definition holds it (its full path)
  DayNumber current = 0;

  friend bool operator==(const CalendarDesktopItem&, const CalendarDesktopItem&) = default;
};

std::vector<std::uint8_t> encodeCalendarDesktopItem(const CalendarDesktopItem& item);
// Reads one item at `pos` and moves `pos` past it; none when the bytes end early.
std::optional<CalendarDesktopItem> decodeCalendarDesktopItem(const std::vector<std::uint8_t>& bytes,
                                                             std::size_t& pos);

// The items of the list in list order.
std::vector<CalendarDesktopItem> calendarDesktopItems(const CalendarList& list);

// Loads each item's definition (or finds it loaded), gives it the stored current date and
// sets main and secondary calendar from the last two items. Items whose definition cannot be
// loaded are skipped (after the loader's message). Answers how many items were restored.
int restoreCalendarList(const FileContext& ctx, Clock& clock,
                        const std::vector<CalendarDesktopItem>& items, CalendarList& list);

// At program end and when the list is dropped: every modified definition saved with the
// question. False when the person cancelled one (the caller stops closing).
bool saveModifiedDefinitions(const FileContext& ctx, CalendarList& list);

}  // namespace q4
