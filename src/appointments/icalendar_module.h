// The iCalendar import and export as a module loaded at run time (q4ical.so, beside the program
// or in the installation's library folder), so that q4 starts without libical and what it
// loads. The module shows one entry point, which answers the table of exchange_run.h.
#pragma once

#include "appointments/exchange_run.h"

namespace q4 {

using OpenIcalendarExchange = const IcalendarExchange* (*)();
inline constexpr char kIcalendarModuleFile[] = "q4ical.so";
inline constexpr char kIcalendarModuleEntry[] = "q4IcalendarExchange";

}  // namespace q4
