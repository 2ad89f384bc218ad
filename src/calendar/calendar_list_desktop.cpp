// The calendar list in the desktop file; see calendar_list_desktop.h.
#include "calendar/calendar_list_desktop.h"

#include "platform/bytes.h"

namespace q4 {

// A name of 10 characters gives 15 bytes: the length, the characters and the 4 bytes of the day. A
// name without an ANSI form is written with length 0.
std::vector<std::uint8_t> encodeCalendarDesktopItem(const CalendarDesktopItem& item) {
  const std::string name = item.fileName.toAnsi().value_or(std::string());
  // The length has a single byte, so at most 255 characters are stored.
  const std::size_t n = std::min<std::size_t>(name.size(), 255);
  std::vector<std::uint8_t> bytes(1 + n + 4);
  bytes[0] = static_cast<std::uint8_t>(n);
  std::copy_n(name.begin(), n, bytes.begin() + 1);
  putI32(bytes.data() + 1 + n, item.current);
  return bytes;
}

std::optional<CalendarDesktopItem> decodeCalendarDesktopItem(const std::vector<std::uint8_t>& bytes,
                                                             std::size_t& pos) {
  if (pos >= bytes.size()) return std::nullopt;
  const std::size_t n = bytes[pos];
  // The check above keeps pos below the size, so this subtraction cannot wrap. On either early
  // return pos keeps its value.
  if (bytes.size() - pos < 1 + n + 4) return std::nullopt;
  CalendarDesktopItem item;
  item.fileName = FilePath::fromAnsi(std::string_view(reinterpret_cast<const char*>(bytes.data() + pos + 1), n));
  item.current = getI32(bytes.data() + pos + 1 + n);
  pos += 1 + n + 4;
  return item;
}

// The roles of main and secondary are not part of an item; restoreCalendarList derives them from
// the order alone.
std::vector<CalendarDesktopItem> calendarDesktopItems(const CalendarList& list) {
  std::vector<CalendarDesktopItem> items;
  for (int i = 0; i < list.count(); ++i)
    items.push_back({list.at(i).fileName(), list.at(i).currentDayNumber()});
  return items;
}

int restoreCalendarList(const FileContext& ctx, Clock& clock,
                        const std::vector<CalendarDesktopItem>& items, CalendarList& list) {
  std::vector<CalendarDefinition*> restored;
  for (const CalendarDesktopItem& item : items) {
    // Looking in the list first keeps a file that is already loaded, or named by two items, from
    // being loaded twice.
    CalendarDefinition* definition = list.findByFileName(item.fileName);
    if (definition == nullptr) {
      auto loaded = loadDefinition(ctx, clock, item.fileName, &list);
      if (!loaded) continue;
      definition = &list.addCalendar(std::move(loaded));
    }
    // A stored day outside the definition's range is ignored and the definition keeps the current
    // day it has.
    if (definition->isDayNumberValid(item.current)) definition->setCurrentDayNumber(item.current);
    restored.push_back(definition);
  }
  // addCalendar has shifted the roles with each load, but not for definitions found loaded, so
  // they are set afresh here. If the middle one of A, B, C fails to load, C becomes main and A
  // secondary. If nothing was restored, the roles stay as they were.
  if (!restored.empty()) {
    CalendarDefinition* main = restored.back();
    CalendarDefinition* secondary = restored.size() >= 2 ? restored[restored.size() - 2] : main;
    list.setMainAndSecondary(main, secondary);
  }
  return static_cast<int>(restored.size());
}

// Stops at the first definition that is not saved; those saved before it stay saved.
bool saveModifiedDefinitions(const FileContext& ctx, CalendarList& list) {
  for (int i = 0; i < list.count(); ++i) {
    CalendarDefinition& definition = list.at(i);
    if (definition.isModified() && !saveDefinition(ctx, definition, true)) return false;
  }
  return true;
}

}  // namespace q4
