// Windows programs name time zones by their own names ("W. Europe Standard Time") and often
// write such a name as TZID without a VTIMEZONE. This gives the location zone that stands for
// one, after CLDR's table (generated into windows_zones_table.inc by scripts/make_windows_zones).
#pragma once

#include <string_view>

namespace q4 {

// The location zone ("Europe/Berlin") of a Windows zone name; nullptr when it is none.
const char* locationOfWindowsZone(std::string_view windowsName);

}  // namespace q4
