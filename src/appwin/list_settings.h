// The settings of an appointment list as the desktop file keeps them, in their order: collection
// limit and growth (unsigned 16-bit), the duplicates flag (1 byte), the search text (a length
// byte and at most 255 characters), fromDate and toDate (32-bit), the flags ignoreCase and
// isTodayList (1 byte each), advanceDays (signed 16-bit), includesPast (1 byte) and the file
// name (a length byte and at most 79 characters); little-endian. A restored list opens its file
// again and is rebuilt with reloadList, so a today list counts its notice from the new today.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "appwin/appointment_list.h"
#include "calendar/calendar_list.h"
#include "platform/clock.h"

namespace q4 {

struct ListSettings : ListSelection {
  FilePath fileName;  // its record keeps the first 79 characters in Windows-1252

  friend bool operator==(const ListSettings&, const ListSettings&) = default;
};

ListSettings settingsOf(const AppointmentList& list);
// Appends the settings' bytes.
void writeListSettings(const ListSettings& settings, std::string& out);
// Reads them from `pos` on and moves `pos` past them; false when the bytes run out.
bool readListSettings(std::string_view in, std::size_t& pos, ListSettings& settings);

// The list of restored settings: its file opened again and the entries selected anew; none when
// the file cannot be opened or its reading is given up.
std::unique_ptr<AppointmentList> restoreList(AppointmentStore& store, const ListSettings& settings,
                                             const CalendarList& calendars, Clock& clock);

}  // namespace q4
