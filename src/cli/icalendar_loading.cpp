// q4's iCalendar import and export come from their module (appointments/icalendar_module.h),
// loaded the first time a command asks for them: every other command starts without libical.
#include "appointments/icalendar_module.h"
#include "cli/program_module.h"

namespace q4::cli {
namespace {

const IcalendarExchange* loadedExchange(std::string& error) {
  static std::string why;
  static const IcalendarExchange* const exchange = [] {
    auto open = reinterpret_cast<OpenIcalendarExchange>(moduleEntry(kIcalendarModuleFile, kIcalendarModuleEntry, why));
    return open ? open() : nullptr;
  }();
  if (!exchange) error = "Modul nicht geladen: " + why;
  return exchange;
}

[[maybe_unused]] const bool setUp = (setIcalendarSource(loadedExchange), true);

}  // namespace
}  // namespace q4::cli
