// The table of the iCalendar import and export: set up as a program that links them starts,
// and answered by the entry point of the module that q4 loads (icalendar_module.h).
#include "appointments/icalendar_module.h"

namespace q4 {
namespace {

constexpr IcalendarExchange kExchange{importIcalendarFile, exportIcalendarFile};

const IcalendarExchange* linkedExchange(std::string&) { return &kExchange; }

[[maybe_unused]] const bool setUp = (setIcalendarSource(linkedExchange), true);

}  // namespace
}  // namespace q4

extern "C" __attribute__((visibility("default"))) const q4::IcalendarExchange* q4IcalendarExchange() {
  return &q4::kExchange;
}

// The entry point has the type q4 looks it up as.
[[maybe_unused]] static constexpr q4::OpenIcalendarExchange kEntryType = &q4IcalendarExchange;
