// q4's iCalendar import and export come from their module (appointments/icalendar_module.h),
// loaded the first time a command asks for them: every other command starts without libical.
#include "shell/program_module.h"

namespace q4::cli {
namespace {

[[maybe_unused]] const bool setUp = (setIcalendarSource(icalendarFromModule), true);

}  // namespace
}  // namespace q4::cli
