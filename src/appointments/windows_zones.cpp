/*
 * Finds a zone name by binary search, so the table must stay sorted by windowsName in string_view
 * order; only an exact match counts, letter case included.
 */
#include "appointments/windows_zones.h"

#include <algorithm>
#include <iterator>

namespace q4 {

namespace {

struct WindowsZone {
  std::string_view windowsName;
  const char* location;
};

constexpr WindowsZone kWindowsZones[] = {
#include "appointments/windows_zones_table.inc"
};

}  // namespace

const char* locationOfWindowsZone(std::string_view windowsName) {
  auto it = std::lower_bound(std::begin(kWindowsZones), std::end(kWindowsZones), windowsName,
                             [](const WindowsZone& z, std::string_view name) { return z.windowsName < name; });
  return it != std::end(kWindowsZones) && it->windowsName == windowsName ? it->location : nullptr;
}

}  // namespace q4
